// The DirectSound implementation of the sound manager and of sounds: a
// manager per client window with its primary buffer, and sounds that play
// from one static buffer or stream through a 1.2-second ring that the
// refill timer tops up behind the play cursor.
#pragma once

#include "qvx/sound_manager.h"
#include "sound/sound_api.h"
#include "sound/sound_buffer.h"

class CDSSoundManager final : public CSoundManager {
 public:
  CDSSoundManager(CDSSoundAPI* api, HWND window);
  ~CDSSoundManager();

  void* DeletingDestructor(std::uint32_t flags) override;
  // Checks that a device can be made, makes sure of the device and of a
  // primary buffer, then joins the API; 0 when already registered or when
  // there is no device.
  qvx::Bool32 Register(HWND window) override;
  CSound* NewSound() override;

  // Makes sure of the device before a buffer operation.
  bool EnsureDevice() { return dsApi->EnsureDevice(&primary, window); }

  CDSSoundAPI* dsApi;
  IDirectSoundBuffer* primary;  // null when none
  HWND window;                  // the window given to the device
};

class CDSSound final : public CSound {
 public:
  explicit CDSSound(CDSSoundManager* manager);
  ~CDSSound();

  qvx::Bool32 Play() override;
  qvx::Bool32 Pause() override;
  qvx::Bool32 Resume() override;
  void Stop(qvx::Bool32 releaseBuffer, qvx::Bool32 holdTimer) override;
  qvx::Bool32 IsPlaying() override;
  qvx::Bool32 SetVolume(std::int32_t volume) override;
  qvx::Bool32 SetPan(std::int32_t pan) override;
  qvx::Bool32 SetFrequency(std::int32_t frequency) override;
  void SetPositionBytes(std::uint32_t position, qvx::Bool32 holdTimer) override;
  void* DeletingDestructor(std::uint32_t flags) override;
  std::uint32_t SetFormat(const WAVEFORMATEX* format, std::uint32_t dataLength, std::uint32_t mode) override;
  qvx::Bool32 FillBuffer() override;
  void Update() override;
  std::uint32_t GetPositionBytes() override;

  CDSSoundManager* dsManager;
  std::uint32_t writeCursor;   // next byte of the ring to fill
  std::uint32_t endDistance;   // bytes still to play once the end was read
  qvx::Bool32 endSeen;
  qvx::lib::SoundBuffer buffer;
  std::uint32_t lastPlayCursor;
  std::int32_t playedBytes;    // since the start position, less a data length per loop

 private:
  qvx::lib::SoundTimer* Timer() const;
  std::uint32_t DataLength() const;
  bool CreateBuffer();
  void RaisePrimaryFormat();
  // Decoded data into `bytes` at `out`, looping as the settings ask and
  // silence once the data ends: the bytes of data written.
  std::uint32_t Stream(std::uint8_t* out, std::uint32_t bytes);
  void Silence(std::uint8_t* out, std::uint32_t bytes) const;
  // Counts one play off at the end of the data: whether to play again.
  bool LoopAgain();
  // Bytes the play cursor moved since it was last read, from `play`.
  std::uint32_t Advance(std::uint32_t play) const;
};
