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

// The speaker's operations on the library's sounds, channels and main
// output, each one export of the sound bank (named in the comments).
enum class SoundOperation {
  Pause,         // PauseSound (kind, sound; 0: all of the kind)
  Resume,        // ResumeSound
  IsPlaying,     // IsSoundPlaying (sound; 0: bit 0 samples, bit 1 music)
  IsPaused,      // IsSoundPaused, likewise
  SetVolume,     // SetSoundVolume (kind, sound, value)
  SetPan,        // SetSoundPan
  SetFrequency,  // SetSoundFrequency
  SetPosition,   // SetSoundPosition (milliseconds)
  GetVolume,     // GetSoundVolume (kind, sound)
  GetPan,        // GetSoundPan
  GetFrequency,  // GetSoundFrequency
  GetPosition,   // GetSoundPosition
  GetDuration,   // GetSoundDuration
};
enum class ChannelOperation {
  Stop,          // StopChannel (channel)
  Pause,         // PauseChannel
  Resume,        // ResumeChannel
  IsPlaying,     // IsChannelPlaying
  IsPaused,      // IsChannelPaused
  Lock,          // LockChannel (channel, value: 1 lock, 0 unlock)
  SetVolume,     // SetChannelVolume (channel, value)
  SetPan,        // SetChannelPan
  SetFrequency,  // SetChannelFrequency
  SetPosition,   // SetChannelPosition (milliseconds)
  GetVolume,     // GetChannelVolume (channel)
  GetPan,        // GetChannelPan
  GetFrequency,  // GetChannelFrequency
  GetPosition,   // GetChannelPosition
  GetDuration,   // GetChannelDuration
};
enum class MainOperation {
  SetVolume,  // SetMainVolume (kind, value)
  SetPan,     // SetMainPan
  GetVolume,  // GetMainVolume (kind)
  GetPan,     // GetMainPan
};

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

  // The speaker's: the operations above (a value where the export takes
  // one, else ignored; the kind where it takes one), and FindSoundW.
  virtual std::int32_t Sound(MediaApp* app, SoundOperation operation, std::uint32_t kind, Word sound,
                             std::int32_t value) = 0;
  virtual std::int32_t Channel(MediaApp* app, ChannelOperation operation, std::int32_t channel,
                               std::int32_t value) = 0;
  virtual std::int32_t Main(MediaApp* app, MainOperation operation, std::uint32_t kind, std::int32_t value) = 0;
  virtual std::int32_t FindSound(MediaApp* app, std::uint32_t kind, const wchar_t* name) = 0;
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
