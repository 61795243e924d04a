/*
 * Connects the DisplayModeServices interface to the surface library and decides which
 * implementation callers get. ModeServices returns the one a ScopedModeServices has put in place,
 * or else the single library-backed object, through one shared pointer.
 */
#include "shell/full_screen/display_mode_services.h"

#include "qvx/banks.h"
#include "qvx/media_app.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_library.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kImageSurfaceBank = 4;

// Null means the library's services are in force. The pointer does not own what it points to.
DisplayModeServices* g_services = nullptr;

class LibraryServices final : public DisplayModeServices {
 public:
  cSurfaceHandle* Prototype(std::int32_t depth, std::int32_t type, std::int32_t driver) override {
    cSurfaceHandle* prototype = nullptr;
    GetSurfacePrototype(&prototype, depth, type, driver);
    return prototype;
  }
  cSurfaceHandle* NewSurface(cSurfaceHandle* prototype, std::int32_t width, std::int32_t height) override {
    cSurfaceHandle* surface = NewSurfaceHandle();
    // A null handle and a successfully created one both leave here. Only a handle whose Create
    // failed goes on to be deleted, so the caller never receives a half-made surface.
    if (!surface || surface->Create(width, height, prototype)) return surface;
    DeleteSurfaceHandle(surface);
    return nullptr;
  }
  void DeleteSurface(cSurfaceHandle* surface) override { DeleteSurfaceHandle(surface); }
  std::int32_t Driver(cSurfaceHandle* surface) override { return surface->GetDriver(); }
  void EnumDisplayModes(cSurfaceHandle* surface, DisplayModeCallback callback, Word user) override {
    surface->EnumDisplayModes(callback, user);
  }
  bool SetDisplayMode(cSurfaceHandle* surface, HWND window, std::int32_t width, std::int32_t height,
                      std::int32_t depth) override {
    return surface->SetDisplayMode(window, width, height, depth) != 0;
  }
  void RestoreDisplayMode(cSurfaceHandle* surface, HWND window) override { surface->RestoreDisplayMode(window); }
  void CopyDisplayModeState(cSurfaceHandle* to, cSurfaceHandle* from) override { to->CopyDisplayModeState(*from); }
  void SetPresentMode(cSurfaceHandle* surface, std::int32_t mode) override { surface->SetPresentMode(mode); }
  void FreeImageSurfaceBank(MediaApp* mediaApp) override { FreeBank(mediaApp, kImageSurfaceBank); }
  std::uint32_t SetMediaAppDisplayMode(MediaApp* mediaApp, std::uint32_t mode) override {
    // The leading :: picks the library function; without it the name would find this member.
    return ::SetMediaAppDisplayMode(mediaApp, mode);
  }
};

}  // namespace

DisplayModeServices& LibraryModeServices() {
  static LibraryServices services;
  return services;
}

DisplayModeServices& ModeServices() { return g_services ? *g_services : LibraryModeServices(); }

// The services object must outlive this scope. Scopes may nest, each putting back what it found,
// so they have to end in the reverse order.
ScopedModeServices::ScopedModeServices(DisplayModeServices& services) : previous_(g_services) {
  g_services = &services;
}

ScopedModeServices::~ScopedModeServices() { g_services = previous_; }

}  // namespace qvx::player
