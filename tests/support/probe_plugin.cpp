// A plug-in with one stdcall export, bound by name like the runtime binds
// extension exports.
#include <windows.h>

extern "C" __declspec(dllexport) int WINAPI ProbeTwice(int value) { return 2 * value; }
