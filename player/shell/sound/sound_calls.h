// The library's sound and filter services as the program's sound player
// and start-up reach them: the filter managers, the main window's sound
// manager, playing and stopping sounds and the channel count. They call
// the library's exports (see LibrarySoundCalls); tests put their own in
// place to record what the program asks, since there is no sound device
// to hear it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"

class CImageFilterMgr;
class CSoundFilterMgr;
class CSoundManager;
class MediaApp;

namespace qvx::player {

// The filters' user value: the runtime program's.
inline constexpr Word kProgramFilterUser = 3;

class SoundLibraryCalls {
 public:
  virtual ~SoundLibraryCalls() = default;

  // NewImageFilterMgr, CImageFilterMgr::InitializeW ("*.ift" of the folder).
  virtual CImageFilterMgr* NewImageFilterManager() = 0;
  virtual void LoadImageFilters(CImageFilterMgr* manager, const wchar_t* folder, Word user) = 0;
  // NewSoundFilterMgr, CSoundFilterMgr::InitializeW ("*.sft").
  virtual CSoundFilterMgr* NewSoundFilterManager() = 0;
  virtual void LoadSoundFilters(CSoundFilterMgr* manager, const wchar_t* folder, Word user) = 0;
  // Unloads the manager's filters and deletes it.
  virtual void FreeImageFilterManager(CImageFilterMgr* manager) = 0;
  virtual void FreeSoundFilterManager(CSoundFilterMgr* manager) = 0;

  // NewSoundManager for the window, null when there is no sound API; the
  // manager's Register (with no window) and its release.
  virtual CSoundManager* NewSoundManager(HWND window) = 0;
  virtual void RegisterSoundManager(CSoundManager* manager) = 0;
  virtual void ReleaseSoundManager(CSoundManager* manager) = 0;
  // CSoundManager::StopAll.
  virtual void StopAll(CSoundManager* manager, Bool32 release) = 0;

  // The sound bank's PlaySoundW, StopSound and SetChannelCount.
  virtual std::int32_t PlaySoundW(CSoundManager* manager, MediaApp* app, Word sound, HWND window,
                                  std::uint32_t flags, std::int32_t loops, std::int32_t channel) = 0;
  virtual std::int32_t StopSound(MediaApp* app, std::uint32_t kind, Word sound) = 0;
  virtual std::int32_t SetChannelCount(MediaApp* app, std::int32_t count) = 0;
};

// The calls in force: the library's unless a ScopedSoundCalls says otherwise.
SoundLibraryCalls& SoundCalls();

// The library's own exports.
SoundLibraryCalls& LibrarySoundCalls();

// Puts other calls in force until it goes out of scope.
class ScopedSoundCalls {
 public:
  explicit ScopedSoundCalls(SoundLibraryCalls& calls);
  ~ScopedSoundCalls();
  ScopedSoundCalls(const ScopedSoundCalls&) = delete;
  ScopedSoundCalls& operator=(const ScopedSoundCalls&) = delete;

 private:
  SoundLibraryCalls* previous_;
};

}  // namespace qvx::player
