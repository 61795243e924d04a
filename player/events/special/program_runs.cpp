/*
 * Starts other programs through the shell and can hold the caller until they end. The service slot
 * and the action with a fixed data block both go through RunProgramOfData, which copies out the
 * strings; the action with expressions evaluates its own. All of them end in RunProgram, which
 * hands the process to WaitForProgram when the wait flag is set and closes the handle afterwards.
 */
#include "events/special/program_runs.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "events/common/common_records.h"
#include "events/records/event_layout.h"
#include "events/special/special_object.h"
#include "qvx/runtime_globals.h"
#include "runner/cycle/frame_pause.h"
#include "runner/cycle/platform.h"
#include "shell/frame_wait.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

// While waiting, the messages are served this often at least.
constexpr DWORD kWaitSlice = 200;

// The data's offsets, from the parameter's, which count its head.
constexpr std::size_t kPathAt = kProgramPath.at - kParameterHeaderSize;
constexpr std::size_t kTextAt = kProgramText.at - kParameterHeaderSize;
constexpr std::size_t kProgramDataSize = kProgramParameterSize - kParameterHeaderSize;
// ActionRunProgram asks ParameterData for this many bytes, which covers the flags and both text
// fields read later.
static_assert(kProgramDataSize == 738);

// The array is one unit longer than the field and starts zeroed, so a completely filled field
// still ends in a zero. Copying bytes also spares the data any alignment requirement.
template <std::size_t Units>
std::array<wchar_t, Units + 1> FieldText(const std::byte* at) {
  std::array<wchar_t, Units + 1> text{};
  std::memcpy(text.data(), at, Units * sizeof(wchar_t));
  return text;
}

// Pausing and hiding are undone after the loop, so every way out of the loop must be a break; a
// return inside it would leave the frame paused and the window hidden.
void WaitForProgram(RunHeader* header, HANDLE process, bool hide) {
  const Platform& system = SystemCalls();
  if (header) PauseRunningFrame(*header);
  HWND window = header ? header->mainWindow : nullptr;
  if (hide && window) ShowWindow(window, SW_HIDE);
  for (;;) {
    // A process that ended with STILL_ACTIVE as its own code would read as
    // running for ever: its handle, signalled, ends the wait as well.
    DWORD code = 0;
    // The shell can succeed without giving a process handle, for instance when a running program
    // takes the request; there is then nothing to wait for.
    if (!process || !system.getExitCodeProcess(process, &code) || code != STILL_ACTIVE) break;
    MSG message{};
    PumpMessages(message, 0);
    // Any result but the signalled process leads back to the exit code test and the message pump,
    // so a time-out or new input does not end the wait.
    if (system.waitForProcessOrInput(process, kWaitSlice) == WAIT_OBJECT_0) break;
  }
  if (hide && window) ShowWindow(window, SW_SHOW);
  if (header) ResumeRunningFrame(*header);
}

}  // namespace

bool RunProgram(RunHeader* header, std::uint16_t flags, const wchar_t* path, const wchar_t* parameters) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // SEE_MASK_NOCLOSEPROCESS makes the shell return the process handle that the wait needs and this
  // function must close. With SEE_MASK_FLAG_NO_UI a failure shows no error box, only the false
  // result.
  info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOCLOSEPROCESS;
  info.lpVerb = L"open";
  info.lpFile = path;
  info.lpParameters = parameters;
  info.nShow = SW_SHOW;
  if (!SystemCalls().shellExecuteEx(&info)) return false;
  if (flags & kProgramWait) WaitForProgram(header, info.hProcess, flags & kProgramHideWindow);
  // Closing the handle does not end the program, so one that is not waited for runs on.
  if (info.hProcess) CloseHandle(info.hProcess);
  return true;
}

bool RunProgramOfData(RunHeader* header, const std::byte* data) {
  if (!data) return false;
  const auto path = FieldText<kProgramPath.units>(data + kPathAt);
  const auto parameters = FieldText<kProgramText.units>(data + kTextAt);
  return RunProgram(header, Load<std::uint16_t>(data), path.data(), parameters.data());
}

Word QVX_STDCALL ExecuteProgram(ObjectHeader*, Word, Word data) {
  return RunProgramOfData(Globals().runHeader, reinterpret_cast<const std::byte*>(data)) ? 0 : 1;
}

void ActionRunProgram(RunHeader& header, std::byte* record) {
  const std::byte* parameter = ActionParameter(record, 0);
  if (!parameter || ParameterCodeOf(parameter) != kParameterProgram) return;
  RunProgramOfData(&header, ParameterData(parameter, kProgramDataSize));
}

// Without readable flags the program is started and not waited for.
void ActionRunProgramOfExpressions(RunHeader& header, std::byte* record) {
  const wchar_t* path = ParameterText(header, ActionParameter(record, 0));
  const wchar_t* parameters = ParameterText(header, ActionParameter(record, 1));
  const std::byte* flags = ParameterData(ActionParameter(record, 2), sizeof(std::uint16_t));
  RunProgram(&header, flags ? Load<std::uint16_t>(flags) : 0, path, parameters);
}

}  // namespace qvx::player
