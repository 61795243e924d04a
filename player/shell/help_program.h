// The application's help file, opened with the program the system has for
// it; one at a time.
#pragma once

#include <windows.h>
#include <shellapi.h>

namespace qvx::player {

using ShellExecuteRoutine = BOOL(WINAPI*)(SHELLEXECUTEINFOW* info);

// Opens the file with the verb "open" unless the help program started
// earlier still runs.
void RunHelpProgram(const wchar_t* file);

// The help process is let go (teardown).
void ReleaseHelpProgram();

// Tests open through their own routine until it goes out of scope.
class ScopedShellExecute {
 public:
  explicit ScopedShellExecute(ShellExecuteRoutine routine);
  ~ScopedShellExecute();
  ScopedShellExecute(const ScopedShellExecute&) = delete;
  ScopedShellExecute& operator=(const ScopedShellExecute&) = delete;

 private:
  ShellExecuteRoutine previous_;
};

}  // namespace qvx::player
