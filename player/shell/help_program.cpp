/*
 * Opens a file through the shell and keeps the started process's handle in the program state,
 * where a later call uses it to tell whether that program still runs.
 */
#include "shell/help_program.h"

#include "shell/program_state.h"

namespace qvx::player {

namespace {
ShellExecuteRoutine g_shellExecute = ShellExecuteExW;
}  // namespace

void RunHelpProgram(const wchar_t* file) {
  HANDLE& process = Program().helpProcess;
  DWORD code = 0;
  if (process && GetExitCodeProcess(process, &code) && code == STILL_ACTIVE) return;
  ReleaseHelpProgram();
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // SEE_MASK_NOCLOSEPROCESS makes the shell hand back the process handle, which ReleaseHelpProgram
  // closes; it is null when no new process was started.
  info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOCLOSEPROCESS;
  info.lpVerb = L"open";
  info.lpFile = file;
  info.lpParameters = L"";
  info.nShow = SW_SHOWNORMAL;
  if (g_shellExecute(&info)) process = info.hProcess;
}

void ReleaseHelpProgram() {
  HANDLE& process = Program().helpProcess;
  if (process) CloseHandle(process);
  process = nullptr;
}

ScopedShellExecute::ScopedShellExecute(ShellExecuteRoutine routine) : previous_(g_shellExecute) {
  g_shellExecute = routine;
}

ScopedShellExecute::~ScopedShellExecute() { g_shellExecute = previous_; }

}  // namespace qvx::player
