#include "support/fake_platform.h"

namespace qvx::test {

namespace {

FakePlatform* g_fake = nullptr;

DWORD WINAPI FakeTime() {
  const DWORD time = g_fake->now;
  g_fake->now += g_fake->stepPerRead;
  return time;
}

DWORD WINAPI FakeWait(DWORD milliseconds) {
  g_fake->sleeps.push_back(milliseconds);
  g_fake->now += milliseconds < g_fake->wakeAfter ? milliseconds : g_fake->wakeAfter;
  return WAIT_TIMEOUT;
}

void WINAPI FakeSystemTime(SYSTEMTIME* time) { *time = g_fake->systemTime; }
SHORT WINAPI NoKeyDown(int) { return 0; }
MMRESULT WINAPI NoJoystick(UINT, JOYINFOEX*) { return JOYERR_UNPLUGGED; }
MMRESULT WINAPI NoJoystickCaps(UINT_PTR, JOYCAPSW*, UINT) { return JOYERR_UNPLUGGED; }
int WINAPI CountCursor(BOOL show) {
  static int count = 0;
  return show ? ++count : --count;
}
BOOL WINAPI CursorAtOrigin(POINT* point) {
  *point = POINT{0, 0};
  return TRUE;
}
BOOL WINAPI RecordCursorMove(int x, int y) {
  g_fake->cursorMoves.push_back(POINT{x, y});
  return TRUE;
}

int WINAPI RecordMessageBox(HWND, const wchar_t* text, const wchar_t*, UINT) {
  g_fake->messageBoxes.emplace_back(text ? text : L"");
  return g_fake->messageBoxAnswer;
}

const player::Platform kFakePlatform = {FakeTime,   FakeWait,     FakeSystemTime, NoKeyDown,        NoJoystick,
                                        NoJoystickCaps, CountCursor, CursorAtOrigin, RecordCursorMove, RecordMessageBox};

}  // namespace

FakePlatform::FakePlatform() : scope_(kFakePlatform) { g_fake = this; }

FakePlatform::~FakePlatform() { g_fake = nullptr; }

}  // namespace qvx::test
