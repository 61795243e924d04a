/*
 * Routes system calls through one switchable table. SystemCalls returns whichever table g_platform
 * points at, the real API at first, and a ScopedPlatform swaps that pointer for its own lifetime.
 */
#include "runner/cycle/platform.h"

namespace qvx::player {

namespace {

DWORD WINAPI WaitForInputOrTimeout(DWORD milliseconds) {
  return MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_ALLINPUT);
}

DWORD WINAPI WaitForProcessOrInput(HANDLE process, DWORD milliseconds) {
  // With a process, its end returns WAIT_OBJECT_0 and input returns WAIT_OBJECT_0 + 1. A null
  // process leaves only input or the timeout to end the wait.
  return MsgWaitForMultipleObjects(process ? 1 : 0, process ? &process : nullptr, FALSE, milliseconds, QS_ALLINPUT);
}

const Platform* g_platform = &kSystemPlatform;

}  // namespace

const Platform kSystemPlatform = {
    .timeGetTime = ::timeGetTime,
    .waitForInput = WaitForInputOrTimeout,
    .getSystemTime = ::GetSystemTime,
    .getAsyncKeyState = ::GetAsyncKeyState,
    .getKeyboardState = ::GetKeyboardState,
    .getKeyState = ::GetKeyState,
    .getActiveWindow = ::GetActiveWindow,
    .joyGetPosEx = ::joyGetPosEx,
    .joyGetDevCaps = ::joyGetDevCapsW,
    .showCursor = ::ShowCursor,
    .getCursorPos = ::GetCursorPos,
    .setCursorPos = ::SetCursorPos,
    .messageBox = ::MessageBoxW,
    .createDirectory = ::CreateDirectoryW,
    .getSaveFileName = ::GetSaveFileNameW,
    .getOpenFileName = ::GetOpenFileNameW,
    .shellExecuteEx = ::ShellExecuteExW,
    .getExitCodeProcess = ::GetExitCodeProcess,
    .waitForProcessOrInput = WaitForProcessOrInput,
};

const Platform& SystemCalls() { return *g_platform; }

// Keeps only the address, so the table must outlive this object. Nested scopes must end in reverse
// order, since each puts back the pointer it found.
ScopedPlatform::ScopedPlatform(const Platform& platform) : previous_(g_platform) { g_platform = &platform; }

ScopedPlatform::~ScopedPlatform() { g_platform = previous_; }

}  // namespace qvx::player
