// The runtime program's entry: start-up from the command line, the run of
// the top-level application, and the teardown in reverse order.
#pragma once

#include <windows.h>

#include <cstdint>

namespace qvx::player {

// `commandLine` is the whole line, the program's own name first. Returns 0
// in every case; failures end in the teardown, shown while the report flags
// ask for it.
int ProgramMain(HINSTANCE instance, HINSTANCE previous, const wchar_t* commandLine, int show);

// What the library's answer to the creation of its application object
// means for start-up: 0 when the object was made; otherwise the error
// shown: 15 for the result 1, 23 for the other results up to 32.
std::int32_t MediaAppStartError(std::uintptr_t result);

void ShutdownRuntime();
void FreeProgramPaths();

}  // namespace qvx::player
