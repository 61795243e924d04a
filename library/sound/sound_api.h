// The library's one sound API: the output device, the refill timer and the
// list of sound managers, created by the first initialised sound filter
// manager and released with the last one. CDSSoundAPI is the DirectSound
// implementation and the only one the library creates.
#pragma once

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/containers.h"
#include "sound/sound_lock.h"

class CFilterMgr;
class CSoundFilterMgr;
class CSoundManager;

class CSoundAPI {
 public:
  CSoundAPI(const CSoundAPI&) = delete;
  CSoundAPI& operator=(const CSoundAPI&) = delete;

  virtual void* DeletingDestructor(std::uint32_t flags);
  virtual CSoundManager* NewSoundManager(HWND window) = 0;
  // Every manager stops and releases its sounds.
  virtual void StopAll();
  // The format sounds are delivered in, for a source format.
  virtual void GetOutputFormat(const WAVEFORMATEX* source, WAVEFORMATEX* out) = 0;
  virtual void Release() = 0;
  // The timer's work: every manager refills its sounds.
  virtual void Update();

  // Starts the refill timer (a sound began to stream); false when it
  // cannot run.
  bool StartTimer();

  HandleList managers;       // the registered CSoundManagers
  qvx::lib::SoundTimer timer;
  std::int32_t managerCount; // constructed managers
  CFilterMgr* filterManager; // the filters sounds are decoded with

 protected:
  explicit CSoundAPI(CFilterMgr* decoders);
  ~CSoundAPI();
};

class CDSSoundAPI final : public CSoundAPI {
 public:
  explicit CDSSoundAPI(CFilterMgr* decoders);
  ~CDSSoundAPI();

  void* DeletingDestructor(std::uint32_t flags) override;
  CSoundManager* NewSoundManager(HWND window) override;
  void StopAll() override;
  void GetOutputFormat(const WAVEFORMATEX* source, WAVEFORMATEX* out) override;
  void Release() override;

  // Under the sound lock: the device (made with its cooperative level for
  // `window` when there is none) and, when one is made, the manager's
  // primary buffer. Whether a device exists.
  bool EnsureDevice(IDirectSoundBuffer** primary, HWND window);
  // Creates the device when there is none; whether one exists.
  bool CreateDevice(HWND window);
  // A primary buffer with 3-D control and sticky focus, or with less; null
  // when the device makes none.
  IDirectSoundBuffer* CreatePrimaryBuffer();
  void ReleaseDevice();
  // Registers the hidden window's class once; gives the API a window: the
  // one given, else a hidden one of its own.
  void AdoptWindow(HWND given);
  void DropWindow();

  // Volume 0..1000 as hundredths of a decibel: -10000 (silence) .. 0.
  static std::int32_t VolumeToAttenuation(std::int32_t volume);

  std::int32_t availabilityCount;
  std::int32_t deviceUsers;
  IDirectSound* device;
  const char* className;
  qvx::Bool32 classRegistered;
  HWND window;              // the device's cooperative-level window
  qvx::Bool32 ownWindow;    // the API created it
};

namespace qvx::lib {

// The sound API, null when no sound filter manager is initialised.
CSoundAPI* CurrentSoundApi();

// A sound filter manager joins the sound API (creating it when it is the
// first) or leaves it (releasing it when it was the last). Joining twice
// or leaving without having joined does nothing.
void JoinSoundApi(CSoundFilterMgr* manager);
void LeaveSoundApi(CSoundFilterMgr* manager);

// "CreateFilter" of the built-in descriptor: a DirectSound API decoding
// with the filter manager passed as the user value.
void* WINAPI CreateDirectSoundApi(qvx::Word filterManager);

// Visits each registered manager of the API (the list must not change).
template <typename Visit>
void ForEachManager(CSoundAPI& api, Visit visit) {
  const HandleList& list = api.managers;
  for (std::int32_t handle = list.first; handle > 0 && handle < list.capacity; handle = list.items[handle].next) {
    if (auto* manager = reinterpret_cast<CSoundManager*>(list.items[handle].data)) visit(*manager);
  }
}

}  // namespace qvx::lib
