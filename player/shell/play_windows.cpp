#include "shell/play_windows.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "shell/program_state.h"

namespace qvx::player {

namespace {

PlayWindowOperations* g_operations = nullptr;

// What the stand-in keeps of a window; handed out as the PlayWindow.
struct StandInWindow {
  HWND window = nullptr;
  HWND mdiClient = nullptr;
  std::uint16_t flags = 0;
  std::uint32_t options = 0;
  std::uint32_t applicationOptions = 0;
};

constexpr std::uint32_t kAdoptingDescriptionSize = 80;
constexpr std::uint16_t kPlayWindowAdopted = 0x8000;
constexpr DWORD kMdiClientStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL;
constexpr int kFirstMdiChildId = 50;

class StandInPlayWindows final : public PlayWindowOperations {
 public:
  std::uintptr_t Create(MediaApp* mediaApp, const WindowDescription& description) override {
    constexpr std::uintptr_t kNoApplication = 1;
    constexpr std::uintptr_t kNoWindow = 2;
    if (!mediaApp) return kNoApplication;
    Forget();
    auto record = std::make_unique<StandInWindow>();
    record->flags = static_cast<std::uint16_t>(description.flags | kPlayWindowKeepsDC | kPlayWindowWide);
    if (description.size >= kAdoptingDescriptionSize && description.adoptedWindow) {
      record->window = description.adoptedWindow;
      record->flags = static_cast<std::uint16_t>((record->flags & ~kPlayWindowKeepsDC) | kPlayWindowAdopted);
    } else if (record->flags & kPlayWindowMdiChild) {
      record->window = CreateMdiChild(description);
    } else {
      record->window = CreatePlain(description);
    }
    if (!record->window) return kNoWindow;
    if ((record->flags & (kPlayWindowMdiFrame | kPlayWindowMdiChild)) == kPlayWindowMdiFrame) {
      CLIENTCREATESTRUCT client{nullptr, kFirstMdiChildId};
      record->mdiClient = CreateWindowExW(0, L"mdiclient", nullptr, kMdiClientStyle, 0, 0, 600, 400, record->window,
                                          reinterpret_cast<HMENU>(1), description.instance, &client);
    } else if (record->flags & kPlayWindowMdiChild) {
      record->mdiClient = GetParent(record->window);
    }
    windows_.push_back(std::move(record));
    return reinterpret_cast<std::uintptr_t>(windows_.back().get());
  }

  void Destroy(PlayWindow* window) override {
    StandInWindow* record = Find(window);
    if (!record) return;
    if (record->flags & kPlayWindowAdopted) {
      // The window is not the library's to destroy.
      std::erase_if(windows_, [record](const auto& kept) { return kept.get() == record; });
      return;
    }
    if ((record->flags & kPlayWindowMdiChild) && record->mdiClient) {
      SendMessageW(record->mdiClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(record->window), 0);
    } else {
      DestroyWindow(record->window);
    }
    Forget();
  }

  std::uint16_t Flags(PlayWindow* window) override {
    const StandInWindow* record = Find(window);
    return record ? record->flags : 0;
  }
  HWND Handle(PlayWindow* window) override {
    const StandInWindow* record = Find(window);
    return record ? record->window : nullptr;
  }
  HWND MdiClient(PlayWindow* window) override {
    const StandInWindow* record = Find(window);
    return record ? record->mdiClient : nullptr;
  }

  std::uint32_t Control(PlayWindow* window, std::int32_t request, std::uint32_t value, std::int32_t) override {
    StandInWindow* record = Find(window);
    if (!record) return 0;
    switch (request) {
      case kSetApplicationOptions:
        record->applicationOptions = value & 0xFFFF;
        return 1;
      case kGetApplicationOptions:
        return record->applicationOptions;
      case kGetWindowOptions:
        return record->options;
      case kSetWindowOptions:
        // Nothing here can wait for the vertical blank.
        record->options = value & 0xFFFF & ~kWindowOptionVerticalBlank;
        return 1;
      default:
        return 1;
    }
  }

  void PaintToScreen(PlayWindow*) override {}
  void ActivateSurface(PlayWindow*) override {}
  void RefreshSurface(PlayWindow*) override {}

 private:
  static HWND CreatePlain(const WindowDescription& description) {
    int width = description.width;
    int height = description.height;
    if (width != static_cast<int>(CW_USEDEFAULT) && height != static_cast<int>(CW_USEDEFAULT) && width < 0) {
      RECT rect{0, 0, -width, -height};
      AdjustWindowRectEx(&rect, description.style, FALSE, description.extendedStyle);
      width = rect.right - rect.left;
      height = rect.bottom - rect.top;
    }
    return CreateWindowExW(description.extendedStyle, description.className, description.title, description.style,
                           description.x, description.y, width, height, description.parent, description.menu,
                           description.instance, nullptr);
  }

  HWND CreateMdiChild(const WindowDescription& description) {
    const auto parent = std::find_if(windows_.begin(), windows_.end(),
                                     [&](const auto& record) { return record->window == description.parent; });
    if (parent == windows_.end() || !(*parent)->mdiClient) return nullptr;
    MDICREATESTRUCTW create{description.className, description.title, description.instance,
                            static_cast<int>(CW_USEDEFAULT), static_cast<int>(CW_USEDEFAULT),
                            static_cast<int>(CW_USEDEFAULT), static_cast<int>(CW_USEDEFAULT),
                            description.style, 0};
    return reinterpret_cast<HWND>(SendMessageW((*parent)->mdiClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
  }

  StandInWindow* Find(PlayWindow* window) {
    const auto* wanted = reinterpret_cast<const StandInWindow*>(window);
    for (const auto& record : windows_) {
      if (record.get() == wanted) return record.get();
    }
    return nullptr;
  }

  // Records of windows that are gone (destroyed, or with their parent).
  void Forget() {
    std::erase_if(windows_, [](const auto& record) { return !IsWindow(record->window); });
  }

  std::vector<std::unique_ptr<StandInWindow>> windows_;
};

}  // namespace

WindowDescription DescribeProgramWindow(std::uint32_t size, const wchar_t* className, HWND parent) {
  WindowDescription description{};
  description.size = size;
  description.instance = Globals().instance ? Globals().instance : GetModuleHandleW(nullptr);
  description.parent = parent;
  description.title = L"";
  description.className = className;
  return description;
}

PlayWindowOperations& PendingPlayWindows() {
  static StandInPlayWindows operations;
  return operations;
}

PlayWindowOperations& PlayWindows() { return g_operations ? *g_operations : PendingPlayWindows(); }

ScopedPlayWindows::ScopedPlayWindows(PlayWindowOperations& operations) : previous_(g_operations) {
  g_operations = &operations;
}

ScopedPlayWindows::~ScopedPlayWindows() { g_operations = previous_; }

}  // namespace qvx::player
