// What the library does as it is attached to and detached from a process
// and its threads: the screen's default mode, the surface services, the
// palette services and the threads' lists of application objects.
#pragma once

#include <windows.h>

namespace qvx::lib {

void AttachLibraryProcess(HINSTANCE module);
void AttachLibraryThread();
void DetachLibraryThread();
void DetachLibraryProcess();

// The library's own module and the full path of its file (ANSI, at most
// 263 characters), as process attach found them.
HINSTANCE LibraryModule();
const char* LibraryModulePath();

}  // namespace qvx::lib
