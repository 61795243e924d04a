// qvxplaycheck: what `scripts/play` needs of the Windows side: the
// launcher, and for the check, the windows and the screenshot.
//
//   qvxplaycheck locate TIMEOUT_MS CLASS [CHILD_CLASS]
//       Waits for a visible top-level window of CLASS and prints the
//       client rectangle, on the screen, of the window or of its child of
//       CHILD_CLASS: "left top right bottom".
//   qvxplaycheck post CLASS COMMAND
//       Posts WM_COMMAND with COMMAND to the top-level window of CLASS.
//   qvxplaycheck dialog TIMEOUT_MS CLASS COMMAND
//       Posts WM_COMMAND with COMMAND to the top-level window of CLASS,
//       waits for a visible dialog (class "#32770") of the same program
//       and prints its title, posts IDOK to it and waits until it is gone.
//   qvxplaycheck syscommand CLASS COMMAND
//       Posts WM_SYSCOMMAND with COMMAND (SC_MAXIMIZE is 61488) to it.
//   qvxplaycheck show RRGGBB WIDTH HEIGHT
//       Shows a window of class QvxPlayCheckWindow whose client area is
//       that colour, until it receives WM_COMMAND 1008 (exit code 0);
//       WM_COMMAND 1024 shows a box titled "About" until it is answered.
//   qvxplaycheck sample FILE LEFT TOP RIGHT BOTTOM RRGGBB
//       Compares pixels of an xwd screenshot inside the rectangle (its
//       centre and near its corners) with the colour.
//   qvxplaycheck contains FILE LEFT TOP RIGHT BOTTOM RRGGBB
//       Whether any pixel of an xwd screenshot inside the rectangle (right
//       and bottom excluded) is of the colour, as text shows in its box.
//   qvxplaycheck demo-colour
//       Prints the demo's background colour as RRGGBB.
//   qvxplaycheck demo-border-colour
//       Prints the colour of the demo's main window around its frame.
//   qvxplaycheck play [-quit TIMEOUT_MS] RUNTIME FILE
//       Plays the application FILE with the runtime program RUNTIME, or
//       FILE itself when it is a stand-alone program, and waits for its
//       end. Prints, one line each, "message: TEXT" for every message box
//       the program shows (then dismissed) and "failed: TEXT" when the run
//       could not start or be watched to its end. With -quit, the program's
//       window must show within the time, then gets the quit command, and
//       the program must end within the time again. Exit code: the
//       program's, or 1 after a message or a failure.
//   qvxplaycheck samples LEFT TOP FILE...
//       Whether each of the demo's sample points (tools/demo), placed from
//       the frame window's client corner at (LEFT, TOP), showed each of its
//       colours in one of the screenshots (a sample with an area: at any
//       pixel of it).
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "appdata/application_data_writer.h"
#include "demo/demo_application.h"
#include "playcheck/message_boxes.h"
#include "playcheck/program_launch.h"
#include "playcheck/xwd_image.h"
#include "shell/menu_commands.h"

using namespace qvx::tools;

namespace {

constexpr const wchar_t* kCheckWindowClass = L"QvxPlayCheckWindow";
constexpr DWORD kPollMilliseconds = 50;
// Corner samples stay clear of a frame's edge by this much.
constexpr std::int32_t kCornerInset = 3;

int Usage() {
  std::fwprintf(stderr,
                L"usage: qvxplaycheck locate TIMEOUT_MS CLASS [CHILD_CLASS]\n"
                L"       qvxplaycheck post CLASS COMMAND\n"
                L"       qvxplaycheck dialog TIMEOUT_MS CLASS COMMAND\n"
                L"       qvxplaycheck syscommand CLASS COMMAND\n"
                L"       qvxplaycheck show RRGGBB WIDTH HEIGHT\n"
                L"       qvxplaycheck sample FILE LEFT TOP RIGHT BOTTOM RRGGBB\n"
                L"       qvxplaycheck contains FILE LEFT TOP RIGHT BOTTOM RRGGBB\n"
                L"       qvxplaycheck demo-colour\n"
                L"       qvxplaycheck demo-border-colour\n"
                L"       qvxplaycheck play [-quit TIMEOUT_MS] RUNTIME FILE\n"
                L"       qvxplaycheck samples LEFT TOP FILE...\n");
  return 2;
}

std::optional<long> Number(const wchar_t* text, int base = 0) {
  wchar_t* end = nullptr;
  const long value = std::wcstol(text, &end, base);
  if (!*text || *end) return std::nullopt;
  return value;
}

std::optional<std::uint32_t> Colour(const wchar_t* text) {
  const auto value = Number(text, 16);
  if (!value || std::wcslen(text) != 6) return std::nullopt;
  return static_cast<std::uint32_t>(*value);
}

COLORREF ToColorRef(std::uint32_t rgb) { return RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF); }
std::uint32_t FromColorRef(COLORREF colour) {
  return std::uint32_t{GetRValue(colour)} << 16 | std::uint32_t{GetGValue(colour)} << 8 | GetBValue(colour);
}

HWND VisibleWindow(const wchar_t* className) {
  HWND window = FindWindowW(className, nullptr);
  return window && IsWindowVisible(window) ? window : nullptr;
}

int Locate(long timeout, const wchar_t* className, const wchar_t* childClass) {
  const DWORD start = GetTickCount();
  HWND window = nullptr;
  while (!(window = VisibleWindow(className)) && GetTickCount() - start < static_cast<DWORD>(timeout)) {
    Sleep(kPollMilliseconds);
  }
  if (!window) {
    std::fwprintf(stderr, L"no visible window of class %ls within %ld ms\n", className, timeout);
    return 1;
  }
  if (childClass) {
    HWND child = FindWindowExW(window, nullptr, childClass, nullptr);
    if (!child) {
      std::fwprintf(stderr, L"the %ls window has no %ls child\n", className, childClass);
      return 1;
    }
    window = child;
  }
  RECT client{};
  GetClientRect(window, &client);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  std::wprintf(L"%ld %ld %ld %ld\n", client.left, client.top, client.right, client.bottom);
  return 0;
}

// The top-level window of the class the message went to, or null (said so).
HWND PostTo(const wchar_t* className, UINT message, long command) {
  HWND window = FindWindowW(className, nullptr);
  if (!window || !PostMessageW(window, message, static_cast<WPARAM>(command), 0)) {
    std::fwprintf(stderr, L"no window of class %ls to post to\n", className);
    return nullptr;
  }
  return window;
}

int Post(const wchar_t* className, UINT message, long command) {
  return PostTo(className, message, command) ? 0 : 1;
}

// A visible dialog of the process that owns `window`, or null.
HWND DialogOfProgram(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  const std::vector<HWND> dialogs = DialogsOf(process);
  return dialogs.empty() ? nullptr : dialogs.front();
}

bool WaitFor(long timeout, const std::function<bool()>& done) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start >= static_cast<DWORD>(timeout)) return false;
    Sleep(kPollMilliseconds);
  }
  return true;
}

int Dialog(long timeout, const wchar_t* className, long command) {
  HWND window = PostTo(className, WM_COMMAND, command);
  if (!window) return 1;
  HWND dialog = nullptr;
  if (!WaitFor(timeout, [&] { return (dialog = DialogOfProgram(window)) != nullptr; })) {
    std::fwprintf(stderr, L"no dialog within %ld ms of command %ld\n", timeout, command);
    return 1;
  }
  wchar_t title[128] = {};
  GetWindowTextW(dialog, title, 128);
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  if (!WaitFor(timeout, [&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); })) {
    std::fwprintf(stderr, L"the dialog \"%ls\" did not close within %ld ms of IDOK\n", title, timeout);
    return 1;
  }
  std::wprintf(L"%ls\n", title);
  return 0;
}

LRESULT CALLBACK CheckWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == qvx::player::kCommandQuit) DestroyWindow(window);
      if (LOWORD(wParam) == qvx::player::kCommandAbout) MessageBoxW(window, L"qvxplaycheck", L"About", MB_OK);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

int Show(std::uint32_t rgb, long width, long height) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = CheckWindowProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = CreateSolidBrush(ToColorRef(rgb));
  windowClass.lpszClassName = kCheckWindowClass;
  if (!RegisterClassW(&windowClass)) return 1;
  RECT outer{0, 0, width, height};
  AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
  HWND window = CreateWindowW(kCheckWindowClass, L"qvxplaycheck", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT,
                              CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                              instance, nullptr);
  if (!window) return 1;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

// The screenshot in the file, its pixels read in place from `bytes`;
// nothing (said why) when the file holds none.
std::optional<XwdImage> ReadScreenshot(const wchar_t* file, std::vector<std::uint8_t>& bytes) {
  bytes = ReadWholeFile(file);
  std::string error;
  auto image = XwdImage::Parse(bytes, &error);
  if (!image) std::fwprintf(stderr, L"%ls: %hs\n", file, error.c_str());
  return image;
}

int Sample(const wchar_t* file, const RECT& box, std::uint32_t expected) {
  std::vector<std::uint8_t> bytes;
  const auto image = ReadScreenshot(file, bytes);
  if (!image) return 1;
  if (box.right - box.left <= 2 * kCornerInset || box.bottom - box.top <= 2 * kCornerInset) {
    std::fwprintf(stderr, L"a rectangle of %ld x %ld is too small to sample\n", box.right - box.left,
                  box.bottom - box.top);
    return 1;
  }
  const POINT points[] = {
      {(box.left + box.right) / 2, (box.top + box.bottom) / 2},
      {box.left + kCornerInset, box.top + kCornerInset},
      {box.right - 1 - kCornerInset, box.top + kCornerInset},
      {box.left + kCornerInset, box.bottom - 1 - kCornerInset},
      {box.right - 1 - kCornerInset, box.bottom - 1 - kCornerInset},
  };
  int wrong = 0;
  for (const POINT& point : points) {
    const auto rgb = image->Rgb(point.x, point.y);
    if (!rgb) {
      std::wprintf(L"(%ld, %ld) lies outside the %d x %d screenshot\n", point.x, point.y, image->width(),
                   image->height());
      ++wrong;
    } else if (*rgb != expected) {
      std::wprintf(L"(%ld, %ld) is %06X, not %06X\n", point.x, point.y, *rgb, expected);
      ++wrong;
    }
  }
  if (wrong == 0) std::wprintf(L"%zu samples are %06X\n", std::size(points), expected);
  return wrong == 0 ? 0 : 1;
}

bool ImageContains(const XwdImage& image, const RECT& box, std::uint32_t expected) {
  return image.Contains(box.left, box.top, box.right, box.bottom, expected);
}

int Contains(const wchar_t* file, const RECT& box, std::uint32_t expected) {
  std::vector<std::uint8_t> bytes;
  const auto image = ReadScreenshot(file, bytes);
  if (!image) return 1;
  if (box.right <= box.left || box.bottom <= box.top) {
    std::fwprintf(stderr, L"the rectangle (%ld, %ld, %ld, %ld) is empty\n", box.left, box.top, box.right, box.bottom);
    return 1;
  }
  if (ImageContains(*image, box, expected)) {
    std::wprintf(L"(%ld, %ld, %ld, %ld) shows %06X\n", box.left, box.top, box.right, box.bottom, expected);
    return 0;
  }
  std::wprintf(L"no pixel of (%ld, %ld, %ld, %ld) is %06X\n", box.left, box.top, box.right, box.bottom, expected);
  return 1;
}

// One line of the run's report, in UTF-8 for the terminal it ends up on,
// written at once: the script reports it while the program runs.
void Report(const char* tag, const std::wstring& text) {
  std::string line = tag;
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                       nullptr);
  const std::size_t start = line.size();
  line.resize(start + static_cast<std::size_t>(size));
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), line.data() + start, size, nullptr,
                      nullptr);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

std::wstring FullPath(const wchar_t* path) {
  wchar_t full[MAX_PATH * 2];
  const DWORD length = GetFullPathNameW(path, static_cast<DWORD>(std::size(full)), full, nullptr);
  return length > 0 && length < std::size(full) ? std::wstring(full, length) : std::wstring(path);
}

int Play(const wchar_t* runtimeArgument, const wchar_t* fileArgument, std::optional<DWORD> quitWithin) {
  const std::wstring runtime = FullPath(runtimeArgument);
  const std::wstring file = FullPath(fileArgument);
  std::wstring refusal;
  const auto plan = PlanLaunch(runtime, file, IsStandAloneProgram(file), refusal);
  if (!plan) {
    Report("failed: ", refusal);
    return 1;
  }
  RunWatch watch;
  watch.onMessage = [](const std::wstring& text) { Report("message: ", text); };
  watch.quitWithin = quitWithin;
  RunOutcome outcome = RunProgram(*plan, FolderOf(runtime), watch);
  if (outcome.failure.empty() && !outcome.exitCode) outcome.failure = L"the program's exit code cannot be read";
  if (outcome.failure.empty() && quitWithin && !outcome.quitPosted && outcome.messages == 0) {
    outcome.failure = L"the program ended with exit code " + std::to_wstring(*outcome.exitCode) +
                      L" before its window showed";
  }
  if (!outcome.failure.empty()) {
    Report("failed: ", outcome.failure);
    return 1;
  }
  // The program ends its start-up failures with exit code 0, after its message.
  if (*outcome.exitCode == 0 && outcome.messages > 0) return 1;
  return static_cast<int>(*outcome.exitCode);
}

// Whether each point of the demo's samples (relative to the frame's
// top-left corner on the screen) showed each of its colours in one of the
// screenshots.
int Samples(long left, long top, const std::vector<const wchar_t*>& files) {
  // The images read their pixels in place.
  std::vector<std::vector<std::uint8_t>> contents(files.size());
  std::vector<XwdImage> images;
  for (std::size_t i = 0; i < files.size(); ++i) {
    auto image = ReadScreenshot(files[i], contents[i]);
    if (!image) return 1;
    images.push_back(std::move(*image));
  }
  int missing = 0;
  for (const DemoSample& sample : DemoSamples()) {
    const long x = left + sample.x;
    const long y = top + sample.y;
    const bool inArea = sample.area.right > sample.area.left && sample.area.bottom > sample.area.top;
    const RECT area{left + sample.area.left, top + sample.area.top, left + sample.area.right, top + sample.area.bottom};
    for (const COLORREF colour : sample.colours) {
      const std::uint32_t expected = FromColorRef(colour);
      bool seen = false;
      for (const XwdImage& image : images) {
        if (inArea) {
          seen = seen || ImageContains(image, area, expected);
        } else {
          const std::optional<std::uint32_t> rgb = image.Rgb(x, y);
          seen = seen || (rgb && SampleShows(sample, colour, ToColorRef(*rgb)));
        }
      }
      if (!seen) {
        std::wprintf(L"%ls at (%d, %d) never showed %06X in %zu screenshots (the last showed %06X)\n", sample.what,
                     sample.x, sample.y, expected, images.size(), images.empty() ? 0u : images.back().Rgb(x, y));
        ++missing;
      }
    }
  }
  if (missing == 0) std::wprintf(L"every demo sample showed each of its colours\n");
  return missing == 0 ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return Usage();
  const std::wstring command = argv[1];
  if (command == L"locate" && (argc == 4 || argc == 5)) {
    const auto timeout = Number(argv[2]);
    return timeout ? Locate(*timeout, argv[3], argc == 5 ? argv[4] : nullptr) : Usage();
  }
  if (command == L"post" && argc == 4) {
    const auto code = Number(argv[3]);
    return code ? Post(argv[2], WM_COMMAND, *code) : Usage();
  }
  if (command == L"syscommand" && argc == 4) {
    const auto code = Number(argv[3]);
    return code ? Post(argv[2], WM_SYSCOMMAND, *code) : Usage();
  }
  if (command == L"dialog" && argc == 5) {
    const auto timeout = Number(argv[2]);
    const auto code = Number(argv[4]);
    return timeout && code ? Dialog(*timeout, argv[3], *code) : Usage();
  }
  if (command == L"show" && argc == 5) {
    const auto rgb = Colour(argv[2]);
    const auto width = Number(argv[3]);
    const auto height = Number(argv[4]);
    return rgb && width && height ? Show(*rgb, *width, *height) : Usage();
  }
  if (command == L"sample" && argc == 8) {
    std::optional<long> sides[4];
    for (int i = 0; i < 4; ++i) sides[i] = Number(argv[3 + i]);
    const auto rgb = Colour(argv[7]);
    if (!rgb || !sides[0] || !sides[1] || !sides[2] || !sides[3]) return Usage();
    return Sample(argv[2], RECT{*sides[0], *sides[1], *sides[2], *sides[3]}, *rgb);
  }
  if (command == L"contains" && argc == 8) {
    std::optional<long> sides[4];
    for (int i = 0; i < 4; ++i) sides[i] = Number(argv[3 + i]);
    const auto rgb = Colour(argv[7]);
    if (!rgb || !sides[0] || !sides[1] || !sides[2] || !sides[3]) return Usage();
    return Contains(argv[2], RECT{*sides[0], *sides[1], *sides[2], *sides[3]}, *rgb);
  }
  if (command == L"samples" && argc >= 5) {
    const auto left = Number(argv[2]);
    const auto top = Number(argv[3]);
    if (!left || !top) return Usage();
    return Samples(*left, *top, std::vector<const wchar_t*>(argv + 4, argv + argc));
  }
  if (command == L"demo-colour" && argc == 2) {
    std::wprintf(L"%06X\n", FromColorRef(kDemoBackground));
    return 0;
  }
  if (command == L"demo-border-colour" && argc == 2) {
    std::wprintf(L"%06X\n", FromColorRef(kDemoBorder));
    return 0;
  }
  if (command == L"play" && argc == 4) return Play(argv[2], argv[3], std::nullopt);
  if (command == L"play" && argc == 6 && std::wstring(argv[2]) == L"-quit") {
    const auto timeout = Number(argv[3]);
    return timeout && *timeout > 0 ? Play(argv[4], argv[5], static_cast<DWORD>(*timeout)) : Usage();
  }
  return Usage();
}
