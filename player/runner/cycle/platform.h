// The system calls through which the runner reads time and input, asks
// the user and makes its temporary folders. Product code calls the real
// API; tests put their own in place for a while (a fake clock makes the
// frame-rate wait exact).
#pragma once

#include <windows.h>
#include <mmsystem.h>
#include <commdlg.h>
#include <shellapi.h>

namespace qvx::player {

struct Platform {
  DWORD(WINAPI* timeGetTime)();
  // Sleeps until the time has passed or input arrives for the thread.
  DWORD(WINAPI* waitForInput)(DWORD milliseconds);
  void(WINAPI* getSystemTime)(SYSTEMTIME* time);
  SHORT(WINAPI* getAsyncKeyState)(int key);
  // The 256 key states of the thread (bit 7 down), as the input recorder reads them.
  BOOL(WINAPI* getKeyboardState)(BYTE* states);
  // The key's state as the thread's messages left it (negative: down).
  SHORT(WINAPI* getKeyState)(int key);
  HWND(WINAPI* getActiveWindow)();
  MMRESULT(WINAPI* joyGetPosEx)(UINT joystick, JOYINFOEX* info);
  MMRESULT(WINAPI* joyGetDevCaps)(UINT_PTR joystick, JOYCAPSW* caps, UINT size);
  int(WINAPI* showCursor)(BOOL show);
  BOOL(WINAPI* getCursorPos)(POINT* point);
  BOOL(WINAPI* setCursorPos)(int x, int y);
  int(WINAPI* messageBox)(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);
  BOOL(WINAPI* createDirectory)(const wchar_t* path, SECURITY_ATTRIBUTES* security);
  // The system's save and open dialogs (modal).
  BOOL(WINAPI* getSaveFileName)(OPENFILENAMEW* dialog);
  BOOL(WINAPI* getOpenFileName)(OPENFILENAMEW* dialog);
  // Programs the events run: started through the shell, then waited for
  // while the thread's input is served (WAIT_OBJECT_0: the process ended).
  BOOL(WINAPI* shellExecuteEx)(SHELLEXECUTEINFOW* info);
  BOOL(WINAPI* getExitCodeProcess)(HANDLE process, DWORD* code);
  DWORD(WINAPI* waitForProcessOrInput)(HANDLE process, DWORD milliseconds);
};

// The real API.
extern const Platform kSystemPlatform;

// The calls in force.
const Platform& SystemCalls();

// Puts other calls in force until it goes out of scope.
class ScopedPlatform {
 public:
  explicit ScopedPlatform(const Platform& platform);
  ~ScopedPlatform();
  ScopedPlatform(const ScopedPlatform&) = delete;
  ScopedPlatform& operator=(const ScopedPlatform&) = delete;

 private:
  const Platform* previous_;
};

}  // namespace qvx::player
