// What full-screen switching asks of the library: surface prototypes and
// a surface that carries the switched display mode, the modes themselves,
// the bank of cached image surfaces and the application object's depth.
// The library's own are in force by default; tests put theirs in place.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/surface_implementation.h"

struct MediaApp;
class cSurfaceHandle;

namespace qvx::player {

class DisplayModeServices {
 public:
  virtual ~DisplayModeServices() = default;

  // GetSurfacePrototype for a depth, SurfaceType and SurfaceDriver; null
  // when there is none.
  virtual cSurfaceHandle* Prototype(std::int32_t depth, std::int32_t type, std::int32_t driver) = 0;
  // A heap handle (NewSurfaceHandle) made width x height from the
  // prototype; null when it cannot be made.
  virtual cSurfaceHandle* NewSurface(cSurfaceHandle* prototype, std::int32_t width, std::int32_t height) = 0;
  virtual void DeleteSurface(cSurfaceHandle* surface) = 0;
  virtual std::int32_t Driver(cSurfaceHandle* surface) = 0;
  // The surface's modes, until the callback answers 0.
  virtual void EnumDisplayModes(cSurfaceHandle* surface, DisplayModeCallback callback, Word user) = 0;
  virtual bool SetDisplayMode(cSurfaceHandle* surface, HWND window, std::int32_t width, std::int32_t height,
                              std::int32_t depth) = 0;
  virtual void RestoreDisplayMode(cSurfaceHandle* surface, HWND window) = 0;
  // `to` takes over the display mode that `from` switched to.
  virtual void CopyDisplayModeState(cSurfaceHandle* to, cSurfaceHandle* from) = 0;
  virtual void SetPresentMode(cSurfaceHandle* surface, std::int32_t mode) = 0;
  // FreeBank 4: the cached image surfaces, which a display driver must
  // make again after a switch.
  virtual void FreeImageSurfaceBank(MediaApp* mediaApp) = 0;
  // SetMediaAppDisplayMode: the depth-mode word now in force.
  virtual std::uint32_t SetMediaAppDisplayMode(MediaApp* mediaApp, std::uint32_t mode) = 0;
};

DisplayModeServices& ModeServices();
DisplayModeServices& LibraryModeServices();

class ScopedModeServices {
 public:
  explicit ScopedModeServices(DisplayModeServices& services);
  ~ScopedModeServices();
  ScopedModeServices(const ScopedModeServices&) = delete;
  ScopedModeServices& operator=(const ScopedModeServices&) = delete;

 private:
  DisplayModeServices* previous_;
};

}  // namespace qvx::player
