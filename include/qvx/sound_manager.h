// Sound output: the sound manager a client (the runtime program's main
// window) creates from the library's sound API, and the sounds it plays.
// The program calls both through exported members and tables, so slot
// orders and the i686 layouts are a contract.
//
// A periodic system timer refills playing sounds from another thread; the
// members that start, stop or move sounds keep its ticks away while they do.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/containers.h"
#include "qvx/shared_bodies.h"

class CFilterMgr;
class CInputFile;
class CSound;
class CSoundAPI;
class CSoundFilter;
class CSoundManager;

namespace qvx {

// CSoundManager::CreateSound and CSound::Open modes: bit 0 streams even a
// short sound; bit 1 keeps it playing while another application has the
// focus.
inline constexpr std::uint32_t kSoundStreamAlways = 0x1;
inline constexpr std::uint32_t kSoundGlobalFocus = 0x2;

// CSound::Open and CSound::SetFormat results.
inline constexpr std::uint32_t kSoundNoFilter = 2;
inline constexpr std::uint32_t kSoundNotPcm = 2;

}  // namespace qvx

// A new manager from the sound API for `window` (null: a hidden window of
// the API's own); null when there is no sound API.
QVXS2_API CSoundManager* NewSoundManager(HWND window);

QVXS2_API QVX_THISCALL CSoundManager* CSoundManager_Construct(CSoundManager* self, CSoundAPI* api, HWND window);
QVXS2_API QVX_THISCALL void CSoundManager_Destruct(CSoundManager* self);

class CSoundManager {
 public:
  CSoundManager(const CSoundManager&) = delete;
  CSoundManager& operator=(const CSoundManager&) = delete;

  virtual void* DeletingDestructor(std::uint32_t flags);
  // Joins the API's managers: the registered flag.
  virtual qvx::Bool32 Register(HWND window) QVX_SYMBOL("CSoundManager_Register");
  // Stops every sound, leaves the API and releases the sounds.
  virtual void Close() QVX_SYMBOL("CSoundManager_Close");
  virtual void ReleaseObject() QVX_SYMBOL(QVX_BODY_RELEASE_OBJECT);
  virtual CSound* NewSound() = 0;
  virtual void RemoveSound(CSound* sound) QVX_SYMBOL("CSoundManager_RemoveSound");

  // A new sound opened on the stream (released with the sound when owned),
  // in the list; null when no filter decodes it.
  CSound* CreateSound(CInputFile* stream, qvx::Bool32 owned, std::uint32_t mode)
      QVX_SYMBOL("CSoundManager_CreateSound");
  // Stops the sounds that play or are paused (every sound, releasing its
  // buffer, with `release`; the timer then stops when nothing plays).
  void StopAll(qvx::Bool32 release) QVX_SYMBOL("CSoundManager_StopAll");
  void PauseAll() QVX_SYMBOL("CSoundManager_PauseAll");
  void ResumeAll() QVX_SYMBOL("CSoundManager_ResumeAll");
  void PlayAll() QVX_SYMBOL("CSoundManager_PlayAll");
  qvx::Bool32 IsAnyPlaying() QVX_SYMBOL("CSoundManager_IsAnyPlaying");
  void UpdateAll() QVX_SYMBOL("CSoundManager_UpdateAll");
  void StopTimerIfSilent() QVX_SYMBOL("CSoundManager_StopTimerIfSilent");
  CFilterMgr* GetFilterMgr() QVX_SYMBOL("CSoundManager_GetFilterMgr");
  // Walk the sounds: the first handle, then each handle's sound.
  std::int32_t GetFirstSound() QVX_SYMBOL("CSoundManager_GetFirstSound");
  CSound* GetSound(std::int32_t handle) QVX_SYMBOL("CSoundManager_GetSound");
  std::int32_t GetSoundCount() QVX_SYMBOL("CSoundManager_GetSoundCount");
  qvx::Bool32 HasSounds() QVX_SYMBOL("CSoundManager_HasSounds");

  CSoundAPI* api;
  qvx::Bool32 registered;  // 1 while in the API's list of managers
  std::uint32_t unused;
  HandleList* sounds;      // in creation order

 protected:
  CSoundManager(CSoundAPI* api, HWND window);
  ~CSoundManager();

 private:
  friend CSoundManager* CSoundManager_Construct(CSoundManager*, CSoundAPI*, HWND);
  friend void CSoundManager_Destruct(CSoundManager*);
  void Initialize(CSoundAPI* api);
};
QVX_ASSERT_SIZE_I686(CSoundManager, 20);

QVXS2_API QVX_THISCALL CSound* CSound_Construct(CSound* self, CSoundManager* manager);
QVXS2_API QVX_THISCALL void CSound_Destruct(CSound* self);

class CSound {
 public:
  CSound(const CSound&) = delete;
  CSound& operator=(const CSound&) = delete;

  // 1 when playing started.
  virtual qvx::Bool32 Play() = 0;
  virtual qvx::Bool32 Pause() = 0;
  virtual qvx::Bool32 Resume() = 0;
  // `holdTimer` keeps the refill timer away meanwhile (and lets it stop
  // when nothing plays any more).
  virtual void Stop(qvx::Bool32 releaseBuffer, qvx::Bool32 holdTimer) = 0;
  virtual qvx::Bool32 IsPlaying() = 0;
  // Volume 0..1000, pan -1000..1000, frequency 0 (the sound's own) or
  // samples per second: 1, 0 when the device refuses.
  virtual qvx::Bool32 SetVolume(std::int32_t volume) = 0;
  virtual qvx::Bool32 SetPan(std::int32_t pan) = 0;
  virtual qvx::Bool32 SetFrequency(std::int32_t frequency) = 0;
  virtual void SetPositionBytes(std::uint32_t position, qvx::Bool32 holdTimer) = 0;
  virtual void* DeletingDestructor(std::uint32_t flags);
  // 0, qvx::kSoundNoFilter, or the format's error.
  virtual std::uint32_t Open(CInputFile* stream, qvx::Bool32 owned, std::uint32_t mode) QVX_SYMBOL("CSound_Open");
  // 0, or qvx::kSoundNotPcm.
  virtual std::uint32_t SetFormat(const WAVEFORMATEX* format, std::uint32_t dataLength, std::uint32_t mode)
      QVX_SYMBOL("CSound_SetFormat");
  virtual qvx::Bool32 FillBuffer() = 0;
  // The timer's refill.
  virtual void Update() = 0;
  virtual std::uint32_t GetPositionBytes() = 0;

  // Leaves the manager, releases an owned stream and the source, deletes
  // the sound.
  void Release() QVX_SYMBOL("CSound_Release");
  std::uint32_t GetDurationMs() QVX_SYMBOL("CSound_GetDurationMs");
  std::uint32_t GetPositionMs() QVX_SYMBOL("CSound_GetPositionMs");
  void SetPositionMs(std::uint32_t milliseconds) QVX_SYMBOL("CSound_SetPositionMs");
  std::int32_t GetFrequency() QVX_SYMBOL("CSound_GetFrequency");
  std::int32_t GetPan() QVX_SYMBOL("CSound_GetPan");
  // No ordinal of its own: on i686 the body behind 544 and 607 reads the
  // same word (+60).
  qvx::Bool32 IsPaused() { return paused; }
  // `count` plays (0: endless) when `loop`; a sound held whole that loops
  // endlessly gives up its buffer to stream from then on.
  void SetLoop(qvx::Bool32 loop, std::int32_t count) QVX_SYMBOL("CSound_SetLoop");
  std::int32_t GetLoopsLeft() QVX_SYMBOL("CSound_GetLoopsLeft");
  qvx::Bool32 IsLooping() QVX_SYMBOL("CSound_IsLooping");
  qvx::Bool32 HasEnded() QVX_SYMBOL("CSound_HasEnded");
  // Copies the output format into a 20-byte record.
  void GetFormat(void* format) QVX_SYMBOL("CSound_GetFormat");

  CSoundManager* manager;
  CSoundFilter* source;         // null before Open
  std::uint32_t position;       // byte position in the decoded data
  std::uint32_t startPosition;  // where the next Play starts
  CInputFile* stream;
  qvx::Bool32 owned;            // the sound releases the stream
  std::int32_t volume;          // 0..1000
  std::int32_t pan;             // -1000..1000
  std::int32_t frequency;       // 0: the source's rate
  std::uint8_t loopSetting;
  std::uint8_t loopFlag;        // the current play still loops
  std::int32_t loopCount;       // plays requested, 0 endless
  std::int32_t loopsLeft;       // plays left in the current play, 0 endless
  std::uint32_t reserved;
  qvx::Bool32 playing;
  qvx::Bool32 paused;
  qvx::Bool32 whole;            // all decoded data in one buffer
  std::uint32_t bufferSize;
  qvx::Bool32 ended;
  qvx::Bool32 globalFocus;

 protected:
  explicit CSound(CSoundManager* manager);
  ~CSound();

 private:
  friend CSound* CSound_Construct(CSound*, CSoundManager*);
  friend void CSound_Destruct(CSound*);
  void Initialize(CSoundManager* owner);
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
QVX_ASSERT_OFFSET_I686(CSound, manager, 4);
QVX_ASSERT_OFFSET_I686(CSound, frequency, 36);
// The two loop flags share one word, which puts the paused flag at +60:
// the body behind ordinals 544 and 607 reads it there, for sounds and for
// the image filter base's palette alike.
QVX_ASSERT_OFFSET_I686(CSound, loopSetting, 40);
QVX_ASSERT_OFFSET_I686(CSound, loopFlag, 41);
QVX_ASSERT_OFFSET_I686(CSound, loopCount, 44);
QVX_ASSERT_OFFSET_I686(CSound, playing, 56);
QVX_ASSERT_OFFSET_I686(CSound, paused, 60);
QVX_ASSERT_OFFSET_I686(CSound, globalFocus, 76);
QVX_ASSERT_SIZE_I686(CSound, 80);
#pragma GCC diagnostic pop
