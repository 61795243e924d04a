/*
 * Passes the program's play window requests to the library, unless a scoped override has put other
 * operations in force. Callers go through one accessor, which reads a shared pointer at each call,
 * so an override takes effect from the next call on.
 */
#include "shell/play_windows.h"

#include "shell/program_state.h"

namespace qvx::player {

namespace {

// Null while the library's own operations are in force. Not owned.
PlayWindowOperations* g_operations = nullptr;

class LibraryOperations final : public PlayWindowOperations {
 public:
  std::uintptr_t Create(MediaApp* mediaApp, const WindowDescriptor& descriptor) override {
    // Returned as an integer so that the caller can tell the small failure codes from a window's
    // address before using it as a pointer.
    return reinterpret_cast<std::uintptr_t>(CreatePlayWindowW(mediaApp, &descriptor));
  }
  void Destroy(PlayWindow* window) override { DestroyPlayWindow(window); }
  std::uint16_t Flags(PlayWindow* window) override {
    // Only the low 16 bits of the library's flags are kept.
    return static_cast<std::uint16_t>(GetPlayWindowFlags(window));
  }
  HWND Handle(PlayWindow* window) override { return GetPlayWindowHandle(window); }
  HWND MdiClient(PlayWindow* window) override { return GetPlayWindowMdiClient(window); }
  std::uint32_t Control(PlayWindow* window, std::int32_t request, std::uint32_t value, std::int32_t count) override {
    return static_cast<std::uint32_t>(ControlPlayWindow(window, request, static_cast<std::int32_t>(value), count));
  }
  void PaintToScreen(PlayWindow* window) override { PaintWindowToScreen(window); }
  void ActivateSurface(PlayWindow* window) override { ActivateWindowSurface(window); }
  void RefreshSurface(PlayWindow* window) override { RefreshWindowSurface(window); }
};

}  // namespace

WindowDescriptor DescribeProgramWindow(std::uint32_t size, const wchar_t* className, HWND parent) {
  WindowDescriptor descriptor{};
  descriptor.size = size;
  // Falls back to the executable's own module while no instance has been recorded.
  descriptor.instance = Globals().instance ? Globals().instance : GetModuleHandleW(nullptr);
  descriptor.parent = parent;
  descriptor.title = L"";
  // Only the pointer is stored, so the class name must outlive the descriptor.
  descriptor.className = className;
  return descriptor;
}

void PlayWindowOperations::SetFlags(PlayWindow* window, std::uint16_t flags) { SetPlayWindowFlags(window, flags); }

HMENU PlayWindowOperations::SetMenu(PlayWindow* window, HMENU menu) { return SetPlayWindowMenu(window, menu, 0); }

cSurfaceHandle* PlayWindowOperations::Surface(PlayWindow* window, std::int32_t which) {
  return GetWindowSurface(window, which);
}

bool PlayWindowOperations::AttachSurface(PlayWindow* window, cSurfaceHandle* surface) {
  return AttachWindowSurface(window, surface) != 0;
}

RECT PlayWindowOperations::ClientRect(PlayWindow* window) {
  // Zeroed first, so a field the library does not fill reads as 0.
  RECT client{};
  GetWindowClientRect(window, &client);
  return client;
}

PlayWindowOperations& LibraryPlayWindows() {
  // Built at the first call and kept until the program exits.
  static LibraryOperations operations;
  return operations;
}

PlayWindowOperations& PlayWindows() { return g_operations ? *g_operations : LibraryPlayWindows(); }

// Remembers the operations it displaces, so scopes can nest; they must end in reverse order, and
// the given operations must outlive the scope.
ScopedPlayWindows::ScopedPlayWindows(PlayWindowOperations& operations) : previous_(g_operations) {
  g_operations = &operations;
}

ScopedPlayWindows::~ScopedPlayWindows() { g_operations = previous_; }

}  // namespace qvx::player
