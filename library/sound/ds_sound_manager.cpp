// CDSSoundManager: a client's manager on the DirectSound API, with the
// window its device cooperates with and its primary buffer.
#include <algorithm>
#include <new>

#include "qvx/memory.h"
#include "sound/ds_sound.h"
#include "sound/sound_system.h"

namespace lib = qvx::lib;

CDSSoundManager::CDSSoundManager(CDSSoundAPI* owner, HWND given)
    : CSoundManager(owner, given), dsApi(owner), primary(nullptr), window(nullptr) {
  dsApi->AdoptWindow(given);
}

CDSSoundManager::~CDSSoundManager() {
  const bool wasRegistered = registered != 0;
  // Closing stops sounds, which holds the timer: hold it before the lock.
  lib::SoundSection section(&dsApi->timer);
  if (registered) CSoundManager::Close();
  if (wasRegistered) {
    if (primary) primary->Release();
    primary = nullptr;
    if (--dsApi->deviceUsers <= 0) {
      dsApi->deviceUsers = 0;
      dsApi->ReleaseDevice();
    }
    dsApi->availabilityCount = std::max(0, dsApi->availabilityCount - 1);
  }
  if (dsApi->managerCount == 1) dsApi->DropWindow();
}

void* CDSSoundManager::DeletingDestructor(std::uint32_t flags) {
  this->~CDSSoundManager();
  if (flags & 1) {
    void* self = this;
    FreeMemory(&self);
  }
  return this;
}

qvx::Bool32 CDSSoundManager::Register(HWND given) {
  lib::SoundLock lock;
  if (registered) return 0;
  if (dsApi->availabilityCount == 0) {
    IDirectSound* probe = nullptr;
    if (FAILED(lib::SoundSystem().directSoundCreate(nullptr, &probe, nullptr)) || !probe) return 0;
    probe->Release();
  }
  ++dsApi->availabilityCount;
  window = given ? given : dsApi->window;
  if (!dsApi->CreateDevice(window)) {
    --dsApi->availabilityCount;
    primary = nullptr;
    window = nullptr;
    return 0;
  }
  // Without a primary buffer the manager still plays, in the device's format.
  if (!primary) primary = dsApi->CreatePrimaryBuffer();
  ++dsApi->deviceUsers;
  return CSoundManager::Register(given);
}

CSound* CDSSoundManager::NewSound() {
  void* memory = nullptr;
  if (!AllocMemory(sizeof(CDSSound), &memory)) return nullptr;
  return new (memory) CDSSound(this);
}
