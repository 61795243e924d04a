// CSoundManager: one client's list of sounds, its place among the API's
// managers, and the operations on all of its sounds.
#include "qvx/sound_manager.h"

#include <cstring>
#include <new>

#include "qvx/memory.h"
#include "sound/sound_api.h"

namespace lib = qvx::lib;

QVX_EXPORT_VTABLE(CSoundManager_vtable, 13CSoundManager);
QVX_DECLARE_TABLE_HEAD(managerTableHead, 13CSoundManager);

namespace {

constexpr std::int32_t kSoundListStep = 32;

// A null result is fine for SoundSection, which then takes only the lock.
lib::SoundTimer* TimerOf(CSoundAPI* api) { return api ? &api->timer : nullptr; }

// Visits each sound of a list; the visit must not add or remove sounds.
template <typename Visit>
void ForEachSound(HandleList* list, Visit visit) {
  // The list is null when its allocation failed in Initialize. Handle 0 ends the walk, the
  // capacity test stops a link that points outside the items, and entries without data are
  // skipped.
  if (!list) return;
  for (std::int32_t handle = list->first; handle > 0 && handle < list->capacity; handle = list->items[handle].next) {
    if (auto* sound = reinterpret_cast<CSound*>(list->items[handle].data)) visit(*sound);
  }
}

}  // namespace

CSoundManager* NewSoundManager(HWND window) {
  CSoundAPI* api = lib::CurrentSoundApi();
  return api ? api->NewSoundManager(window) : nullptr;
}

CSoundManager* CSoundManager_Construct(CSoundManager* self, CSoundAPI* api, HWND) {
  qvx::SetTableFromHead(self, managerTableHead);
  self->Initialize(api);
  return self;
}

void CSoundManager_Destruct(CSoundManager* self) { self->~CSoundManager(); }

CSoundManager::CSoundManager(CSoundAPI* owner, HWND) { Initialize(owner); }

// Shared by both ways of construction. The manager counts in managerCount from here until its
// destructor, whether or not it is ever registered. If the list cannot be allocated, sounds stays
// null and CreateSound returns null.
void CSoundManager::Initialize(CSoundAPI* owner) {
  api = owner;
  registered = 0;
  unused = 0;
  sounds = nullptr;
  if (qvx::AllocateBlock(1, sounds)) {
    HandleList_Init(sounds);
    HandleList_SetGrowStep(sounds, kSoundListStep);
  }
  if (api) {
    lib::SoundLock lock;
    ++api->managerCount;
  }
}

CSoundManager::~CSoundManager() {
  // Close comes first because it still needs the API's manager list and this manager's own sounds,
  // which are given up below.
  if (registered) CSoundManager::Close();
  if (api) {
    lib::SoundLock lock;
    --api->managerCount;
  }
  if (sounds) {
    HandleList_Free(sounds);
    qvx::FreeBlock(sounds);
  }
}

void* CSoundManager::DeletingDestructor(std::uint32_t flags) {
  this->~CSoundManager();
  if (flags & 1) {
    // FreeMemory wants the address of a pointer, hence the copy.
    void* self = this;
    FreeMemory(&self);
  }
  return this;
}

qvx::Bool32 CSoundManager::Register(HWND) {
  lib::SoundLock lock;
  // A second call appends nothing, so the API lists this manager at most once and the single
  // removal in Close is enough. A failed append leaves registered at 0, and Close then does
  // nothing.
  if (!registered && api && HandleList_Append(&api->managers, reinterpret_cast<qvx::Word>(this))) registered = 1;
  return registered;
}

// The order matters: the sounds are stopped, the manager leaves the API's list so that a walk over
// the managers no longer reaches it, and only then is its own list emptied.
void CSoundManager::Close() {
  if (!registered) return;
  StopAll(1);
  {
    lib::SoundSection section(TimerOf(api));
    if (const std::int32_t handle = HandleList_Find(&api->managers, reinterpret_cast<qvx::Word>(this))) {
      HandleList_Remove(&api->managers, handle);
    }
  }
  // Each pass looks at the tail afresh, because releasing a sound may already take it off the list
  // through RemoveSound.
  while (sounds && sounds->last) {
    const std::int32_t last = sounds->last;
    if (auto* sound = reinterpret_cast<CSound*>(HandleList_Get(sounds, last))) sound->Release();
    // Removes the entry only if it is still the tail, so the loop advances in either case: with
    // handles 1, 2 and 3, a release that unlisted 3 itself leaves 2 as the tail, and 2 must not be
    // dropped unreleased.
    if (sounds->last == last) HandleList_Remove(sounds, last);
  }
  registered = 0;
}

void CSoundManager::RemoveSound(CSound* sound) {
  if (!sounds) return;
  lib::SoundSection section(TimerOf(api));
  // Find gives 0 for a sound that is not listed, so a repeated removal does no harm.
  if (const std::int32_t handle = HandleList_Find(sounds, reinterpret_cast<qvx::Word>(sound))) {
    HandleList_Remove(sounds, handle);
  }
}

// A null result leaves the stream with the caller, who has to release it as PlaySample does. The
// sound is opened before the section is entered, so ticks are kept away only for the append.
CSound* CSoundManager::CreateSound(CInputFile* stream, qvx::Bool32 owned, std::uint32_t mode) {
  CSound* sound = NewSound();
  if (!sound) return nullptr;
  if (sound->Open(stream, owned, mode) != 0) {
    sound->DeletingDestructor(1);
    return nullptr;
  }
  bool listed = false;
  {
    lib::SoundSection section(TimerOf(api));
    listed = sounds && HandleList_Append(sounds, reinterpret_cast<qvx::Word>(sound)) != 0;
  }
  if (!listed) {
    sound->owned = 0;  // the caller still holds the stream
    sound->Release();
    return nullptr;
  }
  return sound;
}

// With release set, idle sounds are stopped too, since they may still hold something to give up;
// without it only playing or paused ones are touched, and the timer keeps running.
void CSoundManager::StopAll(qvx::Bool32 release) {
  ForEachSound(sounds, [release](CSound& sound) {
    if (release || sound.IsPlaying() || sound.IsPaused()) sound.Stop(release, 1);
  });
  if (release) StopTimerIfSilent();
}

void CSoundManager::PauseAll() {
  ForEachSound(sounds, [](CSound& sound) {
    if (sound.IsPlaying() && !sound.IsPaused()) sound.Pause();
  });
}

void CSoundManager::ResumeAll() {
  ForEachSound(sounds, [](CSound& sound) {
    if (sound.IsPaused()) sound.Resume();
  });
}

void CSoundManager::PlayAll() {
  ForEachSound(sounds, [](CSound& sound) {
    if (!sound.IsPlaying()) sound.Play();
  });
}

qvx::Bool32 CSoundManager::IsAnyPlaying() {
  // StopTimerIfSilent calls this with the lock already taken, which works because the lock is
  // re-entrant on one thread.
  lib::SoundLock lock;
  qvx::Bool32 any = 0;
  ForEachSound(sounds, [&any](CSound& sound) {
    // The walk cannot be left early, so the test of any merely spares the remaining sounds the
    // queries.
    if (!any && (sound.IsPlaying() || sound.IsPaused())) any = 1;
  });
  return any;
}

void CSoundManager::UpdateAll() {
  lib::SoundLock lock;
  ForEachSound(sounds, [](CSound& sound) { sound.Update(); });
}

void CSoundManager::StopTimerIfSilent() {
  if (!api || !api->timer.Running()) return;
  // The answer is carried out of the locked block because Stop may wait for a running tick, and
  // that tick may itself be waiting for the lock; stopping inside would deadlock.
  bool silent = false;
  {
    lib::SoundLock lock;
    // This manager is asked directly since it may not be registered, in which case the API's list
    // does not include it.
    silent = !IsAnyPlaying();
    lib::ForEachManager(*api, [&silent](CSoundManager& manager) {
      if (silent && manager.IsAnyPlaying()) silent = false;
    });
  }
  // Outside the lock: stopping the timer holds it.
  if (silent) api->timer.Stop();
}

CFilterMgr* CSoundManager::GetFilterMgr() { return api ? api->filterManager : nullptr; }

std::int32_t CSoundManager::GetFirstSound() { return sounds ? sounds->first : 0; }

CSound* CSoundManager::GetSound(std::int32_t handle) {
  return sounds ? reinterpret_cast<CSound*>(HandleList_Get(sounds, handle)) : nullptr;
}

// Walks the whole list on each call; HasSounds answers the plain question of emptiness from the
// first handle alone.
std::int32_t CSoundManager::GetSoundCount() {
  std::int32_t count = 0;
  ForEachSound(sounds, [&count](CSound&) { ++count; });
  return count;
}

qvx::Bool32 CSoundManager::HasSounds() { return sounds && sounds->first != 0; }
