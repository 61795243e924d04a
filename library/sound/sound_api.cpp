// The sound API: the DirectSound device, its window, the refill timer, and
// the library-wide life of the API between the first initialised sound
// filter manager and the last.
#include "sound/sound_api.h"

#include <cmath>
#include <new>

#include "app/library_entry.h"
#include "filters/filter_descriptor.h"
#include "qvx/memory.h"
#include "qvx/screen.h"
#include "qvx/sound_filters.h"
#include "sound/ds_sound.h"
#include "sound/sound_system.h"

namespace lib = qvx::lib;

namespace {

constexpr char kSoundWindowClass[] = "SoundMgr_SoundClass";
constexpr UINT kSoundWindowClassStyle = CS_OWNDC | CS_DBLCLKS;
// The hidden window sits this far above and left of the virtual screen.
constexpr int kHiddenWindowOffset = 50;
constexpr int kHiddenWindowSize = 10;
constexpr std::int32_t kManagerListStep = 32;

// Primary buffer flags, tried in this order.
constexpr DWORD kPrimaryBufferFlags[] = {
    DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D | DSBCAPS_STICKYFOCUS,
    DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D,
    DSBCAPS_PRIMARYBUFFER,
};

// Library-wide: the API, the list of sound APIs it came from, and the
// sound filter managers that keep it alive (all under the sound lock).
CSoundAPI* g_api = nullptr;
CFilterMgr g_apiList;
// The first to join creates the API and the last to leave releases it. When the manager the API
// decodes with leaves, entry 0 takes its place.
PointerArray g_members{};

// Registering the class, creating the window and unregistering must all name the same module, so
// they all ask here.
HINSTANCE ModuleInstance() {
  HINSTANCE module = lib::LibraryModule();
  return module ? module : GetModuleHandleW(nullptr);
}

POINT HiddenWindowOrigin() {
  RECT screen;
  GetVirtualScreenRect(&screen);
  // With a second monitor to the left, a virtual screen starting at (-1920, 0) puts the window at
  // (-1970, -50), its 10 pixels well clear of the visible area.
  return POINT{screen.left - kHiddenWindowOffset, screen.top - kHiddenWindowOffset};
}

LRESULT CALLBACK HiddenWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      // Never the active window: hand activation on down the z-order.
      if (LOWORD(wParam) != WA_INACTIVE) {
        if (HWND next = GetWindow(window, GW_HWNDNEXT)) SetActiveWindow(next);
        return 0;
      }
      break;
    case WM_DISPLAYCHANGE: {
      // The virtual screen may have grown over the window's old place, so the origin is worked out
      // afresh. Only the position changes; the zero sizes are ignored.
      const POINT origin = HiddenWindowOrigin();
      SetWindowPos(window, nullptr, origin.x, origin.y, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOZORDER);
      break;
    }
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void CALLBACK SoundTimerProc(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  // The user value is the API pointer given by StartTimer, so the timer has to be stopped before
  // the API is destroyed.
  auto* api = reinterpret_cast<CSoundAPI*>(user);
  api->timer.Tick([api] {
    lib::SoundLock lock;
    api->Update();
  });
}

// Callers hold the sound lock, which keeps the index valid until they use it.
std::int32_t MemberIndex(const CSoundFilterMgr* manager) {
  for (std::int32_t i = 0; i < g_members.count; ++i) {
    if (PointerArray_Get(&g_members, i) == reinterpret_cast<qvx::Word>(manager)) return i;
  }
  return -1;
}

}  // namespace

// ---------------------------------------------------------------------------
// CSoundAPI

CSoundAPI::CSoundAPI(CFilterMgr* decoders) : managerCount(0), filterManager(decoders) {
  HandleList_Init(&managers);
  HandleList_SetGrowStep(&managers, kManagerListStep);
}

CSoundAPI::~CSoundAPI() {
  // A CDSSoundAPI has already stopped the timer in its own destructor, so this Stop must bear
  // being called twice.
  timer.Stop();
  HandleList_Free(&managers);
}

void* CSoundAPI::DeletingDestructor(std::uint32_t flags) {
  this->~CSoundAPI();
  if (flags & 1) {
    void* self = this;
    FreeMemory(&self);
  }
  return this;
}

void CSoundAPI::StopAll() {
  lib::SoundSection section(&timer);
  lib::ForEachManager(*this, [](CSoundManager& manager) { manager.StopAll(1); });
}

// Takes no lock of its own; the timer procedure holds the sound lock around it.
void CSoundAPI::Update() {
  lib::ForEachManager(*this, [](CSoundManager& manager) { manager.UpdateAll(); });
}

bool CSoundAPI::StartTimer() {
  lib::SoundLock lock;
  return timer.Start(SoundTimerProc, reinterpret_cast<DWORD_PTR>(this));
}

// ---------------------------------------------------------------------------
// CDSSoundAPI

CDSSoundAPI::CDSSoundAPI(CFilterMgr* decoders)
    : CSoundAPI(decoders),
      availabilityCount(0),
      deviceUsers(0),
      device(nullptr),
      className(kSoundWindowClass),
      classRegistered(0),
      window(nullptr),
      ownWindow(0) {}

CDSSoundAPI::~CDSSoundAPI() {
  // Stopped before the lock is taken: a tick needs the same lock, and waiting here for a running
  // tick while holding it would never finish. The window goes before its class, as Windows does
  // not unregister a class that still has windows.
  timer.Stop();
  lib::SoundLock lock;
  ReleaseDevice();
  DropWindow();
  if (classRegistered) UnregisterClassA(className, ModuleInstance());
}

void* CDSSoundAPI::DeletingDestructor(std::uint32_t flags) {
  this->~CDSSoundAPI();
  if (flags & 1) {
    void* self = this;
    FreeMemory(&self);
  }
  return this;
}

CSoundManager* CDSSoundAPI::NewSoundManager(HWND given) {
  void* memory = nullptr;
  if (!AllocMemory(sizeof(CDSSoundManager), &memory)) return nullptr;
  // Built in a block from AllocMemory, so it has to be given back through FreeMemory and not by
  // delete.
  return new (memory) CDSSoundManager(this, given);
}

void CDSSoundAPI::StopAll() {
  lib::SoundSection section(&timer);
  lib::ForEachManager(*this, [](CSoundManager& manager) {
    manager.StopAll(1);
    // NewSoundManager makes this type for every manager it creates, which the cast relies on. The
    // primary buffers are released before the device that made them, and cleared so that
    // EnsureDevice can make new ones.
    auto& ds = static_cast<CDSSoundManager&>(manager);
    if (ds.primary) ds.primary->Release();
    ds.primary = nullptr;
  });
  ReleaseDevice();
}

void CDSSoundAPI::GetOutputFormat(const WAVEFORMATEX* source, WAVEFORMATEX* out) {
  // DirectSound is given the decoder's own format, so no conversion is asked for. With either
  // pointer null, `out` is left as it was.
  if (source && out) *out = *source;
}

void CDSSoundAPI::Release() { DeletingDestructor(1); }

bool CDSSoundAPI::CreateDevice(HWND cooperativeWindow) {
  lib::SoundLock lock;
  // An existing device is kept, and the window passed then has no effect.
  if (device) return true;
  IDirectSound* made = nullptr;
  if (FAILED(lib::SoundSystem().directSoundCreate(nullptr, &made, nullptr)) || !made) return false;
  // The device is stored only after this succeeds, so a non-null `device` has its cooperative
  // level set.
  if (FAILED(made->SetCooperativeLevel(cooperativeWindow, DSSCL_PRIORITY))) {
    made->Release();
    return false;
  }
  device = made;
  return true;
}

IDirectSoundBuffer* CDSSoundAPI::CreatePrimaryBuffer() {
  lib::SoundLock lock;
  if (!device) return nullptr;
  // Each failure moves on to a set that asks for less: first sticky focus is dropped, then 3D
  // control. Null comes back when even the plain primary buffer is refused.
  for (const DWORD flags : kPrimaryBufferFlags) {
    // The older, shorter description without the 3D algorithm field; dwSize tells DirectSound
    // which of the two it was given.
    DSBUFFERDESC1 description{};
    description.dwSize = sizeof description;
    description.dwFlags = flags;
    IDirectSoundBuffer* primary = nullptr;
    if (SUCCEEDED(device->CreateSoundBuffer(reinterpret_cast<DSBUFFERDESC*>(&description), &primary, nullptr)) &&
        primary) {
      return primary;
    }
  }
  return nullptr;
}

bool CDSSoundAPI::EnsureDevice(IDirectSoundBuffer** primary, HWND cooperativeWindow) {
  lib::SoundLock lock;
  // The primary buffer is made only by the call that creates the device, and only into an empty
  // pointer. The answer concerns the device alone, so true may come with no primary buffer.
  // CreateDevice takes the sound lock again inside this one, so the lock must allow nesting.
  if (!device && CreateDevice(cooperativeWindow) && primary && !*primary) *primary = CreatePrimaryBuffer();
  return device != nullptr;
}

void CDSSoundAPI::ReleaseDevice() {
  lib::SoundLock lock;
  if (device) device->Release();
  device = nullptr;
}

void CDSSoundAPI::AdoptWindow(HWND given) {
  lib::SoundLock lock;
  if (!classRegistered) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = kSoundWindowClassStyle;
    windowClass.lpfnWndProc = HiddenWindowProc;
    windowClass.hInstance = ModuleInstance();
    windowClass.lpszClassName = className;
    // A class already registered under this name, by an earlier API in the process for instance,
    // serves as well as a new one.
    classRegistered = RegisterClassExA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }
  // The first window adopted stays until DropWindow; later ones are ignored.
  if (window) return;
  if (given) {
    window = given;
    // Marks the window as the caller's, so DropWindow forgets it without destroying it.
    ownWindow = 0;
    return;
  }
  const POINT origin = HiddenWindowOrigin();
  window = CreateWindowExA(WS_EX_TOOLWINDOW, className, "", WS_POPUP | WS_VISIBLE, origin.x, origin.y,
                           kHiddenWindowSize, kHiddenWindowSize, nullptr, nullptr, ModuleInstance(), nullptr);
  ownWindow = window != nullptr;
}

void CDSSoundAPI::DropWindow() {
  lib::SoundLock lock;
  // Windows lets only the creating thread destroy a window, so an own window has to be dropped on
  // the thread that adopted it.
  if (ownWindow && window) DestroyWindow(window);
  window = nullptr;
  ownWindow = 0;
}

// Turns a volume of 0 to 1000 into hundredths of a decibel as DirectSound takes them: 1000 gives
// 0, 500 gives -602, 100 gives -2000 and 1 gives -6000. From 0 down it is silence at -10000, so
// the logarithm never sees 0.
std::int32_t CDSSoundAPI::VolumeToAttenuation(std::int32_t volume) {
  constexpr std::int32_t kSilence = -10000;
  constexpr std::int32_t kFullVolume = 1000;
  if (volume <= 0) return kSilence;
  if (volume >= kFullVolume) return 0;
  // log10(v) - 3 rather than log10(v / 1000): exact at the powers of ten.
  return static_cast<std::int32_t>(2000.0 * (std::log10(static_cast<double>(volume)) - 3.0));
}

// ---------------------------------------------------------------------------
// The library-wide sound API

namespace qvx::lib {

CSoundAPI* CurrentSoundApi() {
  // The lock covers just the reading of the pointer; the API itself lasts while some filter
  // manager is joined.
  SoundLock lock;
  return g_api;
}

void* WINAPI CreateDirectSoundApi(qvx::Word filterManager) {
  void* memory = nullptr;
  if (!AllocMemory(sizeof(CDSSoundAPI), &memory)) return nullptr;
  return new (memory) CDSSoundAPI(reinterpret_cast<CFilterMgr*>(filterManager));
}

void JoinSoundApi(CSoundFilterMgr* manager) {
  SoundLock lock;
  // Joining twice counts once, so a single leave undoes it.
  if (!manager || MemberIndex(manager) >= 0) return;
  if (PointerArray_Append(&g_members, reinterpret_cast<qvx::Word>(manager)) < 0) return;
  // Only the first member goes on to build the list and the API; later ones merely keep it alive.
  if (g_members.count != 1) return;
  // The list of sound APIs holds no DLL, only the built-in DirectSound one.
  g_apiList.InitializeW(nullptr, nullptr, 0);
  FilterDescriptor directSound{};
  directSound.create = CreateDirectSoundApi;
  directSound.priority = qvx::kDefaultFilterPriority;
  if (g_apiList.list) InsertFilter(g_apiList, 0, directSound);
  if (const FilterDescriptor* first = FilterAt(g_apiList, 0)) {
    // The first manager is handed over as the one to decode with, which LeaveSoundApi changes when
    // that manager leaves. Without an entry in the list there is no API.
    g_api = static_cast<CSoundAPI*>(first->create(reinterpret_cast<qvx::Word>(manager)));
  }
}

void LeaveSoundApi(CSoundFilterMgr* manager) {
  CSoundAPI* released = nullptr;
  {
    SoundLock lock;
    const std::int32_t index = MemberIndex(manager);
    // A manager that never joined, or has already left, changes nothing.
    if (index < 0) return;
    PointerArray_Erase(&g_members, index, 1);
    if (g_members.count == 0) {
      // Taken out of the global under the lock, so CurrentSoundApi already answers null while the
      // API is being released.
      released = g_api;
      g_api = nullptr;
    } else if (g_api && g_api->filterManager == manager) {
      // Sounds go on decoding with a manager that is still there.
      g_api->filterManager = reinterpret_cast<CFilterMgr*>(PointerArray_Get(&g_members, 0));
    }
  }
  // Outside the lock: releasing the API stops its timer, which holds.
  if (released) released->Release();
  SoundLock lock;
  // Asked again because another manager may have joined while the lock was free; the list and the
  // array are then in use and must stay.
  if (g_members.count == 0) {
    g_apiList.Free();
    PointerArray_Free(&g_members);
  }
}

}  // namespace qvx::lib
