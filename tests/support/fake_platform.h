// The runner's system calls for tests: a clock that moves only when told
// to or when the runner sleeps, a settable system time, message boxes
// that record their text and answer at once, cursor moves recorded, and
// folders that can be made to fail.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runner/cycle/platform.h"

namespace qvx::test {

class FakePlatform {
 public:
  FakePlatform();
  ~FakePlatform();
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;

  std::uint32_t now = 0;
  // Added to the clock after each read, so that a loop polling it advances.
  std::uint32_t stepPerRead = 0;
  // The durations the runner slept for; each sleep moves the clock by that
  // much, or by `wakeAfter` when input would wake it sooner.
  std::vector<DWORD> sleeps;
  DWORD wakeAfter = INFINITE;
  SYSTEMTIME systemTime{};
  std::vector<std::wstring> messageBoxes;
  std::vector<POINT> cursorMoves;  // where the runner put the cursor
  POINT cursor{};                  // where the cursor is (screen coordinates)
  int messageBoxAnswer = IDOK;
  bool folderCreationFails = false;  // the runner's temporary folders
  // The save and open dialogs: each shown one's flags and filter, answered
  // with this name (empty: cancelled).
  std::wstring chosenFile;
  std::vector<DWORD> fileDialogs;
  std::wstring fileDialogFilter;

  // Joysticks 0 to 3: an unplugged one fails every call; a plugged one
  // answers with its position and buttons, and with its capabilities
  // unless they fail.
  struct Joystick {
    bool plugged = false;
    bool capabilitiesFail = false;
    JOYCAPSW capabilities{};
    DWORD x = 0;
    DWORD y = 0;
    DWORD buttons = 0;
  };
  std::array<Joystick, 4> joysticks{};
  std::array<bool, 256> keysDown{};  // by virtual-key code, for the three key-state calls
  HWND activeWindow = nullptr;
  // The display count ShowCursor keeps, and how often it was called.
  int cursorCount = 0;
  int cursorCalls = 0;
  // Programs started through the shell: each request as it came; starting
  // fails on request. A started program gets a fresh event handle as its
  // process, which the runner is to close. Its exit code reads as the
  // codes listed, in turn (the last one repeating; none listed: the read
  // fails); the wait for it reports the process ended at wait number
  // `processEndsAtWait` (from 1), and at the latest at the 1000th, so that
  // a faulty wait ends the test rather than hang it. Each wait moves the
  // clock by its duration.
  struct ProgramStart {
    std::wstring verb;
    std::wstring file;
    std::wstring parameters;
    ULONG mask;
    int show;
    bool hadDirectory;
  };
  std::vector<ProgramStart> programStarts;
  bool programStartFails = false;
  HANDLE lastProcess = nullptr;
  std::vector<DWORD> exitCodes;
  int exitCodeReads = 0;
  int processEndsAtWait = 1000;
  std::vector<DWORD> processWaits;  // the durations asked for

 private:
  player::ScopedPlatform scope_;
};

}  // namespace qvx::test
