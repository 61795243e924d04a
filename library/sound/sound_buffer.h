// A DirectSound buffer behind one pointer: every operation does nothing and
// answers 0 (with zeroed outputs) when there is no buffer.
#pragma once

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <cstdint>

namespace qvx::lib {

// Wraps a DirectSound buffer pointer so that callers need no null checks. Without a buffer, calls
// return 0, the same value as DS_OK, so a caller that must know tests the object itself or the
// zeroed outputs. There is no destructor and copies share the pointer without adding a reference,
// so one holder must call Release.
class SoundBuffer {
 public:
  explicit operator bool() const { return buffer_ != nullptr; }
  IDirectSoundBuffer* get() const { return buffer_; }
  // Takes the pointer without adding a reference and without releasing the previous one, so
  // Release or Clear comes first if a buffer is held.
  void Adopt(IDirectSoundBuffer* buffer) { buffer_ = buffer; }

  HRESULT GetCurrentPosition(DWORD* play, DWORD* write) const {
    *play = *write = 0;
    return buffer_ ? buffer_->GetCurrentPosition(play, write) : 0;
  }
  HRESULT GetStatus(DWORD* status) const {
    *status = 0;
    return buffer_ ? buffer_->GetStatus(status) : 0;
  }
  HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* size1, void** part2, DWORD* size2,
               DWORD flags) const {
    *part1 = *part2 = nullptr;
    *size1 = *size2 = 0;
    // The buffer is circular, so a range running past its end comes back as two parts; Unlock
    // needs both.
    return buffer_ ? buffer_->Lock(offset, bytes, part1, size1, part2, size2, flags) : 0;
  }
  HRESULT Unlock(void* part1, DWORD size1, void* part2, DWORD size2) const {
    return buffer_ ? buffer_->Unlock(part1, size1, part2, size2) : 0;
  }
  HRESULT Play(DWORD flags) const { return buffer_ ? buffer_->Play(0, 0, flags) : 0; }
  HRESULT SetCurrentPosition(DWORD position) const { return buffer_ ? buffer_->SetCurrentPosition(position) : 0; }
  HRESULT SetFrequency(DWORD frequency) const { return buffer_ ? buffer_->SetFrequency(frequency) : 0; }
  HRESULT SetPan(LONG pan) const { return buffer_ ? buffer_->SetPan(pan) : 0; }
  HRESULT SetVolume(LONG volume) const { return buffer_ ? buffer_->SetVolume(volume) : 0; }
  HRESULT Stop() const { return buffer_ ? buffer_->Stop() : 0; }
  HRESULT Restore() const { return buffer_ ? buffer_->Restore() : 0; }
  void Release() {
    if (buffer_) buffer_->Release();
    buffer_ = nullptr;
  }
  // Forgets the pointer without releasing it, unlike Release.
  void Clear() { buffer_ = nullptr; }

 private:
  IDirectSoundBuffer* buffer_ = nullptr;
};

}  // namespace qvx::lib
