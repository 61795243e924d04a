/*
 * Answers the runner's system calls from the fields of one FakePlatform and records in it what was
 * asked. Its constructor puts the table of functions below in force and points g_fake at itself;
 * the functions reach their settings and records through that pointer, so they may be called only
 * while a FakePlatform is alive. Reads of the time, sleeps and waits for a process share one
 * clock, which is how a polling loop with a deadline comes to its end without real time passing.
 */
#include "support/fake_platform.h"

#include <algorithm>

namespace qvx::test {

namespace {

// The functions have the system's signatures, which leave no room for a context argument, so the
// current fake is found here.
FakePlatform* g_fake = nullptr;

DWORD WINAPI FakeTime() {
  // The step counts from the next read: with now at 100 and a step of 5, two reads give 100 and
  // 105.
  const DWORD time = g_fake->now;
  g_fake->now += g_fake->stepPerRead;
  return time;
}

DWORD WINAPI FakeWait(DWORD milliseconds) {
  g_fake->sleeps.push_back(milliseconds);
  // A wait of 50 with wakeAfter at 20 records 50 but moves the clock by 20. The answer is a
  // timeout in both cases.
  g_fake->now += milliseconds < g_fake->wakeAfter ? milliseconds : g_fake->wakeAfter;
  return WAIT_TIMEOUT;
}

void WINAPI FakeSystemTime(SYSTEMTIME* time) { *time = g_fake->systemTime; }
SHORT WINAPI FakeKeyState(int key) {
  // The high bit means the key is down, which makes the SHORT negative. Codes outside 0 to 255
  // read as up.
  return key >= 0 && key < 256 && g_fake->keysDown[static_cast<std::size_t>(key)] ? static_cast<SHORT>(0x8000) : 0;
}

HWND WINAPI FakeActiveWindow() { return g_fake->activeWindow; }

BOOL WINAPI FakeKeyboardState(BYTE* states) {
  for (std::size_t key = 0; key < 256; ++key) states[key] = g_fake->keysDown[key] ? 0x80 : 0;
  return TRUE;
}

const FakePlatform::Joystick* PluggedJoystick(UINT_PTR joystick) {
  if (joystick >= g_fake->joysticks.size() || !g_fake->joysticks[joystick].plugged) return nullptr;
  return &g_fake->joysticks[joystick];
}

MMRESULT WINAPI FakeJoystick(UINT joystick, JOYINFOEX* info) {
  const FakePlatform::Joystick* device = PluggedJoystick(joystick);
  if (!device) return JOYERR_UNPLUGGED;
  // Fields whose flag is not set keep what the caller had in them.
  if (info->dwFlags & JOY_RETURNX) info->dwXpos = device->x;
  if (info->dwFlags & JOY_RETURNY) info->dwYpos = device->y;
  if (info->dwFlags & JOY_RETURNBUTTONS) info->dwButtons = device->buttons;
  return JOYERR_NOERROR;
}

MMRESULT WINAPI FakeJoystickCaps(UINT_PTR joystick, JOYCAPSW* caps, UINT size) {
  const FakePlatform::Joystick* device = PluggedJoystick(joystick);
  // A size other than that of JOYCAPSW fails like an unplugged joystick.
  if (!device || device->capabilitiesFail || size != sizeof *caps) return JOYERR_UNPLUGGED;
  *caps = device->capabilities;
  return JOYERR_NOERROR;
}
int WINAPI CountCursor(BOOL show) {
  ++g_fake->cursorCalls;
  // The new count is returned, as ShowCursor does: hiding from 0 gives -1.
  return show ? ++g_fake->cursorCount : --g_fake->cursorCount;
}
BOOL WINAPI FakeCursorPosition(POINT* point) {
  *point = g_fake->cursor;
  return TRUE;
}
BOOL WINAPI RecordCursorMove(int x, int y) {
  // The move is recorded but not carried out; FakeCursorPosition goes on answering the position
  // the test set.
  g_fake->cursorMoves.push_back(POINT{x, y});
  return TRUE;
}

int WINAPI RecordMessageBox(HWND, const wchar_t* text, const wchar_t*, UINT) {
  g_fake->messageBoxes.emplace_back(text ? text : L"");
  return g_fake->messageBoxAnswer;
}

BOOL WINAPI CreateFolderUnlessFailing(const wchar_t* path, SECURITY_ATTRIBUTES* security) {
  if (g_fake->folderCreationFails) {
    // Set for callers that ask GetLastError why it failed. Without the failure a real folder is
    // made.
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return CreateDirectoryW(path, security);
}

BOOL WINAPI AnswerFileDialog(OPENFILENAMEW* dialog) {
  g_fake->fileDialogs.push_back(dialog->Flags);
  const wchar_t* filter = dialog->lpstrFilter;
  g_fake->fileDialogFilter.clear();
  // The filter is a run of zero-terminated strings closed by an empty one. "Text", "*.txt" and the
  // empty end are kept as "Text|*.txt|".
  for (std::size_t at = 0; filter && filter[at];) {
    const std::wstring part(filter + at);
    g_fake->fileDialogFilter += part + L'|';
    at += part.size() + 1;
  }
  // The terminating zero needs room as well: with nMaxFile at 260, a name of 259 characters fits
  // and one of 260 counts as cancelled.
  if (g_fake->chosenFile.empty() || g_fake->chosenFile.size() >= dialog->nMaxFile) return FALSE;
  std::copy(g_fake->chosenFile.begin(), g_fake->chosenFile.end(), dialog->lpstrFile);
  dialog->lpstrFile[g_fake->chosenFile.size()] = L'\0';
  return TRUE;
}

BOOL WINAPI RecordProgramStart(SHELLEXECUTEINFOW* info) {
  g_fake->programStarts.push_back({info->lpVerb ? info->lpVerb : L"", info->lpFile ? info->lpFile : L"",
                                   info->lpParameters ? info->lpParameters : L"", info->fMask, info->nShow,
                                   info->lpDirectory != nullptr});
  // Cleared before the failure is decided, so a failed start hands out no handle.
  info->hProcess = nullptr;
  if (g_fake->programStartFails) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  g_fake->lastProcess = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Exit code reads and waits count from the latest successful start.
  g_fake->exitCodeReads = 0;
  g_fake->processWaits.clear();
  info->hProcess = g_fake->lastProcess;
  return TRUE;
}

BOOL WINAPI ListedExitCode(HANDLE, DWORD* code) {
  if (g_fake->exitCodes.empty()) return FALSE;
  // Codes 259 and 0 read as 259, 0, 0 and so on.
  const auto at = std::min<std::size_t>(static_cast<std::size_t>(g_fake->exitCodeReads), g_fake->exitCodes.size() - 1);
  ++g_fake->exitCodeReads;
  *code = g_fake->exitCodes[at];
  return TRUE;
}

DWORD WINAPI FakeProcessWait(HANDLE, DWORD milliseconds) {
  g_fake->processWaits.push_back(milliseconds);
  g_fake->now += milliseconds;
  const auto waits = static_cast<int>(g_fake->processWaits.size());
  return waits >= std::min(g_fake->processEndsAtWait, 1000) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

const player::Platform kFakePlatform = {
    .timeGetTime = FakeTime,
    .waitForInput = FakeWait,
    .getSystemTime = FakeSystemTime,
    .getAsyncKeyState = FakeKeyState,
    .getKeyboardState = FakeKeyboardState,
    .getKeyState = FakeKeyState,
    .getActiveWindow = FakeActiveWindow,
    .joyGetPosEx = FakeJoystick,
    .joyGetDevCaps = FakeJoystickCaps,
    .showCursor = CountCursor,
    .getCursorPos = FakeCursorPosition,
    .setCursorPos = RecordCursorMove,
    .messageBox = RecordMessageBox,
    .createDirectory = CreateFolderUnlessFailing,
    .getSaveFileName = AnswerFileDialog,
    .getOpenFileName = AnswerFileDialog,
    .shellExecuteEx = RecordProgramStart,
    .getExitCodeProcess = ListedExitCode,
    .waitForProcessOrInput = FakeProcessWait,
};

}  // namespace

FakePlatform::FakePlatform() : scope_(kFakePlatform) { g_fake = this; }

FakePlatform::~FakePlatform() { g_fake = nullptr; }

}  // namespace qvx::test
