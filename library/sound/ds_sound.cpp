// CDSSound: one sound on a DirectSound buffer. A short sound may sit whole
// in a static buffer; every other sound streams through a ring of 1.2
// seconds that the refill timer tops up behind the play cursor: each tick
// writes exactly the bytes played since the last one.
#include "sound/ds_sound.h"

#include <algorithm>
#include <cstring>

#include "qvx/memory.h"
#include "qvx/sound_filters.h"

namespace lib = qvx::lib;

namespace {

// Plays one sound through a secondary buffer, either whole or as a ring, as SetFormat decides.
// Play positions the source, creates the buffer if needed, loads it through FillBuffer and starts
// it. A ring is then kept full by Update, which takes data from Stream; Stream rewinds the source
// for loops and sets endSeen when the data runs out, after which endDistance counts down to the
// stop. Play, Pause, Resume, Stop and seeking can hold the refill timer while they change this
// shared state.
constexpr DWORD kSecondaryBufferFlags =
    DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
constexpr std::int32_t kMaxVolume = 1000;
constexpr std::int32_t kMaxPan = 1000;
// Takes the pan range of 1000 either way to DirectSound's 10000, in hundredths of a decibel.
constexpr std::int32_t kPanScale = 10;
constexpr std::int32_t kMinFrequency = 100;
constexpr std::int32_t kMaxFrequency = 100000;
// 8-bit PCM is unsigned, so its silence is the midpoint and not zero.
constexpr std::uint8_t kSilence8 = 128;

}  // namespace

CDSSound::CDSSound(CDSSoundManager* owner)
    : CSound(owner),
      dsManager(owner),
      writeCursor(0),
      endDistance(0),
      endSeen(0),
      lastPlayCursor(0),
      playedBytes(0) {}

CDSSound::~CDSSound() {
  // Remembered now because the flags are cleared before the manager is asked whether the timer can
  // stop.
  const bool active = playing || paused;
  if (active) {
    lib::TimerHold hold(Timer());
    buffer.Stop();
  }
  buffer.Release();
  playing = paused = 0;
  if (active && manager) manager->StopTimerIfSilent();
}

// Bit 0 asks for the memory to be freed as well. NewSound constructs the object in a block from
// AllocMemory, so it is destroyed and freed in two steps.
void* CDSSound::DeletingDestructor(std::uint32_t flags) {
  this->~CDSSound();
  if (flags & 1) {
    void* self = this;
    FreeMemory(&self);
  }
  return this;
}

lib::SoundTimer* CDSSound::Timer() const { return manager && manager->api ? &manager->api->timer : nullptr; }

std::uint32_t CDSSound::DataLength() const { return source ? source->GetLength() : 0; }

std::uint32_t CDSSound::SetFormat(const WAVEFORMATEX* format, std::uint32_t dataLength, std::uint32_t mode) {
  const std::uint32_t code = CSound::SetFormat(format, dataLength, mode);
  if (code != 0) return code;
  // Data under about twice the ring size is held whole, unless streaming is demanded or loops are
  // counted. With a ring of 200000 bytes, 300000 bytes of data pass, as 150000 is less, and the
  // buffer grows to 300000.
  if ((mode & qvx::kSoundStreamAlways) == 0 && dataLength / 2 < bufferSize && loopsLeft == 0) {
    whole = 1;
    bufferSize = dataLength;
  }
  return 0;
}

bool CDSSound::CreateBuffer() {
  if (!source || !dsManager->dsApi->device) return false;
  DSBUFFERDESC1 description{};
  // The size tells DirectSound that this is the shorter DSBUFFERDESC1, without the 3D algorithm
  // field; the cast below only satisfies the parameter type.
  description.dwSize = sizeof description;
  description.dwFlags = kSecondaryBufferFlags | (globalFocus ? DSBCAPS_GLOBALFOCUS : 0) | (whole ? DSBCAPS_STATIC : 0);
  description.dwBufferBytes = bufferSize;
  description.lpwfxFormat = source->GetOutputFormat();
  IDirectSoundBuffer* made = nullptr;
  lib::SoundLock lock;
  if (FAILED(dsManager->dsApi->device->CreateSoundBuffer(reinterpret_cast<DSBUFFERDESC*>(&description), &made,
                                                         nullptr)) ||
      !made) {
    return false;
  }
  buffer.Adopt(made);
  return true;
}

// The primary buffer is raised to the richest format a sound asks for, but
// only while nothing plays, so that no playing sound hears it change.
void CDSSound::RaisePrimaryFormat() {
  IDirectSoundBuffer* primary = dsManager->primary;
  if (!primary || !source) return;
  lib::SoundLock lock;
  bool anyPlaying = false;
  auto check = [&anyPlaying](CSoundManager& manager) {
    for (std::int32_t h = manager.GetFirstSound(); h && !anyPlaying; h = manager.sounds->items[h].next) {
      if (CSound* sound = manager.GetSound(h); sound && sound->IsPlaying()) anyPlaying = true;
    }
  };
  lib::ForEachManager(*dsManager->api, check);
  // A manager that has not registered is checked on its own here, as the walk over the API's
  // managers would not cover it.
  if (!dsManager->registered) check(*dsManager);
  if (anyPlaying) return;
  WAVEFORMATEX current{};
  DWORD written = 0;
  if (FAILED(primary->GetFormat(&current, sizeof current, &written))) return;
  const WAVEFORMATEX& wanted = *source->GetOutputFormat();
  WAVEFORMATEX raised = current;
  raised.wFormatTag = WAVE_FORMAT_PCM;
  // Each property is raised separately. A 16-bit 22050 Hz mono primary and an 8-bit 44100 Hz
  // stereo sound give 16-bit 44100 Hz stereo, with 4 bytes a block and 176400 a second.
  raised.wBitsPerSample = std::max(current.wBitsPerSample, wanted.wBitsPerSample);
  raised.nSamplesPerSec = std::max(current.nSamplesPerSec, wanted.nSamplesPerSec);
  raised.nChannels = std::max(current.nChannels, wanted.nChannels);
  raised.nBlockAlign = static_cast<WORD>(raised.nChannels * (raised.wBitsPerSample / 8));
  raised.nAvgBytesPerSec = raised.nSamplesPerSec * raised.nBlockAlign;
  raised.cbSize = 0;
  if (raised.wBitsPerSample != current.wBitsPerSample || raised.nSamplesPerSec != current.nSamplesPerSec ||
      raised.nChannels != current.nChannels) {
    primary->SetFormat(&raised);
  }
}

qvx::Bool32 CDSSound::Play() {
  lib::TimerHold hold(Timer());
  if (!source || !dsManager->EnsureDevice()) return 0;
  // The buffer is kept for reuse, and the timer is already held here.
  if (playing || paused) Stop(0, 0);
  source->Seek(startPosition);
  SetPositionBytes(startPosition, 0);
  playedBytes = static_cast<std::int32_t>(startPosition);
  lastPlayCursor = 0;
  // A start position serves one play; the next begins at byte 0 unless SetPositionBytes is called
  // again.
  startPosition = 0;
  // LoopAgain uses up these working copies, while the settings stay intact for the next play.
  loopFlag = loopSetting;
  loopsLeft = loopCount;
  if (whole && loopSetting && loopCount != 0) {
    // Played a set number of times, it streams: the loops are counted as
    // the ring refills.
    buffer.Release();
    // SetFormat tests loopsLeft, so the count must be copied before this call: a nonzero count
    // keeps it from choosing the static buffer.
    SetFormat(source->GetOutputFormat(), DataLength(), 0);
  }
  if (!buffer && !CreateBuffer()) return 0;
  writeCursor = endDistance = 0;
  endSeen = ended = 0;
  RaisePrimaryFormat();
  // The setters only store their values while there is no buffer, so a newly made one receives
  // them here.
  SetVolume(volume);
  SetPan(pan);
  SetFrequency(frequency);
  if (!FillBuffer()) {
    buffer.Release();
    return 0;
  }
  if (whole) {
    buffer.SetCurrentPosition(position);
    buffer.Play(loopFlag ? DSBPLAY_LOOPING : 0);
  } else {
    // Without the timer nothing would refill the ring and it would repeat its first contents, so a
    // failed start ends the play.
    if (!dsManager->api->StartTimer()) {
      buffer.Stop();
      buffer.Release();
      return 0;
    }
    buffer.SetCurrentPosition(0);
    // The ring loops even for a sound played once; Update stops it when the data has been heard.
    buffer.Play(DSBPLAY_LOOPING);
  }
  playing = 1;
  paused = 0;
  return 1;
}

qvx::Bool32 CDSSound::Pause() {
  lib::TimerHold hold(Timer());
  if (paused || !buffer) return 0;
  DWORD status = 0;
  buffer.GetStatus(&status);
  // The buffer itself is asked, since a whole sound that ran out keeps playing set until IsPlaying
  // looks.
  if (!(status & DSBSTATUS_PLAYING)) return 0;
  buffer.Stop();
  paused = 1;
  playing = 0;
  return 1;
}

qvx::Bool32 CDSSound::Resume() {
  lib::TimerHold hold(Timer());
  if (!paused) return 0;
  paused = 0;
  if (buffer) buffer.Play(loopFlag || !whole ? DSBPLAY_LOOPING : 0);
  playing = 1;
  return 1;
}

void CDSSound::Stop(qvx::Bool32 releaseBuffer, qvx::Bool32 holdTimer) {
  {
    lib::TimerHold hold(holdTimer ? Timer() : nullptr);
    buffer.Stop();
    playing = paused = 0;
    if (releaseBuffer) buffer.Release();
  }
  // Done after the inner block, so the hold is released and the flags are clear before the manager
  // decides about the timer.
  if (holdTimer && manager) manager->StopTimerIfSilent();
}

qvx::Bool32 CDSSound::IsPlaying() {
  if (!whole) return playing;
  if (!buffer) return 0;
  dsManager->EnsureDevice();
  DWORD status = 0;
  buffer.GetStatus(&status);
  // Update skips whole sounds, so their natural end is noticed here, when someone asks.
  if (playing && !(status & DSBSTATUS_PLAYING)) {
    ended = 1;
    playing = 0;
  }
  return playing;
}

qvx::Bool32 CDSSound::SetVolume(std::int32_t value) {
  volume = std::clamp(value, 0, kMaxVolume);
  // With no buffer or device the value is kept for the next Play and the call reports success.
  if (!buffer || !dsManager->EnsureDevice()) return 1;
  return SUCCEEDED(buffer.SetVolume(CDSSoundAPI::VolumeToAttenuation(volume))) ? 1 : 0;
}

qvx::Bool32 CDSSound::SetPan(std::int32_t value) {
  pan = std::clamp(value, -kMaxPan, kMaxPan);
  if (!buffer || !dsManager->EnsureDevice()) return 1;
  return SUCCEEDED(buffer.SetPan(pan * kPanScale)) ? 1 : 0;
}

qvx::Bool32 CDSSound::SetFrequency(std::int32_t value) {
  // Zero is DirectSound's request for the buffer's original rate, so it escapes the clamp; 50
  // becomes 100.
  frequency = value == 0 ? 0 : std::clamp(value, kMinFrequency, kMaxFrequency);
  if (!buffer || !dsManager->EnsureDevice()) return 1;
  return SUCCEEDED(buffer.SetFrequency(static_cast<DWORD>(frequency))) ? 1 : 0;
}

void CDSSound::SetPositionBytes(std::uint32_t value, qvx::Bool32 holdTimer) {
  lib::TimerHold hold(holdTimer ? Timer() : nullptr);
  // A whole sound has all its data in the buffer, so seeking moves the play cursor or sets where
  // the next play starts.
  if (whole) {
    position = value;
    if (playing) {
      buffer.SetCurrentPosition(value);
    } else {
      startPosition = value;
    }
    return;
  }
  const bool wasPlaying = playing != 0;
  const bool wasPaused = paused != 0;
  // The ring holds data from the old position, so it is stopped and filled again from the new one.
  if (wasPlaying) Stop(0, 0);
  position = startPosition = value;
  if (source) source->Seek(value);
  playedBytes = static_cast<std::int32_t>(value);
  lastPlayCursor = 0;
  if (wasPlaying || wasPaused) {
    FillBuffer();
    // The ring now starts at its first byte: a resume plays from there.
    if (wasPaused) buffer.SetCurrentPosition(0);
  }
  if (wasPlaying) {
    // Play again with the loops this play still had.
    const std::uint8_t setting = loopSetting;
    const std::int32_t count = loopCount;
    // Play reads its loops from the settings, so the remaining ones are lent to it and the
    // settings restored after. With 2 of 5 loops left, the replay gets 2 and loopCount ends as 5.
    loopSetting = loopFlag;
    loopCount = loopsLeft;
    Play();
    loopSetting = setting;
    loopCount = count;
  }
}

void CDSSound::Silence(std::uint8_t* out, std::uint32_t bytes) const {
  const bool eightBit = source && source->GetOutputFormat()->wBitsPerSample == 8;
  std::memset(out, eightBit ? kSilence8 : 0, bytes);
}

bool CDSSound::LoopAgain() {
  if (!loopFlag) return false;
  if (loopsLeft == 0) return true;  // endless
  // A count of 3 gives three plays: the first end leaves 2, the second leaves 1 and clears
  // loopFlag, and the third returns false.
  if (loopsLeft <= 1) {
    loopFlag = 0;
    return false;
  }
  --loopsLeft;
  if (loopsLeft == 1) loopFlag = 0;  // the last requested play has begun
  return true;
}

std::uint32_t CDSSound::Stream(std::uint8_t* out, std::uint32_t bytes) {
  std::uint32_t filled = 0;
  bool rewound = false;
  while (!endSeen && filled < bytes) {
    std::uint32_t got = 0;
    source->ReadConverted(out + filled, bytes - filled, &got);
    got = std::min(got, bytes - filled);
    filled += got;
    // A request filled exactly leaves here even if the source is now empty; the next call then
    // finds the end.
    if (filled == bytes) break;
    if (got > 0) rewound = false;
    // A source that gives nothing even from its start ends the sound.
    if (rewound || !LoopAgain()) {
      endSeen = 1;
      break;
    }
    // Data is read ahead of the play cursor, so this can go below zero until the cursor reaches
    // the new loop. With 100000 bytes of data and 80000 played it becomes -20000.
    playedBytes -= static_cast<std::int32_t>(DataLength());
    source->Seek(0);
    rewound = true;
  }
  if (filled < bytes) Silence(out + filled, bytes - filled);
  return filled;
}

qvx::Bool32 CDSSound::FillBuffer() {
  if (!buffer || !source) return 0;
  // A whole sound holds its data from the first byte, wherever it plays from.
  if (whole) source->Seek(0);
  void* part1 = nullptr;
  void* part2 = nullptr;
  DWORD size1 = 0;
  DWORD size2 = 0;
  if (FAILED(buffer.Lock(0, bufferSize, &part1, &size1, &part2, &size2, 0)) || !part1) return 0;
  qvx::Bool32 result = 1;
  if (whole) {
    std::uint32_t got = 0;
    source->ReadConverted(part1, size1, &got);
    result = got >= size1 ? 1 : 0;
  } else {
    lastPlayCursor = 0;
    const std::uint32_t data = Stream(static_cast<std::uint8_t*>(part1), size1);
    // Stream does not count silence: 150000 bytes of data in a ring of 200000 leave 150000 still
    // to play.
    if (endSeen) endDistance = data;
  }
  buffer.Unlock(part1, size1, part2, size2);
  writeCursor = 0;
  return result;
}

std::uint32_t CDSSound::Advance(std::uint32_t play) const {
  // Handles the wrap: in a ring of 1000, moving from 900 to 100 is 200 bytes. A full turn between
  // two reads would count as 0.
  return bufferSize ? (play % bufferSize + bufferSize - lastPlayCursor % bufferSize) % bufferSize : 0;
}

void CDSSound::Update() {
  if (whole || !playing || ended || !buffer || bufferSize == 0) return;
  DWORD status = 0;
  buffer.GetStatus(&status);
  const bool lost = (status & DSBSTATUS_BUFFERLOST) != 0;
  if (lost) {
    if (FAILED(buffer.Restore())) return;
    // Restoring brings back the memory but not its contents, so writing begins again at the first
    // byte.
    writeCursor = 0;
  }
  DWORD play = 0;
  DWORD write = 0;
  if (FAILED(buffer.GetCurrentPosition(&play, &write))) return;
  play %= bufferSize;
  // Equal cursors mean nothing has played since the last refill, so the ring is still full.
  if (play == writeCursor && !lost) return;
  playedBytes += static_cast<std::int32_t>(Advance(play));
  lastPlayCursor = play;

  if (endSeen && endDistance == 0) {
    ended = 1;
    buffer.Stop();
    position = DataLength();
    playing = 0;
    return;
  }

  // The gap from the write cursor to the play cursor: in a ring of 1000, 900 and 100 give 200,
  // which Lock returns as two parts of 100. A lost buffer gets a third of the ring before it
  // restarts.
  const std::uint32_t amount = lost ? bufferSize / 3 : (play + bufferSize - writeCursor) % bufferSize;
  position = std::min(position + amount, DataLength());
  void* part1 = nullptr;
  void* part2 = nullptr;
  DWORD size1 = 0;
  DWORD size2 = 0;
  if (FAILED(buffer.Lock(writeCursor, amount, &part1, &size1, &part2, &size2, 0))) return;
  if (endSeen) endDistance = endDistance > amount ? endDistance - amount : 0;
  // Taken before Stream can set endSeen, to tell an end already counting down from one found in
  // this refill.
  const bool endKnown = endSeen != 0;
  if (part1) Stream(static_cast<std::uint8_t*>(part1), size1);
  if (part2) Stream(static_cast<std::uint8_t*>(part2), size2);
  if (!endKnown && endSeen) endDistance = (writeCursor + bufferSize - play) % bufferSize;
  buffer.Unlock(part1, size1, part2, size2);
  writeCursor = (writeCursor + amount) % bufferSize;
  if (lost) buffer.Play(DSBPLAY_LOOPING);
}

std::uint32_t CDSSound::GetPositionBytes() {
  if ((!playing && !paused) || !buffer) return position;
  DWORD status = 0;
  buffer.GetStatus(&status);
  const bool lost = (status & DSBSTATUS_BUFFERLOST) != 0;
  DWORD play = 0;
  DWORD write = 0;
  const std::uint32_t length = DataLength();
  if (whole) {
    if (lost || FAILED(buffer.GetCurrentPosition(&play, &write)) || length == 0) return position;
    return play % length;
  }
  // The timer thread counts the same bytes.
  lib::SoundLock lock;
  if (!lost && SUCCEEDED(buffer.GetCurrentPosition(&play, &write)) && bufferSize) {
    play %= bufferSize;
    // Update counts the same way, and both move lastPlayCursor, so no byte is counted twice.
    playedBytes += static_cast<std::int32_t>(Advance(play));
    lastPlayCursor = play;
  }
  std::int64_t played = playedBytes;
  // Below zero, the cursor is still in the previous loop: -20000 with a length of 100000 reports
  // 80000.
  if (played < 0) played = std::max<std::int64_t>(0, played + length);
  return static_cast<std::uint32_t>(std::min<std::int64_t>(played, length));
}
