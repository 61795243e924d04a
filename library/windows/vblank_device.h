// The DirectDraw object a play window waits for the vertical blank with.
// Product code makes it with DirectDrawCreate; tests put a factory of their
// own in place for a while.
#pragma once

#include <windows.h>
#include <ddraw.h>

#include <cstdint>

struct MediaApp;
struct PlayWindow;

namespace qvx::lib {

// The interface the device is asked for. It has GetScanLine and
// WaitForVerticalBlank (and Release) in the slots of IDirectDraw7, which is
// how the device is held.
inline constexpr GUID kVBlankInterface = {0x9C59509A, 0x39BD, 0x11D1, {0x8C, 0x4A, 0x00, 0xC0, 0x4F, 0xD9, 0x30, 0xC5}};

using DirectDrawFactory = HRESULT(WINAPI*)(GUID* device, IDirectDraw** object, IUnknown* outer);

// DirectDrawCreate.
extern const DirectDrawFactory kSystemDirectDrawFactory;

// Puts another factory in force until it goes out of scope.
class ScopedDirectDrawFactory {
 public:
  explicit ScopedDirectDrawFactory(DirectDrawFactory factory);
  ~ScopedDirectDrawFactory();
  ScopedDirectDrawFactory(const ScopedDirectDrawFactory&) = delete;
  ScopedDirectDrawFactory& operator=(const ScopedDirectDrawFactory&) = delete;

 private:
  DirectDrawFactory previous_;
};

// Makes the application's device for vertical-blank waits when it has
// none; whether it has one.
bool OpenVBlankWaiter(MediaApp* app);

// Paces an update to the vertical blank with the application's device:
// never sooner than 5 ms after the last update, then polling the scan line
// (1 ms sleeps, at most 40) until the beam reaches the window's bottom or
// wraps; a device that cannot tell the line blocks until the blank begins.
// An update 20 ms or more after the last one does not wait for the beam.
void PaceToVerticalBlank(PlayWindow* window);

}  // namespace qvx::lib
