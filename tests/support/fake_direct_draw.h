// A DirectDraw object for the play windows' vertical-blank waits: the
// factory hands out a first interface whose QueryInterface gives the
// device, which answers GetScanLine from a script and records its waits.
// Wine's own DirectDraw cannot be made here; this one stands in for it
// while a scope of the library's factory seam is in force.
#pragma once

#include <windows.h>
#include <ddraw.h>

#include <cstdint>
#include <deque>

#include "windows/vblank_device.h"

namespace qvx::test {

struct ScanLineAnswer {
  HRESULT result;
  DWORD line;
};

class FakeDirectDraw {
 public:
  // `works`: the factory succeeds; else it fails as Wine's does here.
  explicit FakeDirectDraw(bool works = true);
  ~FakeDirectDraw();
  FakeDirectDraw(const FakeDirectDraw&) = delete;
  FakeDirectDraw& operator=(const FakeDirectDraw&) = delete;

  // The answers GetScanLine gives, in turn; the last one repeats.
  std::deque<ScanLineAnswer> scanLines{{DD_OK, 0}};
  std::int32_t scanLineReads = 0;
  std::int32_t waits = 0;           // WaitForVerticalBlank calls
  DWORD lastWaitFlags = 0;
  std::int32_t objectsMade = 0;     // factory calls that succeeded
  HWND cooperativeWindow = reinterpret_cast<HWND>(-1);
  DWORD cooperativeFlags = 0;
  GUID askedInterface{};
  // References held on the first interface and on the device.
  LONG firstReferences = 0;
  LONG deviceReferences = 0;

  class First;
  class Device;

 private:
  static HRESULT WINAPI Create(GUID* device, IDirectDraw** object, IUnknown* outer);

  bool works_;
  First* first_;
  Device* device_;
  lib::ScopedDirectDrawFactory scope_;
};

}  // namespace qvx::test
