// Entry of the runtime program.
#include <windows.h>

#include "shell/program_main.h"

// Hybrid-graphics display drivers run a program that exports these on the
// high-performance graphics processor.
extern "C" {
__declspec(dllexport) DWORD NvOptimusEnablement = 1;
__declspec(dllexport) DWORD AmdPowerXpressRequestHighPerformance = 1;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR, int show) {
  return qvx::player::ProgramMain(instance, previous, GetCommandLineW(), show);
}
