#include "app/media_app.h"

#include <ddraw.h>

#include <new>

#include "app/application_palette.h"
#include "app/depth_modes.h"
#include "app/thread_media_apps.h"
#include "banks/resource_bank.h"
#include "palettes/shared_palette.h"
#include "qvx/memory.h"
#include "qvx/play_windows.h"
#include "sound/sound_entry.h"
#include "surfaces/factory/display_drivers.h"
#include "surfaces/factory/surface_prototypes.h"
#include "surfaces/memory/buffer_surface.h"
#include "windows/play_window.h"

namespace lib = qvx::lib;

namespace {

constexpr std::int32_t kInitialVolume = 100;

void InitialiseFields(MediaApp* app, HINSTANCE instance) {
  app->instance = instance;
  app->modeWord = qvx::kMode8Bit;
  app->masterVolume = kInitialVolume;
  app->channelCount = qvx::kSoundChannelCount;
  for (SoundChannel& channel : app->channels) channel.volume = kInitialVolume;
  app->midi.device = -1;
  HandleList_Init(&app->windows);
  HandleList_SetGrowStep(&app->windows, qvx::kWindowListGrowStep);
}

void ReleaseOffscreen(MediaApp* app) {
  if (app->offscreen) app->offscreen->Release();
  app->offscreen = nullptr;
}

// Everything the object holds apart from its windows and banks, then the
// object itself.
void FreeMediaApp(MediaApp* app) {
  ReleaseSharedPalette(app->palette);
  app->palette = nullptr;
  ReleaseOffscreen(app);
  lib::ReleaseVBlankDevice(app);
  HandleList_Free(&app->windows);
  qvx::FreeBlock(app);
}

// The DepthMode a request asks for: 0 the screen's; codes without surfaces
// of their own (1, 2, 5, above 8) the 8-bit mode.
std::uint16_t RequestedDepthMode(std::uint32_t mode) {
  const std::uint16_t depthMode = static_cast<std::uint16_t>(mode & qvx::kDepthModeMask);
  switch (depthMode) {
    case qvx::kModeOfScreen:
      return lib::DefaultDepthMode();
    case qvx::kMode8Bit:
    case qvx::kMode24Bit:
    case qvx::kMode15Bit:
    case qvx::kMode16Bit:
    case qvx::kMode32Bit:
      return depthMode;
    default:
      return qvx::kMode8Bit;
  }
}

// The mode a loaded driver gives: the request's flags over the DepthMode of
// its screen prototype's depth.
std::uint16_t DriverModeWord(std::uint32_t request, bool direct3D9) {
  std::int32_t depth = lib::DriverPrototype(direct3D9, qvx::kTypeDriverScreen)->GetDepth();
  depth = depth < 0 ? 0 : depth > 32 ? 32 : depth;
  return static_cast<std::uint16_t>((request & 0xFFF0) | lib::kModeByDepth[depth]);
}

// Destroying a window takes its record (and its children's) out of the
// list, so the first entry is taken each time until none is left.
void DestroyWindows(MediaApp* app) {
  HandleList& list = app->windows;
  while (const std::int32_t first = list.first) {
    if (auto* window = reinterpret_cast<PlayWindow*>(HandleList_Get(&list, first))) {
      DestroyPlayWindow(window);
    } else {
      HandleList_Remove(&list, first);
    }
  }
}

}  // namespace

MediaApp* CreateMediaApp(HINSTANCE instance, HPALETTE palette) {
  MediaApp* app = nullptr;
  if (!qvx::AllocateBlock(1, app)) return nullptr;
  InitialiseFields(app, instance);
  lib::SetMediaAppPaletteObject(app, palette, nullptr);
  if (!lib::RebuildOffscreenSurface(app) || !lib::RegisterMediaApp(app)) {
    FreeMediaApp(app);
    return nullptr;
  }
  return app;
}

std::uint32_t SetMediaAppDisplayMode(MediaApp* app, std::uint32_t mode) {
  if (!app) return 0;
  app->modeWord = RequestedDepthMode(mode);
  if (mode & qvx::kModeDisplayDriver) {
    std::uint32_t request = mode;
    if (!(request & qvx::kModeDirect3D8)) {
      if (lib::LoadDisplayDriver(true)) {
        app->modeWord = DriverModeWord(request, true);
      } else {
        request |= qvx::kModeDirect3D8;
      }
    }
    if ((request & qvx::kModeDirect3D8) && lib::LoadDisplayDriver(false)) {
      app->modeWord = DriverModeWord(request, false);
    }
  }
  lib::RebuildOffscreenSurface(app);
  lib::ForEachPlayWindow(app, [app](PlayWindow* window) { window->mode = app->modeWord; });
  return app->modeWord;
}

void DestroyMediaApp(MediaApp* app) {
  if (!app || (app->appOptions & qvx::kAppBeingDestroyed)) return;
  app->appOptions |= qvx::kAppBeingDestroyed;
  lib::StopMediaAppSounds(app);
  DestroyWindows(app);
  lib::FreeBankTable(app, qvx::kBankImages);  // with its masks and cached surfaces
  lib::FreeBankTable(app, qvx::kBankFonts);
  lib::FreeBankTable(app, qvx::kBankSounds);
  CompactMemory();
  lib::UnregisterMediaApp(app);
  app->appOptions &= static_cast<std::uint16_t>(~qvx::kAppBeingDestroyed);
  FreeMediaApp(app);
}

std::uint32_t GetLibraryVersion() { return qvx::kLibraryVersion; }

namespace qvx::lib {

bool RebuildOffscreenSurface(MediaApp* app) {
  ReleaseOffscreen(app);
  cSurfaceImplementation* surface = new (std::nothrow) cBufferSurface;
  if (!surface) return false;
  surface->SetDepth(SurfaceBitsOfMode(app->modeWord));
  if (surface->depth == 8 && app->palette) surface->SetPalette(app->palette, 0);
  app->offscreen = surface;
  return true;
}

void ReleaseVBlankDevice(MediaApp* app) {
  // Released once, the field cleared first: nothing can reach the device
  // again, whatever its Release does.
  IDirectDraw7* device = app->vblankDevice;
  app->vblankDevice = nullptr;
  if (device) device->Release();
}

}  // namespace qvx::lib
