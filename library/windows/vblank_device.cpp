#include "windows/vblank_device.h"

#include <algorithm>

#include "app/media_app.h"
#include "services/clock.h"
#include "windows/play_window.h"
#include "windows/window_surfaces.h"

namespace qvx::lib {

namespace {

DirectDrawFactory g_factory = kSystemDirectDrawFactory;

// Past this many milliseconds since the last update the beam is not waited
// for; updates closer than kShortest are spaced out first.
constexpr DWORD kLate = 20;
constexpr DWORD kShortest = 5;
constexpr std::int32_t kMostPolls = 40;
// The line a blank in progress counts as: past any window's bottom.
constexpr DWORD kBlankLine = 32000;

}  // namespace

const DirectDrawFactory kSystemDirectDrawFactory = DirectDrawCreate;

ScopedDirectDrawFactory::ScopedDirectDrawFactory(DirectDrawFactory factory) : previous_(g_factory) {
  g_factory = factory;
}

ScopedDirectDrawFactory::~ScopedDirectDrawFactory() { g_factory = previous_; }

bool OpenVBlankWaiter(MediaApp* app) {
  if (!app) return false;
  if (app->vblankDevice) return true;
  IDirectDraw* first = nullptr;
  if (FAILED(g_factory(nullptr, &first, nullptr)) || !first) return false;
  first->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
  void* device = nullptr;
  if (SUCCEEDED(first->QueryInterface(kVBlankInterface, &device))) app->vblankDevice = static_cast<IDirectDraw7*>(device);
  first->Release();
  return app->vblankDevice != nullptr;
}

void PaceToVerticalBlank(PlayWindow* window) {
  IDirectDraw7* device = window->app ? window->app->vblankDevice : nullptr;
  if (!device) return;
  const Clock& clock = LibraryClock();
  RECT rect{};
  GetWindowRect(window->window, &rect);
  const DWORD limit = static_cast<DWORD>(std::clamp<LONG>(rect.bottom, 0, GetSystemMetrics(SM_CYSCREEN)));
  const DWORD elapsed = clock.now() - window->lastUpdateTime;
  if (elapsed < kShortest) clock.sleep(kShortest - elapsed);
  if (elapsed >= kLate) return;
  DWORD previous = 0;
  for (std::int32_t polls = 0;;) {
    DWORD line = 0;
    const HRESULT result = device->GetScanLine(&line);
    if (result == DDERR_VERTICALBLANKINPROGRESS) {
      line = kBlankLine;
    } else if (FAILED(result) || line == DWORD(-1) || (polls > 0 && line == previous)) {
      // The beam cannot be followed: block until the blank instead.
      device->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
      return;
    }
    if (line >= limit || line < previous) return;
    clock.sleep(1);
    if (++polls >= kMostPolls) return;
    previous = line;
  }
}

}  // namespace qvx::lib
