// CSound: what every sound keeps whatever plays it: its source, position,
// loops and settings, and the conversions between bytes and milliseconds.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "qvx/filter_impl.h"
#include "qvx/memory.h"
#include "qvx/sound_filters.h"
#include "qvx/sound_manager.h"
#include "qvx/streams.h"
#include "sound/pcm_conversion.h"
#include "sound/sound_api.h"

QVX_EXPORT_VTABLE(CSound_vtable, 6CSound);
QVX_DECLARE_TABLE_HEAD(soundTableHead, 6CSound);

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
// One body answers IsPaused for sounds and GetPalette for image filters.
#if defined(__i386__)
static_assert(offsetof(CSound, paused) == offsetof(CFilterImpl, palette));
#endif
#pragma GCC diagnostic pop

namespace {

constexpr std::int32_t kFullVolume = 1000;
// Size of the record GetFormat writes: the 18 bytes of WAVEFORMATEX and 2 zero bytes.
constexpr std::size_t kFormatRecordBytes = 20;

// Clears the caller's pointer as well, so a second call on the same field does nothing; Release
// and the destructor rely on that.
void ReleaseSource(CSoundFilter*& source) {
  if (!source) return;
  source->Close();
  source->Release();
  source = nullptr;
}

// Milliseconds from bytes of a format, truncated; 0 without a rate.
std::uint32_t BytesToMs(std::uint32_t bytes, const WAVEFORMATEX& format) {
  if (format.nAvgBytesPerSec == 0) return 0;
  // Multiplied in 64 bits, as 32 would overflow from 4,294,968 bytes on. At 176400 bytes a second,
  // 88200 bytes give 500.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(bytes) * 1000 / format.nAvgBytesPerSec);
}

}  // namespace

// Builds a sound in memory the caller supplies. It sets the function table itself and shares
// Initialize with the constructor, so a new field has to get its first value there.
CSound* CSound_Construct(CSound* self, CSoundManager* manager) {
  qvx::SetTableFromHead(self, soundTableHead);
  self->Initialize(manager);
  return self;
}

void CSound_Destruct(CSound* self) { self->~CSound(); }

CSound::CSound(CSoundManager* owner) { Initialize(owner); }

void CSound::Initialize(CSoundManager* owner) {
  manager = owner;
  source = nullptr;
  position = startPosition = 0;
  stream = nullptr;
  owned = 0;
  volume = kFullVolume;
  pan = frequency = 0;
  loopSetting = loopFlag = 0;
  loopCount = loopsLeft = 0;
  reserved = 0;
  playing = paused = whole = 0;
  bufferSize = 0;
  ended = globalFocus = 0;
}

// A sound deleted without Release (one whose open failed) still gives up
// its decoder.
CSound::~CSound() { ReleaseSource(source); }

void* CSound::DeletingDestructor(std::uint32_t flags) {
  this->~CSound();
  if (flags & 1) {
    void* self = this;
    FreeMemory(&self);
  }
  return this;
}

// The old decoder goes first, whatever follows. The input is taken over only at the end, so after
// an error the caller still owns it and the earlier stream remains in place.
std::uint32_t CSound::Open(CInputFile* input, qvx::Bool32 ownsInput, std::uint32_t mode) {
  globalFocus = (mode & qvx::kSoundGlobalFocus) ? 1 : 0;
  ReleaseSource(source);
  CSoundAPI* api = manager ? manager->api : nullptr;
  source = api ? OpenSoundThroughFilters(api->filterManager, input) : nullptr;
  if (!source) return qvx::kSoundNoFilter;
  WAVEFORMATEX output{};
  // The API proposes an output format from the decoder's own. SetFormat is then given what the
  // decoder reports after the request, not the proposal.
  api->GetOutputFormat(source->GetOutputFormat(), &output);
  source->SetOutputFormat(&output);
  const std::uint32_t code =
      SetFormat(source->GetOutputFormat(), source->GetLength(), mode & qvx::kSoundStreamAlways);
  if (code != 0) {
    ReleaseSource(source);
    return code;
  }
  // Opening again on the same stream must not release it, hence the comparison.
  if (owned && stream && stream != input) stream->ReleaseObject();
  stream = input;
  owned = ownsInput ? 1 : 0;
  return 0;
}

std::uint32_t CSound::SetFormat(const WAVEFORMATEX* format, std::uint32_t, std::uint32_t) {
  if (!format || format->wFormatTag != WAVE_FORMAT_PCM) return qvx::kSoundNotPcm;
  // A format without whole blocks or bytes could never be positioned.
  if (format->nBlockAlign == 0 || qvx::lib::PcmBufferBytes(*format) == 0) return qvx::kSoundNotPcm;
  // The base class sets every sound up for streaming, with a buffer of 1.2 seconds.
  bufferSize = qvx::lib::PcmBufferBytes(*format);
  whole = 0;
  return 0;
}

void CSound::Release() {
  // The manager is told first, while the decoder and stream still exist. After the last call here
  // the object is gone.
  if (manager) manager->RemoveSound(this);
  // The decoder goes before the stream it reads.
  ReleaseSource(source);
  if (owned && stream) stream->ReleaseObject();
  stream = nullptr;
  DeletingDestructor(1);
}

std::uint32_t CSound::GetDurationMs() {
  return source ? BytesToMs(source->GetLength(), *source->GetOutputFormat()) : 0;
}

std::uint32_t CSound::GetPositionMs() {
  const std::uint32_t bytes = GetPositionBytes();
  // Without a decoder there is no rate, so the plain position is returned; SetPositionMs likewise
  // passes its number on unchanged.
  return source ? BytesToMs(bytes, *source->GetOutputFormat()) : bytes;
}

void CSound::SetPositionMs(std::uint32_t milliseconds) {
  if (!source) {
    SetPositionBytes(milliseconds, 1);
    return;
  }
  const WAVEFORMATEX& format = *source->GetOutputFormat();
  // At 176400 bytes a second with blocks of 4, 333 ms is byte 58741, cut back to 58740. Rounding
  // comes after the limit, so a length that ends inside a block still gives a whole one.
  std::uint64_t bytes = static_cast<std::uint64_t>(format.nAvgBytesPerSec) * milliseconds / 1000;
  bytes = std::min<std::uint64_t>(bytes, source->GetLength());
  if (format.nBlockAlign) bytes -= bytes % format.nBlockAlign;
  SetPositionBytes(static_cast<std::uint32_t>(bytes), 1);
}

std::int32_t CSound::GetFrequency() {
  // A frequency of 0 means none was set, and the decoder's rate is reported.
  if (frequency || !source) return frequency;
  return static_cast<std::int32_t>(source->GetOutputFormat()->nSamplesPerSec);
}

std::int32_t CSound::GetPan() { return pan; }

void CSound::SetLoop(qvx::Bool32 loop, std::int32_t count) {
  loopSetting = loopFlag = loop ? 1 : 0;
  loopCount = loopsLeft = count;
  // A wholly loaded sound asked to loop with a count of 0 is stopped and changed over to
  // streaming.
  if (whole && loop && count == 0) {
    Stop(1, 1);
    // From now on it streams, through a ring of the streaming size.
    if (source) CSound::SetFormat(source->GetOutputFormat(), source->GetLength(), qvx::kSoundStreamAlways);
    whole = 0;
  }
}

// While playing or paused the current pass is not counted: 3 is reported as 2. Stopped, it is
// reported as 3, and 0 stays 0.
std::int32_t CSound::GetLoopsLeft() { return (playing || paused) && loopsLeft != 0 ? loopsLeft - 1 : loopsLeft; }

// One pass left means that nothing follows it, so the sound no longer counts as looping.
qvx::Bool32 CSound::IsLooping() { return loopsLeft == 1 ? 0 : loopFlag; }

// An active whole sound has not ended, whatever `ended` holds; for the others that field decides.
qvx::Bool32 CSound::HasEnded() { return whole && (playing || paused) ? 0 : ended; }

void CSound::GetFormat(void* format) {
  if (!source || !format) return;
  auto* out = static_cast<std::uint8_t*>(format);
  std::memcpy(out, source->GetOutputFormat(), sizeof(WAVEFORMATEX));
  std::memset(out + sizeof(WAVEFORMATEX), 0, kFormatRecordBytes - sizeof(WAVEFORMATEX));
}
