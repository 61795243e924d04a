/*
 * Starts a Windows program on an application file and follows the process until it ends or a time
 * limit runs out. PlanLaunch checks the paths and builds the command line and start folder, and
 * RunProgram takes that plan, starts it under a temporarily changed PATH and then polls the
 * process. Each poll answers new message boxes first, then looks for the main window or for the
 * end of the run. A filled failure text decides how the run is closed: the process is terminated
 * instead of its exit code being read. PATH belongs to the whole launcher process, so starts on
 * several threads must not overlap.
 */
#include "playcheck/program_launch.h"

#include <cstdint>
#include <set>
#include <span>

#include "appdata/program_stamp.h"
#include "playcheck/message_boxes.h"
#include "shell/menu_commands.h"

namespace qvx::tools {

namespace {

// Also the grain of the time limits, which are checked only once per poll.
constexpr DWORD kPollMilliseconds = 50;
constexpr const wchar_t* kMainWindowClass = L"Qv2MainClassTh";
constexpr const wchar_t* kFrameWindowClass = L"Qv2EditClassTh";

// The whole file, mapped: only the pages searched are read.
class MappedFile {
 public:
  // A failure at any step leaves view_ null and size_ zero, so bytes() is then empty. An empty
  // file stops before the mapping, because Windows refuses to map zero bytes.
  explicit MappedFile(const std::wstring& path) {
    file_ = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
    LARGE_INTEGER size;
    if (file_ == INVALID_HANDLE_VALUE || !GetFileSizeEx(file_, &size) || size.QuadPart == 0) return;
    mapping_ = CreateFileMappingW(file_, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!mapping_) return;
    view_ = MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 0);
    if (view_) size_ = static_cast<std::size_t>(size.QuadPart);
  }
  ~MappedFile() {
    if (view_) UnmapViewOfFile(view_);
    if (mapping_) CloseHandle(mapping_);
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  }
  // A copy would unmap the view and close the handles a second time.
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // The span points into the view and is valid only while this object lives.
  std::span<const std::uint8_t> bytes() const { return {static_cast<const std::uint8_t*>(view_), size_}; }

 private:
  HANDLE file_ = INVALID_HANDLE_VALUE;
  HANDLE mapping_ = nullptr;
  const void* view_ = nullptr;
  std::size_t size_ = 0;
};

// Escapes nothing; it relies on PlanLaunch having refused paths that contain a double quote.
std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

// For a window that has just gone, owner stays 0, which matches no started process.
bool BelongsTo(HWND window, DWORD processId) {
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  return owner == processId;
}

// The program's main window once it shows with its frame window.
HWND ShownMainWindow(DWORD processId) {
  // Passing the last window found continues the search behind it, so another running copy of the
  // program does not hide the one with this process id.
  for (HWND window = FindWindowExW(nullptr, nullptr, kMainWindowClass, nullptr); window;
       window = FindWindowExW(nullptr, window, kMainWindowClass, nullptr)) {
    if (BelongsTo(window, processId) && IsWindowVisible(window) &&
        FindWindowExW(window, nullptr, kFrameWindowClass, nullptr)) {
      return window;
    }
  }
  return nullptr;
}

// Puts a folder first on the search path of the programs started while it
// lives; the launcher's own is restored after.
class SearchPathFirst {
 public:
  explicit SearchPathFirst(const std::wstring& folder) {
    // The first call returns the size with the terminating zero, the second the length without it,
    // so resize drops the zero: a PATH of 4 characters gives 5, then 4. An unset PATH gives 0 and
    // leaves saved_ empty.
    const DWORD length = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    if (length > 0) {
      std::wstring current(length, L'\0');
      current.resize(GetEnvironmentVariableW(L"PATH", current.data(), length));
      saved_ = current;
    }
    const std::wstring path = saved_ ? folder + L';' + *saved_ : folder;
    SetEnvironmentVariableW(L"PATH", path.c_str());
  }
  // A null value removes the variable, which restores a PATH that was not set before.
  ~SearchPathFirst() { SetEnvironmentVariableW(L"PATH", saved_ ? saved_->c_str() : nullptr); }
  SearchPathFirst(const SearchPathFirst&) = delete;
  SearchPathFirst& operator=(const SearchPathFirst&) = delete;

 private:
  std::optional<std::wstring> saved_;
};

}  // namespace

std::wstring FolderOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L'\\');
  if (slash == std::wstring::npos) return {};
  // "C:\a.txt" has its backslash at 2 and gives "C:\", since "C:" alone would mean the current
  // folder of that drive; "C:\dir\a.txt" gives "C:\dir".
  return path.substr(0, slash == 2 && path[1] == L':' ? 3 : slash);
}

bool IsStandAloneProgram(const std::wstring& path) {
  const MappedFile file(path);
  const std::span<const std::uint8_t> image = file.bytes();
  // The size test comes first so that an empty or unreadable file gives false before any byte is
  // read.
  return image.size() >= 2 && image[0] == 'M' && image[1] == 'Z' && AppendedDataOffset(image).has_value();
}

// Both paths must pass even for a stand-alone program, which does not use the runtime. The first
// one that fails sets refusal; on success refusal is left untouched.
std::optional<LaunchPlan> PlanLaunch(const std::wstring& runtime, const std::wstring& file, bool standAlone,
                                     std::wstring& refusal) {
  for (const std::wstring* path : {&runtime, &file}) {
    if (path->find(L'"') != std::wstring::npos) {
      refusal = *path + L": a path with a double quote cannot be passed on the program's command line";
      return std::nullopt;
    }
    // The program reads at most MAX_PATH characters with the terminating zero.
    if (path->size() >= MAX_PATH) {
      refusal = *path + L": the path is longer than the program reads (" + std::to_wstring(MAX_PATH - 1) +
                L" characters)";
      return std::nullopt;
    }
    if (FolderOf(*path).empty()) {
      refusal = *path + L": not a full path";
      return std::nullopt;
    }
  }
  if (standAlone) return LaunchPlan{file, Quoted(file), FolderOf(file)};
  // With C:\rt\p.exe and D:\a\b.x this gives "C:\rt\p.exe" /SF "D:\a\b.x" /F "D:\a\b.x", started
  // in D:\a.
  return LaunchPlan{runtime, Quoted(runtime) + L" /SF " + Quoted(file) + L" /F " + Quoted(file), FolderOf(file)};
}

RunOutcome RunProgram(const LaunchPlan& plan, const std::wstring& libraryFolder, const RunWatch& watch) {
  RunOutcome outcome;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring commandLine = plan.commandLine;  // the call may write into it
  BOOL started;
  DWORD error;
  {
    // The library is searched after the program's own folder, so a
    // stand-alone program that ships its own library keeps it.
    const SearchPathFirst searchPath(libraryFolder);
    // The null environment makes the program inherit a copy of the launcher's, so PATH can be put
    // back as soon as this call returns.
    started = CreateProcessW(plan.program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             plan.folder.c_str(), &startup, &process);
    // Read inside the block, because restoring PATH calls the system again and may replace the
    // error code.
    error = GetLastError();
  }
  if (!started) {
    outcome.failure = L"cannot start " + plan.program + L" (system error " + std::to_wstring(error) + L")";
    return outcome;
  }
  CloseHandle(process.hThread);

  std::set<HWND> answered;
  DWORD since = GetTickCount();
  while (WaitForSingleObject(process.hProcess, kPollMilliseconds) == WAIT_TIMEOUT) {
    for (HWND box : MessageBoxesOf(process.dwProcessId)) {
      // A dismissed box can still be listed at the next poll; the set keeps it from being counted
      // and answered twice.
      if (!answered.insert(box).second) continue;
      ++outcome.messages;
      if (watch.onMessage) watch.onMessage(MessageBoxText(box));
      DismissMessageBox(box);
    }
    if (!watch.quitWithin) continue;
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    const DWORD waited = GetTickCount() - since;
    if (!outcome.quitPosted) {
      HWND window = ShownMainWindow(process.dwProcessId);
      // If the post fails, quitPosted stays false and the next poll tries again until the limit.
      if (window && PostMessageW(window, WM_COMMAND, player::kCommandQuit, 0)) {
        outcome.quitPosted = true;
        // Restarts the clock, so showing and ending each get the full limit: with 5000 ms a run
        // may last about 10000.
        since = GetTickCount();
      } else if (waited >= *watch.quitWithin) {
        outcome.failure = L"the program's window did not show within " + std::to_wstring(*watch.quitWithin) + L" ms";
        break;
      }
    } else if (waited >= *watch.quitWithin) {
      outcome.failure =
          L"the program did not end within " + std::to_wstring(*watch.quitWithin) + L" ms of the quit command";
      break;
    }
  }
  if (outcome.failure.empty()) {
    DWORD code = 0;
    if (GetExitCodeProcess(process.hProcess, &code)) outcome.exitCode = code;
  } else {
    TerminateProcess(process.hProcess, 1);
    // Termination only begins with the call above; the wait makes sure the process has gone before
    // the caller goes on.
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  CloseHandle(process.hProcess);
  return outcome;
}

}  // namespace qvx::tools
