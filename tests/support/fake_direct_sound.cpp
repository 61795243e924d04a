/*
 * Puts fake DirectSound, timer, MCI and file-reopening calls into the library's table of sound
 * calls, each of which reaches the installed FakeSoundSystem through g_system, so one may be
 * installed at a time. DirectSoundCreate makes a FakeDirectSound, which in turn makes
 * FakeSoundBuffers; their makers own them past the last Release, so a test can still read them. A
 * started timer leaves its callback for Tick or runs on the real multimedia timer, whose thread is
 * the reason the cursor and status calls take the buffer's mutex. MCI commands end up in one
 * sequencer record.
 */
#include "support/fake_direct_sound.h"

#include <algorithm>
#include <cstring>

namespace qvx::test {

namespace {

FakeSoundSystem* g_system = nullptr;
constexpr DWORD kPrimaryBytes = 4096;
// How far the fake's write cursor runs ahead of its play cursor.
constexpr DWORD kWriteLead = 64;
// Must not be zero: timeSetEvent answers 0 for a failure, and an id_ of 0 stands for no timer.
constexpr UINT kManualTimerId = 41;

}  // namespace

// ---------------------------------------------------------------------------
// FakeSoundBuffer

FakeSoundBuffer::FakeSoundBuffer(DWORD bufferFlags, DWORD bytes, const WAVEFORMATEX* wave)
    : flags(bufferFlags), data(bytes) {
  if (wave) {
    format = *wave;
  } else {
    // CreateSoundBuffer passes no wave for a primary buffer, which then starts as 8-bit mono PCM
    // at 22050 Hz, one byte to a block, until SetFormat replaces it.
    format = WAVEFORMATEX{WAVE_FORMAT_PCM, 1, 22050, 22050, 1, 8, 0};
  }
}

HRESULT FakeSoundBuffer::QueryInterface(REFIID, void** out) {
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG FakeSoundBuffer::AddRef() {
  std::lock_guard<std::mutex> lock(mutex);
  return ++references_;
}

ULONG FakeSoundBuffer::Release() {
  std::lock_guard<std::mutex> lock(mutex);
  // The creator's reference is the initial 1. The last release only sets the mark, because the
  // device's list owns the memory.
  if (--references_ == 0) released = true;
  return references_;
}

void FakeSoundBuffer::Advance(DWORD bytes) {
  std::lock_guard<std::mutex> lock(mutex);
  AdvanceLocked(bytes);
}

// The caller must hold the mutex. It cannot be locked twice by one thread, which is why
// GetCurrentPosition comes here and not to Advance.
void FakeSoundBuffer::AdvanceLocked(DWORD bytes) {
  if (!(status & DSBSTATUS_PLAYING) || data.empty()) return;
  const DWORD size = static_cast<DWORD>(data.size());
  if (status & DSBSTATUS_LOOPING) {
    // The sum is made in 64 bits so that it cannot overflow before the modulo. In a buffer of 1000
    // bytes with the cursor at 900, moving 250 leaves it at 150, and all 250 count as played.
    play = static_cast<DWORD>((play + static_cast<std::uint64_t>(bytes)) % size);
    bytesPlayed += bytes;
    return;
  }
  const DWORD left = size - play;
  if (bytes < left) {
    play += bytes;
    bytesPlayed += bytes;
    return;
  }
  // Reaching the end exactly already stops the buffer. With 1000 bytes and the cursor at 900, a
  // move of 50 goes to 950, while 100 or 250 adds only the 100 left, rewinds to 0 and clears the
  // status.
  bytesPlayed += left;
  play = 0;
  status = 0;
}

std::vector<std::uint8_t> FakeSoundBuffer::Contents() {
  std::lock_guard<std::mutex> lock(mutex);
  return data;
}

HRESULT FakeSoundBuffer::GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) {
  std::lock_guard<std::mutex> lock(mutex);
  ++positionReads;
  // The cursor moves before it is read, so code that polls the position sees progress without a
  // call to Advance. A stopped buffer stays where it is.
  if (autoAdvance) AdvanceLocked(autoAdvance);
  if (playCursor) *playCursor = play;
  // The lead wraps as well: at 980 of 1000 bytes the write cursor reads 44.
  if (writeCursor) *writeCursor = data.empty() ? 0 : (play + kWriteLead) % static_cast<DWORD>(data.size());
  return DS_OK;
}

HRESULT FakeSoundBuffer::GetFormat(WAVEFORMATEX* out, DWORD size, DWORD* written) {
  std::lock_guard<std::mutex> lock(mutex);
  // A size above the structure's is cut to it, and a smaller one gets a truncated copy.
  const DWORD bytes = std::min<DWORD>(size, sizeof(WAVEFORMATEX));
  if (out) std::memcpy(out, &format, bytes);
  if (written) *written = bytes;
  return DS_OK;
}

HRESULT FakeSoundBuffer::GetVolume(LONG* out) {
  *out = volume;
  return DS_OK;
}

HRESULT FakeSoundBuffer::GetPan(LONG* out) {
  *out = pan;
  return DS_OK;
}

HRESULT FakeSoundBuffer::GetFrequency(DWORD* out) {
  *out = frequency;
  return DS_OK;
}

// The lost bit is added on reading and never stored in `status`, so a buffer lost while playing
// shows both bits.
HRESULT FakeSoundBuffer::GetStatus(DWORD* out) {
  std::lock_guard<std::mutex> lock(mutex);
  *out = status | (lost ? DSBSTATUS_BUFFERLOST : 0);
  return DS_OK;
}

HRESULT FakeSoundBuffer::Lock(DWORD offset, DWORD bytes, void** part1, DWORD* size1, void** part2, DWORD* size2,
                              DWORD lockFlags) {
  // Called before the mutex is taken, since a hook that calls back into this buffer, or waits for
  // a thread that does, would deadlock.
  if (insideLock) insideLock();
  std::lock_guard<std::mutex> lock(mutex);
  ++lockCalls;
  const DWORD size = static_cast<DWORD>(data.size());
  // The flag overrides both arguments, so a byte count of 0 is accepted with it unless the buffer
  // itself is empty.
  if (lockFlags & DSBLOCK_ENTIREBUFFER) {
    offset = 0;
    bytes = size;
  }
  // What passes is split at the buffer's end: 250 bytes at 900 of 1000 give 100 bytes at 900 and
  // 150 at the start. A range that fits gives a null second part of size 0.
  if (lost || offset >= size || bytes > size || bytes == 0) return DSERR_INVALIDPARAM;
  *part1 = data.data() + offset;
  *size1 = std::min(bytes, size - offset);
  *part2 = bytes > *size1 ? data.data() : nullptr;
  *size2 = bytes - *size1;
  return DS_OK;
}

HRESULT FakeSoundBuffer::Unlock(void* part1, DWORD size1, void* part2, DWORD size2) {
  std::lock_guard<std::mutex> lock(mutex);
  // The caller has already written into `data` through the pointers from Lock, so this only keeps
  // the record. The sizes are those given to Unlock, which may be smaller than the locked ones,
  // and they count even when the bytes are not kept.
  bytesWritten += static_cast<std::uint64_t>(size1) + size2;
  const auto* first = static_cast<const std::uint8_t*>(part1);
  const auto* second = static_cast<const std::uint8_t*>(part2);
  if (!keepWrites) return DS_OK;
  // First part, then second: across a wrap the record keeps the order of the sound, not that of
  // the memory.
  if (first) writes.insert(writes.end(), first, first + size1);
  if (second) writes.insert(writes.end(), second, second + size2);
  return DS_OK;
}

HRESULT FakeSoundBuffer::Play(DWORD, DWORD, DWORD playFlags) {
  std::lock_guard<std::mutex> lock(mutex);
  if (lost) return DSERR_BUFFERLOST;
  // Replaces the whole status, so playing again without the loop flag ends the looping. The cursor
  // is not touched, and a stopped buffer goes on from where it stood.
  status = DSBSTATUS_PLAYING | ((playFlags & DSBPLAY_LOOPING) ? DSBSTATUS_LOOPING : 0);
  return DS_OK;
}

HRESULT FakeSoundBuffer::SetCurrentPosition(DWORD position) {
  std::lock_guard<std::mutex> lock(mutex);
  // The modulo keeps the cursor below the size, which the subtraction in AdvanceLocked relies on.
  play = data.empty() ? 0 : position % static_cast<DWORD>(data.size());
  return DS_OK;
}

HRESULT FakeSoundBuffer::SetFormat(const WAVEFORMATEX* wave) {
  std::lock_guard<std::mutex> lock(mutex);
  format = *wave;
  return DS_OK;
}

HRESULT FakeSoundBuffer::SetVolume(LONG value) {
  volume = value;
  return DS_OK;
}

HRESULT FakeSoundBuffer::SetPan(LONG value) {
  pan = value;
  return DS_OK;
}

HRESULT FakeSoundBuffer::SetFrequency(DWORD value) {
  frequency = value;
  return DS_OK;
}

HRESULT FakeSoundBuffer::Stop() {
  std::lock_guard<std::mutex> lock(mutex);
  status = 0;
  return DS_OK;
}

HRESULT FakeSoundBuffer::Restore() {
  std::lock_guard<std::mutex> lock(mutex);
  // Only the mark goes: the data, the cursor and the status stay as they were before the loss.
  lost = false;
  return DS_OK;
}

// ---------------------------------------------------------------------------
// FakeDirectSound

HRESULT FakeDirectSound::QueryInterface(REFIID, void** out) {
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG FakeDirectSound::AddRef() {
  std::lock_guard<std::mutex> lock(mutex_);
  return ++references_;
}

ULONG FakeDirectSound::Release() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (--references_ == 0) released = true;
  return references_;
}

HRESULT FakeDirectSound::CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** out, IUnknown*) {
  std::lock_guard<std::mutex> lock(mutex_);
  *out = nullptr;
  // Noted before any refusal, so failed attempts are listed too.
  descriptionSizes.push_back(description->dwSize);
  const bool primary = (description->dwFlags & DSBCAPS_PRIMARYBUFFER) != 0;
  // The whole flag word must match; a buffer asked for with one more flag than a refused entry is
  // still made. This is how a test refuses one combination and lets the next attempt through.
  if (std::find(refusedFlags.begin(), refusedFlags.end(), description->dwFlags) != refusedFlags.end()) {
    return DSERR_INVALIDPARAM;
  }
  if (!primary && refuseSecondary) return DSERR_OUTOFMEMORY;
  // Each buffer has its own allocation, so pointers already handed out stay valid when the list
  // grows.
  buffers.push_back(std::make_unique<FakeSoundBuffer>(description->dwFlags,
                                                      primary ? kPrimaryBytes : description->dwBufferBytes,
                                                      primary ? nullptr : description->lpwfxFormat));
  if (!primary && g_system) {
    // Copied at creation, so changing the system's settings later does not reach this buffer.
    buffers.back()->insideLock = g_system->insideLock;
    buffers.back()->autoAdvance = g_system->autoAdvance;
    buffers.back()->keepWrites = g_system->keepWrites;
  }
  *out = buffers.back().get();
  return DS_OK;
}

HRESULT FakeDirectSound::SetCooperativeLevel(HWND window, DWORD level) {
  cooperativeWindow = window;
  cooperativeLevel = level;
  return DS_OK;
}

std::vector<FakeSoundBuffer*> FakeDirectSound::Secondaries() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<FakeSoundBuffer*> found;
  // Released buffers are included, as the list never shrinks.
  for (auto& buffer : buffers) {
    if (!(buffer->flags & DSBCAPS_PRIMARYBUFFER)) found.push_back(buffer.get());
  }
  return found;
}

FakeSoundBuffer* FakeDirectSound::LastSecondary() {
  // Secondaries takes the mutex itself, so it must not be held here.
  const auto all = Secondaries();
  return all.empty() ? nullptr : all.back();
}

FakeSoundBuffer* FakeDirectSound::Primary() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& buffer : buffers) {
    if (buffer->flags & DSBCAPS_PRIMARYBUFFER) return buffer.get();
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// The fake sequencer

int FakeSequencer::Count(UINT message) const {
  return static_cast<int>(std::count_if(commands.begin(), commands.end(),
                                        [message](const MciCommand& command) { return command.message == message; }));
}

// Searches from the newest back. The pointer leads into `commands` and may dangle once another
// command is recorded.
const MciCommand* FakeSequencer::Last(UINT message) const {
  for (auto it = commands.rbegin(); it != commands.rend(); ++it) {
    if (it->message == message) return &*it;
  }
  return nullptr;
}

bool FakeSequencer::FinishPiece() {
  if (!pendingWindow) return false;
  const HWND window = pendingWindow;
  // Cleared before posting, so one play gets one end message and a second call returns false.
  pendingWindow = nullptr;
  return PostMessageW(window, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, static_cast<LPARAM>(pendingDevice)) != 0;
}

// ---------------------------------------------------------------------------
// The calls put behind the seam

struct FakeSoundCalls {
  static HRESULT WINAPI DirectSoundCreate(const GUID*, IDirectSound** out, IUnknown*) {
    *out = nullptr;
    if (g_system->refuseDevices) return DSERR_NODRIVER;
    ++g_system->devicesCreated;
    g_system->devices.push_back(std::make_unique<FakeDirectSound>());
    *out = g_system->devices.back().get();
    return DS_OK;
  }

  static MMRESULT WINAPI TimeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user,
                                      UINT flags) {
    ++g_system->timersStarted;
    g_system->callback_ = callback;
    g_system->user_ = user;
    // The period chosen by the test replaces the delay the library asked for, while its callback
    // and flags go through unchanged.
    if (g_system->realPeriod_) {
      g_system->id_ = ::timeSetEvent(g_system->realPeriod_, 1, callback, user, flags);
    } else {
      // By hand, a delay or resolution of 0 makes the start fail, as an id of 0 tells the caller.
      g_system->id_ = delay && resolution ? kManualTimerId : 0;
    }
    // TimerRunning and Tick go by the callback, so a failed start must not leave one behind.
    if (!g_system->id_) g_system->callback_ = nullptr;
    return g_system->id_;
  }

  static MMRESULT WINAPI TimeKillEvent(UINT id) {
    // An id that is not the current timer's changes nothing, so a late kill of an older real timer
    // cannot stop its successor.
    if (id != g_system->id_) return TIMERR_NOCANDO;
    if (g_system->realPeriod_) ::timeKillEvent(id);
    g_system->callback_ = nullptr;
    g_system->id_ = 0;
    return TIMERR_NOERROR;
  }

  // Wide and 8-bit commands share one recorder.
  template <typename Open>
  static MCIERROR Send(bool wide, MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR parameters) {
    FakeSequencer& sequencer = g_system->sequencer;
    MciCommand command{wide, device, message, flags, {}, {}, nullptr, 0};
    MCIERROR result = 0;
    switch (message) {
      case MCI_OPEN: {
        auto* open = reinterpret_cast<Open*>(parameters);
        command.deviceType = Widen(open->lpstrDeviceType);
        command.element = Widen(open->lpstrElementName);
        result = sequencer.openError;
        // A failed open uses up no device number; successful ones get 7, 8 and so on.
        if (!result) open->wDeviceID = sequencer.nextDevice++;
        break;
      }
      case MCI_PLAY: {
        auto* play = reinterpret_cast<MCI_PLAY_PARMS*>(parameters);
        command.callback = reinterpret_cast<HWND>(play->dwCallback);
        // MCI defines dwFrom only when MCI_FROM is set, so without the flag it is not read.
        command.from = (flags & MCI_FROM) ? play->dwFrom : 0;
        result = sequencer.playError;
        // Only a successful play that asks for notification replaces the waiting one, which is
        // told of its abort first. Any other play leaves the earlier one waiting.
        if (!result && (flags & MCI_NOTIFY)) {
          Abort(sequencer);
          sequencer.pendingWindow = command.callback;
          sequencer.pendingDevice = device;
        }
        break;
      }
      case MCI_STATUS:
        // The position is the answer whichever status item is asked for.
        reinterpret_cast<MCI_STATUS_PARMS*>(parameters)->dwReturn = sequencer.position;
        break;
      case MCI_STOP:
      case MCI_CLOSE:
        Abort(sequencer);
        break;
      default:
        break;
    }
    // Recorded last, when the fields for open and play are filled in, and whatever the result, so
    // failed commands count too.
    sequencer.commands.push_back(command);
    return result;
  }

  // A play waiting for its end is told it was cut short, as the system does.
  static void Abort(FakeSequencer& sequencer) {
    if (!sequencer.pendingWindow) return;
    PostMessageW(sequencer.pendingWindow, MM_MCINOTIFY, MCI_NOTIFY_ABORTED, static_cast<LPARAM>(sequencer.pendingDevice));
    sequencer.pendingWindow = nullptr;
  }

  static std::wstring Widen(const wchar_t* text) { return text ? text : L""; }
  static std::wstring Widen(const char* text) {
    std::wstring wide;
    // The cast stops a byte above 0x7F from being sign-extended: 0xE9 becomes 0x00E9, not 0xFFE9.
    // A null text gives an empty string.
    for (; text && *text; ++text) wide.push_back(static_cast<unsigned char>(*text));
    return wide;
  }

  static MCIERROR WINAPI SendW(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR parameters) {
    return Send<MCI_OPEN_PARMSW>(true, device, message, flags, parameters);
  }
  static MCIERROR WINAPI SendA(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR parameters) {
    return Send<MCI_OPEN_PARMSA>(false, device, message, flags, parameters);
  }

  static HANDLE WINAPI ReOpenFile(HANDLE file, DWORD access, DWORD share, DWORD flags) {
    if (g_system->withoutReopen) return INVALID_HANDLE_VALUE;
    // Passed on to the call that was in the table before, because the file handles are real ones.
    return g_system->previous_.reOpenFile(file, access, share, flags);
  }
};

FakeSoundSystem::FakeSoundSystem() : previous_(lib::SoundSystem()) {
  // Set before the table is replaced, so no call put there can find it null. The old table was
  // saved in the initializer list.
  g_system = this;
  lib::SoundSystem() = lib::SoundSystemCalls{FakeSoundCalls::DirectSoundCreate, FakeSoundCalls::TimeSetEvent,
                                             FakeSoundCalls::TimeKillEvent,     FakeSoundCalls::SendW,
                                             FakeSoundCalls::SendA,             FakeSoundCalls::ReOpenFile};
}

FakeSoundSystem::~FakeSoundSystem() {
  // A timer the library never killed is stopped here, because the devices and their buffers are
  // destroyed right after this body.
  if (realPeriod_ && id_) ::timeKillEvent(id_);
  lib::SoundSystem() = previous_;
  g_system = nullptr;
}

int FakeSoundSystem::LiveDevices() const {
  return static_cast<int>(
      std::count_if(devices.begin(), devices.end(), [](const auto& device) { return !device->released; }));
}

bool FakeSoundSystem::Tick() {
  // A real timer ticks on its own thread, so a tick by hand is refused while one is chosen.
  if (!callback_ || realPeriod_) return false;
  callback_(id_, 0, user_, 0, 0);
  return true;
}

}  // namespace qvx::test
