// Test doubles for the sound output: a DirectSound device and buffers whose
// play cursor the test moves, a refill timer the test ticks by hand (or the
// real timer at a period of the test's choice), and an MCI sequencer that
// records commands and posts the end notification when told. Installing a
// FakeSoundSystem puts all of them behind the library's sound seam.
#pragma once

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sound/sound_system.h"

namespace qvx::test {

class FakeSoundBuffer final : public IDirectSoundBuffer {
 public:
  FakeSoundBuffer(DWORD flags, DWORD bytes, const WAVEFORMATEX* format);

  // The test's side. Moves the play cursor of a playing buffer: a looping
  // one wraps, any other stops at its end.
  void Advance(DWORD bytes);
  void Lose() { lost = true; }
  std::vector<std::uint8_t> Contents();

  // Recorded, read by the tests (under `mutex` while a timer may run).
  std::mutex mutex;
  const DWORD flags;
  WAVEFORMATEX format{};
  std::vector<std::uint8_t> data;
  DWORD play = 0;
  DWORD status = 0;  // DSBSTATUS_PLAYING, DSBSTATUS_LOOPING
  bool lost = false;
  bool released = false;
  LONG volume = 0;
  LONG pan = 0;
  DWORD frequency = 0;
  std::uint64_t bytesWritten = 0;  // through Lock and Unlock
  std::vector<std::uint8_t> writes;  // every byte unlocked, in order (when kept)
  bool keepWrites = true;
  std::uint64_t bytesPlayed = 0;   // by Advance
  int lockCalls = 0;
  int positionReads = 0;
  // Bytes the play cursor moves at each position read while playing.
  DWORD autoAdvance = 0;
  // Called inside Lock, outside the mutex (a test blocks a tick there).
  std::function<void()> insideLock;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // IDirectSoundBuffer
  HRESULT STDMETHODCALLTYPE GetCaps(DSBCAPS*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetCurrentPosition(DWORD* play, DWORD* write) override;
  HRESULT STDMETHODCALLTYPE GetFormat(WAVEFORMATEX* out, DWORD size, DWORD* written) override;
  HRESULT STDMETHODCALLTYPE GetVolume(LONG* out) override;
  HRESULT STDMETHODCALLTYPE GetPan(LONG* out) override;
  HRESULT STDMETHODCALLTYPE GetFrequency(DWORD* out) override;
  HRESULT STDMETHODCALLTYPE GetStatus(DWORD* out) override;
  HRESULT STDMETHODCALLTYPE Initialize(IDirectSound*, const DSBUFFERDESC*) override { return DSERR_ALREADYINITIALIZED; }
  HRESULT STDMETHODCALLTYPE Lock(DWORD offset, DWORD bytes, void** part1, DWORD* size1, void** part2, DWORD* size2,
                                 DWORD flags) override;
  HRESULT STDMETHODCALLTYPE Play(DWORD, DWORD, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE SetCurrentPosition(DWORD position) override;
  HRESULT STDMETHODCALLTYPE SetFormat(const WAVEFORMATEX* format) override;
  HRESULT STDMETHODCALLTYPE SetVolume(LONG value) override;
  HRESULT STDMETHODCALLTYPE SetPan(LONG value) override;
  HRESULT STDMETHODCALLTYPE SetFrequency(DWORD value) override;
  HRESULT STDMETHODCALLTYPE Stop() override;
  HRESULT STDMETHODCALLTYPE Unlock(void* part1, DWORD size1, void* part2, DWORD size2) override;
  HRESULT STDMETHODCALLTYPE Restore() override;

 private:
  void AdvanceLocked(DWORD bytes);
  ULONG references_ = 1;
};

class FakeDirectSound final : public IDirectSound {
 public:
  HWND cooperativeWindow = nullptr;
  DWORD cooperativeLevel = 0;
  bool released = false;
  // Buffer flags (exactly) that CreateSoundBuffer refuses.
  std::vector<DWORD> refusedFlags;
  bool refuseSecondary = false;
  std::vector<std::unique_ptr<FakeSoundBuffer>> buffers;  // kept after release
  std::vector<DWORD> descriptionSizes;

  // The secondary buffers made so far, in order.
  std::vector<FakeSoundBuffer*> Secondaries();
  FakeSoundBuffer* LastSecondary();
  FakeSoundBuffer* Primary();

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** out,
                                              IUnknown*) override;
  HRESULT STDMETHODCALLTYPE GetCaps(DSCAPS*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DuplicateSoundBuffer(IDirectSoundBuffer*, IDirectSoundBuffer**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND window, DWORD level) override;
  HRESULT STDMETHODCALLTYPE Compact() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetSpeakerConfig(DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetSpeakerConfig(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Initialize(const GUID*) override { return DSERR_ALREADYINITIALIZED; }

 private:
  std::mutex mutex_;
  ULONG references_ = 1;
};

// One MCI command as the fake sequencer received it.
struct MciCommand {
  bool wide;
  MCIDEVICEID device;
  UINT message;
  DWORD_PTR flags;
  std::wstring deviceType;  // MCI_OPEN
  std::wstring element;     // MCI_OPEN
  HWND callback = nullptr;  // MCI_PLAY
  DWORD from = 0;           // MCI_PLAY
};

struct FakeSequencer {
  MCIERROR openError = 0;
  MCIERROR playError = 0;
  DWORD position = 0;  // what MCI_STATUS answers for the position
  MCIDEVICEID nextDevice = 7;
  std::vector<MciCommand> commands;
  // The window of the last play with notification still to come.
  HWND pendingWindow = nullptr;
  MCIDEVICEID pendingDevice = 0;

  int Count(UINT message) const;
  const MciCommand* Last(UINT message) const;
  // Posts the end of the piece (MCI_NOTIFY_SUCCESSFUL) to the window of
  // the play in progress; false when no play waits for one.
  bool FinishPiece();
};

class FakeSoundSystem {
 public:
  FakeSoundSystem();
  ~FakeSoundSystem();
  FakeSoundSystem(const FakeSoundSystem&) = delete;
  FakeSoundSystem& operator=(const FakeSoundSystem&) = delete;

  // DirectSoundCreate fails while set.
  bool refuseDevices = false;
  // ReOpenFile is missing, as on the oldest systems, while set.
  bool withoutReopen = false;
  // Given to every secondary buffer made from then on (set them before a
  // timer runs: the buffer's own fields are read by its thread).
  std::function<void()> insideLock;
  DWORD autoAdvance = 0;
  // Whether buffers keep every byte written (a benchmark ticking for long
  // turns it off).
  bool keepWrites = true;
  int devicesCreated = 0;
  std::vector<std::unique_ptr<FakeDirectSound>> devices;  // every device made, kept
  FakeDirectSound* LastDevice() { return devices.empty() ? nullptr : devices.back().get(); }
  // Devices made and not yet released.
  int LiveDevices() const;

  // The timer: by hand unless a real period is chosen.
  void UseRealTimer(UINT period) { realPeriod_ = period; }
  bool TimerRunning() const { return callback_ != nullptr; }
  int timersStarted = 0;
  // Runs one tick of the timer on the calling thread; false when none runs.
  bool Tick();

  FakeSequencer sequencer;

 private:
  friend struct FakeSoundCalls;
  lib::SoundSystemCalls previous_;
  UINT realPeriod_ = 0;
  LPTIMECALLBACK callback_ = nullptr;
  DWORD_PTR user_ = 0;
  UINT id_ = 0;
};

}  // namespace qvx::test
