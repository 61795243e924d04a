/*
 * Answers the library's DirectDraw factory call with counted fakes: Create hands out the First
 * interface, its QueryInterface hands out the Device, and both record what they are asked in the
 * FakeDirectDraw that owns them. The factory call carries no context, so Create finds its owner
 * through g_current, which leaves room for one live FakeDirectDraw at a time. The reference counts
 * decide no lifetime; they are there to be compared with zero once the library has let go.
 */
#include "support/fake_direct_draw.h"

namespace qvx::test {

namespace {

FakeDirectDraw* g_current = nullptr;

}  // namespace

// What the vertical-blank waits do not use answers E_NOTIMPL.
#define QVX_FAKE_UNUSED(name, ...) \
  HRESULT STDMETHODCALLTYPE name(__VA_ARGS__) override { return E_NOTIMPL; }

class FakeDirectDraw::Device final : public IDirectDraw7 {
 public:
  explicit Device(FakeDirectDraw& owner) : owner_(owner) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++owner_.deviceReferences; }
  // Zero frees nothing, since the owner deletes the object. A count below zero means one release
  // too many.
  ULONG STDMETHODCALLTYPE Release() override { return --owner_.deviceReferences; }
  HRESULT STDMETHODCALLTYPE GetScanLine(LPDWORD line) override {
    ++owner_.scanLineReads;
    // The script must hold at least one answer, because front() on an empty deque is undefined. A
    // script of A, B answers A, B, B and so on, as the last entry is never popped.
    const ScanLineAnswer answer = owner_.scanLines.front();
    if (owner_.scanLines.size() > 1) owner_.scanLines.pop_front();
    *line = answer.line;
    return answer.result;
  }
  HRESULT STDMETHODCALLTYPE WaitForVerticalBlank(DWORD flags, HANDLE) override {
    // Returns at once and leaves the script alone, so only GetScanLine reads move it on.
    ++owner_.waits;
    owner_.lastWaitFlags = flags;
    return DD_OK;
  }
  QVX_FAKE_UNUSED(Compact)
  QVX_FAKE_UNUSED(CreateClipper, DWORD, LPDIRECTDRAWCLIPPER*, IUnknown*)
  QVX_FAKE_UNUSED(CreatePalette, DWORD, LPPALETTEENTRY, LPDIRECTDRAWPALETTE*, IUnknown*)
  QVX_FAKE_UNUSED(CreateSurface, LPDDSURFACEDESC2, LPDIRECTDRAWSURFACE7*, IUnknown*)
  QVX_FAKE_UNUSED(DuplicateSurface, LPDIRECTDRAWSURFACE7, LPDIRECTDRAWSURFACE7*)
  QVX_FAKE_UNUSED(EnumDisplayModes, DWORD, LPDDSURFACEDESC2, LPVOID, LPDDENUMMODESCALLBACK2)
  QVX_FAKE_UNUSED(EnumSurfaces, DWORD, LPDDSURFACEDESC2, LPVOID, LPDDENUMSURFACESCALLBACK7)
  QVX_FAKE_UNUSED(FlipToGDISurface)
  QVX_FAKE_UNUSED(GetCaps, LPDDCAPS, LPDDCAPS)
  QVX_FAKE_UNUSED(GetDisplayMode, LPDDSURFACEDESC2)
  QVX_FAKE_UNUSED(GetFourCCCodes, LPDWORD, LPDWORD)
  QVX_FAKE_UNUSED(GetGDISurface, LPDIRECTDRAWSURFACE7*)
  QVX_FAKE_UNUSED(GetMonitorFrequency, LPDWORD)
  QVX_FAKE_UNUSED(GetVerticalBlankStatus, WINBOOL*)
  QVX_FAKE_UNUSED(Initialize, GUID*)
  QVX_FAKE_UNUSED(RestoreDisplayMode)
  QVX_FAKE_UNUSED(SetCooperativeLevel, HWND, DWORD)
  QVX_FAKE_UNUSED(SetDisplayMode, DWORD, DWORD, DWORD, DWORD, DWORD)
  QVX_FAKE_UNUSED(GetAvailableVidMem, LPDDSCAPS2, LPDWORD, LPDWORD)
  QVX_FAKE_UNUSED(GetSurfaceFromDC, HDC, LPDIRECTDRAWSURFACE7*)
  QVX_FAKE_UNUSED(RestoreAllSurfaces)
  QVX_FAKE_UNUSED(TestCooperativeLevel)
  QVX_FAKE_UNUSED(GetDeviceIdentifier, LPDDDEVICEIDENTIFIER2, DWORD)
  QVX_FAKE_UNUSED(StartModeTest, LPSIZE, DWORD, DWORD)
  QVX_FAKE_UNUSED(EvaluateMode, DWORD, DWORD*)

 private:
  FakeDirectDraw& owner_;
};

class FakeDirectDraw::First final : public IDirectDraw {
 public:
  explicit First(FakeDirectDraw& owner) : owner_(owner) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    // Recorded before the check, so a refused interface id can be seen too.
    owner_.askedInterface = id;
    if (!IsEqualGUID(id, lib::kVBlankInterface)) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    // The caller gets its own reference, as COM requires of QueryInterface, and has to release the
    // device apart from the first interface.
    owner_.device_->AddRef();
    *out = owner_.device_;
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++owner_.firstReferences; }
  ULONG STDMETHODCALLTYPE Release() override { return --owner_.firstReferences; }
  HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND window, DWORD flags) override {
    // The field starts at -1, so a null window passed here can be told from no call at all.
    owner_.cooperativeWindow = window;
    owner_.cooperativeFlags = flags;
    return DD_OK;
  }
  QVX_FAKE_UNUSED(Compact)
  QVX_FAKE_UNUSED(CreateClipper, DWORD, LPDIRECTDRAWCLIPPER*, IUnknown*)
  QVX_FAKE_UNUSED(CreatePalette, DWORD, LPPALETTEENTRY, LPDIRECTDRAWPALETTE*, IUnknown*)
  QVX_FAKE_UNUSED(CreateSurface, LPDDSURFACEDESC, LPDIRECTDRAWSURFACE*, IUnknown*)
  QVX_FAKE_UNUSED(DuplicateSurface, LPDIRECTDRAWSURFACE, LPDIRECTDRAWSURFACE*)
  QVX_FAKE_UNUSED(EnumDisplayModes, DWORD, LPDDSURFACEDESC, LPVOID, LPDDENUMMODESCALLBACK)
  QVX_FAKE_UNUSED(EnumSurfaces, DWORD, LPDDSURFACEDESC, LPVOID, LPDDENUMSURFACESCALLBACK)
  QVX_FAKE_UNUSED(FlipToGDISurface)
  QVX_FAKE_UNUSED(GetCaps, LPDDCAPS, LPDDCAPS)
  QVX_FAKE_UNUSED(GetDisplayMode, LPDDSURFACEDESC)
  QVX_FAKE_UNUSED(GetFourCCCodes, LPDWORD, LPDWORD)
  QVX_FAKE_UNUSED(GetGDISurface, LPDIRECTDRAWSURFACE*)
  QVX_FAKE_UNUSED(GetMonitorFrequency, LPDWORD)
  QVX_FAKE_UNUSED(GetScanLine, LPDWORD)
  QVX_FAKE_UNUSED(GetVerticalBlankStatus, WINBOOL*)
  QVX_FAKE_UNUSED(Initialize, GUID*)
  QVX_FAKE_UNUSED(RestoreDisplayMode)
  QVX_FAKE_UNUSED(SetDisplayMode, DWORD, DWORD, DWORD)
  QVX_FAKE_UNUSED(WaitForVerticalBlank, DWORD, HANDLE)

 private:
  FakeDirectDraw& owner_;
};

#undef QVX_FAKE_UNUSED

// The members are initialized in the order the class declares them, so the factory scope comes
// last, when both interfaces exist. Until the body sets g_current, Create fails.
FakeDirectDraw::FakeDirectDraw(bool works)
    : works_(works), first_(new First(*this)), device_(new Device(*this)), scope_(Create) {
  g_current = this;
}

FakeDirectDraw::~FakeDirectDraw() {
  // The factory scope ends only after this body, so g_current is cleared first and Create fails
  // instead of handing out a deleted interface.
  g_current = nullptr;
  delete first_;
  delete device_;
}

HRESULT WINAPI FakeDirectDraw::Create(GUID*, IDirectDraw** object, IUnknown*) {
  *object = nullptr;
  if (!g_current || !g_current->works_) return DDERR_NODIRECTDRAWHW;
  ++g_current->objectsMade;
  // The counts start at 0, so the reference handed to the caller is counted here.
  g_current->first_->AddRef();
  *object = g_current->first_;
  return DD_OK;
}

}  // namespace qvx::test
