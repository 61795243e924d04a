// The 32 sample channels of an application: matching sounds to channels,
// clearing them, and the operations by channel, by sound and on the main
// volume and pan.
#include <algorithm>

#include "qvx/memory.h"
#include "qvx/sound_manager.h"
#include "sound/sound_entry.h"

namespace lib = qvx::lib;

namespace {

// Controls an application's sample channels. Public calls take a 1-based channel number that
// ChannelAt turns into a channel or null, and calls by sound first find the first channel holding
// it, then use the call by number. A channel keeps its own volume, pan and frequency apart from
// the sound object playing on it, so settings can be made while it is idle. Main volume and pan
// are combined with the channel's values whenever either side changes. ClearChannel is the one
// place here that lets go of a channel's sound.
constexpr std::int32_t kMaxChannelVolume = 100;
constexpr std::int32_t kMaxChannelPan = 100;
// Brings both settings to the sound object's scale: volume to 0..1000 and pan to -1000..1000.
constexpr std::int32_t kSoundScale = 10;

// The first channel holding a sample sound, or null (MIDI and null sounds too).
SoundChannel* ChannelOfSample(MediaApp* app, std::uint32_t kind, qvx::Word sound) {
  if (!app || kind == qvx::kSoundKindMidi || !sound) return nullptr;
  // When nothing matches the search returns 0, which ChannelAt answers with null.
  return lib::ChannelAt(app, lib::FindChannelOfSound(app, sound));
}

// Stops at channelCount, and at the array's size as well, so a bad count cannot run past the end.
template <typename Visit>
void ForEachChannelInUse(MediaApp* app, Visit visit) {
  for (std::int32_t i = 0; i < app->channelCount && i < qvx::kSoundChannelCount; ++i) visit(app->channels[i]);
}

}  // namespace

namespace qvx::lib {

// The count leaves out the terminator, which is added here, so the source need not have one.
// Returns null when memory runs out.
template <typename Char>
Char* CopyText(const Char* text, std::size_t count) {
  Char* copy = nullptr;
  if (!AllocateBlock(count + 1, copy, false)) return nullptr;
  std::copy(text, text + count, copy);
  copy[count] = Char{};
  return copy;
}
// The template's body is only in this file, so the two character types used elsewhere are
// instantiated here.
template char* CopyText<char>(const char*, std::size_t);
template wchar_t* CopyText<wchar_t>(const wchar_t*, std::size_t);

// Number 1 is channels[0]. Null app, 0, negative numbers and numbers past channelCount give null,
// and the calls by number rely on this as their only range check.
SoundChannel* ChannelAt(MediaApp* app, std::int32_t number) {
  if (!app || number < 1 || number > app->channelCount || number > kSoundChannelCount) return nullptr;
  return &app->channels[number - 1];
}

// Stays true after playback has ended, until the channel is cleared; IsActive tells whether it
// still plays.
bool HoldsSound(const SoundChannel& channel) { return channel.sound != 0 || channel.name != nullptr; }

// A paused sound counts as active, which keeps IsChannelPlaying from clearing it.
bool IsActive(const SoundChannel& channel) {
  return channel.soundObject && (channel.soundObject->IsPlaying() || channel.soundObject->IsPaused());
}

// The word is either a sound number or a pointer to a name. A number of 0 matches nothing, so
// empty channels are not taken for a match; a name matches only channels that hold one, ignoring
// case.
bool ChannelHolds(const SoundChannel& channel, Word sound) {
  if (!IsSoundName(sound)) return sound != 0 && channel.sound == sound;
  if (!channel.name) return false;
  if (channel.flags & kPlayAnsiName) {
    return TextForm<char>::EqualNoCase(static_cast<const char*>(channel.name), reinterpret_cast<const char*>(sound));
  }
  if (channel.flags & kPlayWideName) {
    return TextForm<wchar_t>::EqualNoCase(static_cast<const wchar_t*>(channel.name),
                                          reinterpret_cast<const wchar_t*>(sound));
  }
  return false;
}

// The loop ends when ChannelAt returns null, so it covers channels 1 to channelCount and returns 0
// for a null app. The lowest channel wins when several hold the sound.
std::int32_t FindChannelOfSound(MediaApp* app, Word sound) {
  for (std::int32_t number = 1; SoundChannel* channel = ChannelAt(app, number); ++number) {
    if (ChannelHolds(*channel, sound)) return number;
  }
  return 0;
}

// The object is detached before it is stopped and released, so the channel never points to a
// released object. Volume, pan and frequency are kept for the next sound.
void ClearChannel(SoundChannel& channel) {
  if (CSound* sound = channel.soundObject) {
    channel.soundObject = nullptr;
    sound->Stop(1, 1);
    sound->Release();
  }
  FreeMemory(&channel.name);
  channel.name = nullptr;
  channel.sound = 0;
  // Only the lock survives; the flags telling the name's width go along with the name.
  channel.flags &= kChannelLocked;
}

void ApplyChannelVolume(const MediaApp& app, const SoundChannel& channel) {
  // Both volumes are 0..100, so 50 on the channel and 80 on the main volume give 50 * 80 / 10 =
  // 400 out of 1000.
  if (channel.soundObject) channel.soundObject->SetVolume(channel.volume * app.masterVolume / kSoundScale);
}

void ApplyChannelPan(const MediaApp& app, const SoundChannel& channel) {
  if (!channel.soundObject) return;
  // Pans add up and the sum is limited before scaling: 80 on the channel and 50 on the main pan
  // make 130, cut to 100 and passed on as 1000.
  const std::int32_t pan = std::clamp(channel.pan + app.masterPan, -kMaxChannelPan, kMaxChannelPan);
  channel.soundObject->SetPan(pan * kSoundScale);
}

void StopMediaAppSounds(MediaApp* app) {
  StopSound(app, kSoundKindMidi, 0);
  StopSound(app, kSoundKindSample, 0);
}

// Walks the whole array rather than channelCount, so a sound still held by a channel above a
// lowered count is stopped too. Number 0 stops every channel with a sound number; channels whose
// number is 0 are left alone.
void StopBankSamples(MediaApp* app, std::int32_t number) {
  if (!app) return;
  for (SoundChannel& channel : app->channels) {
    if (channel.sound != 0 && (number == 0 || channel.sound == number)) ClearChannel(channel);
  }
}

}  // namespace qvx::lib

// ---------------------------------------------------------------------------
// By channel

std::int32_t StopChannel(MediaApp* app, std::int32_t number) {
  // A locked channel is stopped as well and stays locked.
  if (SoundChannel* channel = lib::ChannelAt(app, number)) lib::ClearChannel(*channel);
  return 0;
}

std::int32_t PauseChannel(MediaApp* app, std::int32_t number) {
  SoundChannel* channel = lib::ChannelAt(app, number);
  if (!channel || !channel->soundObject) return 0;
  CSound& sound = *channel->soundObject;
  // Pausing twice is harmless: a sound already paused is not paused again and the call returns 0.
  return sound.IsPlaying() && !sound.IsPaused() ? sound.Pause() : 0;
}

std::int32_t ResumeChannel(MediaApp* app, std::int32_t number) {
  SoundChannel* channel = lib::ChannelAt(app, number);
  return channel && channel->soundObject && channel->soundObject->IsPaused() ? channel->soundObject->Resume() : 0;
}

// More than a query: a channel whose sound has ended is cleared here, which releases its object
// and name. After that FindSoundChannel no longer finds the sound on it.
std::int32_t IsChannelPlaying(MediaApp* app, std::int32_t number) {
  SoundChannel* channel = lib::ChannelAt(app, number);
  if (!channel || !lib::HoldsSound(*channel)) return 0;
  if (lib::IsActive(*channel)) return 1;
  lib::ClearChannel(*channel);
  return 0;
}

std::int32_t IsChannelPaused(MediaApp* app, std::int32_t number) {
  const SoundChannel* channel = lib::ChannelAt(app, number);
  return channel && channel->soundObject && channel->soundObject->IsPaused() ? 1 : 0;
}

std::int32_t LockChannel(MediaApp* app, std::int32_t number, qvx::Bool32 lock) {
  if (SoundChannel* channel = lib::ChannelAt(app, number)) {
    channel->flags = lock ? channel->flags | qvx::kChannelLocked : channel->flags & ~qvx::kChannelLocked;
  }
  return 0;
}

// Limits the count to 1..32, so 0 becomes 1 and 40 becomes 32. Lowering it does not stop the
// channels above the new count, but calls by number no longer reach them.
std::int32_t SetChannelCount(MediaApp* app, std::int32_t count) {
  if (!app) return 0;
  app->channelCount = std::clamp(count, 1, qvx::kSoundChannelCount);
  return app->channelCount;
}

std::int32_t FindSoundChannel(MediaApp* app, qvx::Word sound) { return app ? lib::FindChannelOfSound(app, sound) : 0; }

// The limited value is stored even when the channel has no sound object, and is then applied if
// there is one.
std::int32_t SetChannelVolume(MediaApp* app, std::int32_t number, std::int32_t volume) {
  if (SoundChannel* channel = lib::ChannelAt(app, number)) {
    channel->volume = std::clamp(volume, 0, kMaxChannelVolume);
    lib::ApplyChannelVolume(*app, *channel);
  }
  return 0;
}

std::int32_t SetChannelPan(MediaApp* app, std::int32_t number, std::int32_t pan) {
  if (SoundChannel* channel = lib::ChannelAt(app, number)) {
    channel->pan = std::clamp(pan, -kMaxChannelPan, kMaxChannelPan);
    lib::ApplyChannelPan(*app, *channel);
  }
  return 0;
}

std::int32_t SetChannelFrequency(MediaApp* app, std::int32_t number, std::int32_t frequency) {
  if (SoundChannel* channel = lib::ChannelAt(app, number)) {
    // Stored as given, with no range check, unlike volume and pan.
    channel->frequency = frequency;
    if (channel->soundObject) channel->soundObject->SetFrequency(frequency);
  }
  return 0;
}

// Nothing is stored, so on a channel without a sound object the position is simply dropped.
std::int32_t SetChannelPosition(MediaApp* app, std::int32_t number, std::uint32_t milliseconds) {
  const SoundChannel* channel = lib::ChannelAt(app, number);
  if (channel && channel->soundObject) channel->soundObject->SetPositionMs(milliseconds);
  return 0;
}

// Returns the channel's own 0..100 setting, without the main volume. A 0 can also mean that there
// is no such channel.
std::int32_t GetChannelVolume(MediaApp* app, std::int32_t number) {
  const SoundChannel* channel = lib::ChannelAt(app, number);
  return channel ? channel->volume : 0;
}

std::int32_t GetChannelPan(MediaApp* app, std::int32_t number) {
  const SoundChannel* channel = lib::ChannelAt(app, number);
  return channel ? channel->pan : 0;
}

std::int32_t GetChannelFrequency(MediaApp* app, std::int32_t number) {
  const SoundChannel* channel = lib::ChannelAt(app, number);
  if (!channel) return 0;
  // The playing object's value comes first; the stored one is the answer only while the channel
  // has no object.
  return channel->soundObject ? channel->soundObject->GetFrequency() : channel->frequency;
}

std::uint32_t GetChannelPosition(MediaApp* app, std::int32_t number) {
  const SoundChannel* channel = lib::ChannelAt(app, number);
  return channel && channel->soundObject ? channel->soundObject->GetPositionMs() : 0;
}

std::uint32_t GetChannelDuration(MediaApp* app, std::int32_t number) {
  const SoundChannel* channel = lib::ChannelAt(app, number);
  return channel && channel->soundObject ? channel->soundObject->GetDurationMs() : 0;
}

// ---------------------------------------------------------------------------
// By sound: the first channel that holds it

namespace {

// Turns a pointer into app->channels back into a 1-based number: channels + 4 gives 5. Null gives
// 0, which the calls by number reject, so a sound that is not found has no effect.
std::int32_t ChannelNumberOf(MediaApp* app, const SoundChannel* channel) {
  return channel ? static_cast<std::int32_t>(channel - app->channels) + 1 : 0;
}

}  // namespace

// MIDI, a zero sound and a sound on no channel all end as channel 0 and do nothing. If several
// channels hold the sound, only the first is changed.
std::int32_t SetSoundVolume(MediaApp* app, std::uint32_t kind, qvx::Word sound, std::int32_t volume) {
  return SetChannelVolume(app, ChannelNumberOf(app, ChannelOfSample(app, kind, sound)), volume);
}

std::int32_t SetSoundPan(MediaApp* app, std::uint32_t kind, qvx::Word sound, std::int32_t pan) {
  return SetChannelPan(app, ChannelNumberOf(app, ChannelOfSample(app, kind, sound)), pan);
}

std::int32_t SetSoundFrequency(MediaApp* app, std::uint32_t kind, qvx::Word sound, std::int32_t frequency) {
  return SetChannelFrequency(app, ChannelNumberOf(app, ChannelOfSample(app, kind, sound)), frequency);
}

std::int32_t SetSoundPosition(MediaApp* app, std::uint32_t kind, qvx::Word sound, std::uint32_t milliseconds) {
  return SetChannelPosition(app, ChannelNumberOf(app, ChannelOfSample(app, kind, sound)), milliseconds);
}

// Returns 0 when no channel holds the sound, the same answer as for a volume of 0.
std::int32_t GetSoundVolume(MediaApp* app, std::uint32_t kind, qvx::Word sound) {
  return GetChannelVolume(app, ChannelNumberOf(app, ChannelOfSample(app, kind, sound)));
}

std::int32_t GetSoundPan(MediaApp* app, std::uint32_t kind, qvx::Word sound) {
  return GetChannelPan(app, ChannelNumberOf(app, ChannelOfSample(app, kind, sound)));
}

std::int32_t GetSoundFrequency(MediaApp* app, std::uint32_t kind, qvx::Word sound) {
  return GetChannelFrequency(app, ChannelNumberOf(app, ChannelOfSample(app, kind, sound)));
}

std::uint32_t GetSoundPosition(MediaApp* app, std::uint32_t kind, qvx::Word sound) {
  return GetChannelPosition(app, ChannelNumberOf(app, ChannelOfSample(app, kind, sound)));
}

std::uint32_t GetSoundDuration(MediaApp* app, std::uint32_t kind, qvx::Word sound) {
  return GetChannelDuration(app, ChannelNumberOf(app, ChannelOfSample(app, kind, sound)));
}

// ---------------------------------------------------------------------------
// Main settings

std::int32_t SetMainVolume(MediaApp* app, std::uint32_t kind, std::int32_t volume) {
  if (!app || kind != qvx::kSoundKindSample) return 0;
  app->masterVolume = std::clamp(volume, 0, kMaxChannelVolume);
  // Each object was given the product of both volumes, so it must be set again. The channels' own
  // volumes are not touched, so raising the main volume later restores the old balance.
  ForEachChannelInUse(app, [app](const SoundChannel& channel) { lib::ApplyChannelVolume(*app, channel); });
  return 0;
}

std::int32_t SetMainPan(MediaApp* app, std::uint32_t kind, std::int32_t pan) {
  if (!app || kind != qvx::kSoundKindSample) return 0;
  app->masterPan = std::clamp(pan, -kMaxChannelPan, kMaxChannelPan);
  // Sums are limited afresh from the stored channel pans, so a pan cut off at the edge comes back
  // when the main pan returns to 0.
  ForEachChannelInUse(app, [app](const SoundChannel& channel) { lib::ApplyChannelPan(*app, channel); });
  return 0;
}

// For kinds other than samples the answer is 0, as it is for a null app.
std::int32_t GetMainVolume(MediaApp* app, std::uint32_t kind) {
  return app && kind == qvx::kSoundKindSample ? app->masterVolume : 0;
}

std::int32_t GetMainPan(MediaApp* app, std::uint32_t kind) {
  return app && kind == qvx::kSoundKindSample ? app->masterPan : 0;
}
