// The runtime program's entry: start-up from the command line, the run of
// the top-level application, and the teardown in reverse order.
#pragma once

#include <windows.h>

namespace qvx::player {

// `commandLine` is the whole line, the program's own name first. Returns 0
// in every case; failures end in the teardown, shown while the report flags
// ask for it.
int ProgramMain(HINSTANCE instance, HINSTANCE previous, const wchar_t* commandLine, int show);

void ShutdownRuntime();
void FreeProgramPaths();

}  // namespace qvx::player
