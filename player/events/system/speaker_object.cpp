/*
 * Carries out the sound conditions, actions and expressions by turning their parameters into calls
 * on the sound player and the sound library. One routine often serves several numbers and picks
 * its operation from the number in the record or token, so its cases must agree with the tables
 * that lead to it. Conditions end in Answer, which applies the negation, while a missing sound
 * parameter returns false before that in either form. The switches for samples and music are
 * tested per operation, as some calls go through even when sound is off. Between calls only
 * SampleJustFinished keeps state, in its own record.
 */
#include "events/system/speaker_object.h"

#include <algorithm>
#include <array>
#include <optional>

#include "events/common/common_records.h"
#include "events/expressions/expression_evaluator.h"
#include "events/expressions/value_conversions.h"
#include "events/special/expression_arguments.h"
#include "qvx/runtime_globals.h"
#include "qvx/sound_bank.h"
#include "runner/header/run_header_state.h"
#include "shell/program_state.h"
#include "shell/sound/sound_calls.h"
#include "shell/sound/sound_player.h"

namespace qvx::player {

namespace {

// Channels count from 1. The value 0 is passed to PlaySample when the event names no channel.
constexpr std::int32_t kFirstChannel = 1;
constexpr std::int32_t kLastChannel = 32;
constexpr std::uint16_t kUninterruptible = 0x0001;  // of a sample parameter's flags
// Flags of PlaySample and PlayMusic.
constexpr std::uint32_t kTakesBusyChannel = 0x02;
// Set whenever an event supplies a loop count; the calls without this flag pass 0 loops.
constexpr std::uint32_t kLoopCount = 0x10;
// With the by-name flags the sound argument is a pointer to text instead of a sound number.
constexpr std::uint32_t kSampleByName = 0x10000 | kPlayByName;
constexpr std::uint32_t kMusicByName = 0x20000 | kPlayByName;
// Bits of IsSoundPlaying and IsSoundPaused for no sound.
constexpr std::int32_t kSamplesBit = 1;
constexpr std::int32_t kMusicBit = 2;

// Music parameters have the same layout and are read into this type as well.
struct SampleParameter {
  Word sound;
  std::uint32_t playFlags;  // kTakesBusyChannel when uninterruptible
};
// Codes 6 and 7: the sound's number, then its flags.
std::optional<SampleParameter> SampleOf(const std::byte* parameter) {
  const std::byte* data = ParameterData(parameter, 2 * sizeof(std::uint16_t));
  if (!data) return std::nullopt;
  // Only bit 0 counts: flags 0x0003 give kTakesBusyChannel, flags 0x0002 give 0.
  const bool uninterruptible = Load<std::uint16_t>(data + 2) & kUninterruptible;
  return SampleParameter{Load<std::uint16_t>(data), uninterruptible ? kTakesBusyChannel : 0u};
}

std::int16_t Number(const std::byte* record) { return Load<std::int16_t>(record + kRecordNumber); }
bool SamplesOn() { return Globals().soundFlags & kSoundSamplesOn; }
bool MusicOn() { return Globals().soundFlags & kSoundMusicOn; }
MediaApp* Library() { return Globals().mediaApp; }
// 1 and 32 pass, 0 and 33 do not. Actions skip a channel outside the range, conditions treat it as
// neither playing nor paused, and expressions give 0 for it.
bool IsChannel(std::int32_t channel) { return channel >= kFirstChannel && channel <= kLastChannel; }

// The library is looked up at each call, so no handle is kept here. Queries leave value at 0.
std::int32_t Sound(SoundOperation operation, std::uint32_t kind, Word sound, std::int32_t value = 0) {
  return SoundCalls().Sound(Library(), operation, kind, sound, value);
}
std::int32_t Channel(ChannelOperation operation, std::int32_t channel, std::int32_t value = 0) {
  return SoundCalls().Channel(Library(), operation, channel, value);
}

// A condition's answer, turned by its negation.
bool Answer(const std::byte* record, bool holds) { return holds != IsNegated(record); }

// The name a sound is played by: a file-name parameter's field, read no
// further than the field and the parameter and cut to end inside it, or
// a string expression's result.
class SoundName {
 public:
  SoundName(RunHeader& header, const std::byte* parameter) {
    // In this branch text_ holds the expression's result; in the file-name case it stays null and
    // text() falls back to the buffer.
    if (!parameter || !IsFileNameParameter(ParameterCodeOf(parameter))) {
      text_ = ParameterText(header, parameter);
      return;
    }
    // The parameter's own size is a signed word, and a negative one is taken as 0 so that the
    // conversion to size_t cannot turn it into a huge length.
    const auto size = static_cast<std::size_t>(std::max<std::int16_t>(Load<std::int16_t>(parameter), 0));
    // The size is compared first because the unsigned subtraction would wrap for a parameter
    // ending before the field. Ten bytes after the field's start allow 5 units of two bytes, and
    // one unit of the buffer is held back for the ending 0.
    const std::size_t units =
        size > kFileName.at ? std::min((size - kFileName.at) / sizeof(wchar_t), kFileName.units - 1) : 0;
    const std::byte* field = parameter + kFileName.at;
    std::size_t length = 0;
    while (length < units && Load<wchar_t>(field + length * sizeof(wchar_t))) {
      buffer_[length] = Load<wchar_t>(field + length * sizeof(wchar_t));
      ++length;
    }
    buffer_[length] = L'\0';
  }
  SoundName(const SoundName&) = delete;
  SoundName& operator=(const SoundName&) = delete;
  // The pointer may lead into buffer_, so it must not be used after this object is gone.
  const wchar_t* text() const { return text_ ? text_ : buffer_.data(); }

 private:
  const wchar_t* text_ = nullptr;
  // Zeroed at the start, so text() gives an empty string even if text_ ends up null.
  std::array<wchar_t, kFileName.units> buffer_{};
};

// The argument of the expression at the token pointer.
RunValue Argument(RunHeader& header) {
  // This moves the token pointer. Whatever a caller needs from the token itself, such as its
  // number, must be read beforehand.
  StepOverToken(header.state->events);
  return EvaluateExpression(header);
}
std::int16_t TokenNumber(RunHeader& header) { return EventNumber(CurrentTokenCode(header.state->events)); }

}  // namespace

bool SampleNotPlaying(RunHeader& header, std::byte* record, Word) {
  const std::optional<SampleParameter> sample = SampleOf(ConditionParameter(record, 0));
  if (!sample) return false;
  // Sound 0 is filtered out because the library takes 0 as a question about all samples, as
  // NoSamplePlaying uses it. With samples off, or with sound 0, the sample counts as not playing
  // and the plain condition holds.
  const bool playing = SamplesOn() && sample->sound && Sound(SoundOperation::IsPlaying, kSoundKindSample, sample->sound) > 0;
  return Answer(record, !playing);
}

bool MusicNotPlaying(RunHeader& header, std::byte* record, Word) {
  const std::optional<SampleParameter> music = SampleOf(ConditionParameter(record, 0));
  if (!music) return false;
  const bool playing = MusicOn() && music->sound && Sound(SoundOperation::IsPlaying, kSoundKindMidi, music->sound) > 0;
  return Answer(record, !playing);
}

bool NoSamplePlaying(RunHeader&, std::byte* record, Word) {
  // Asked about sound 0, the library answers in bits, so the sample bit is tested here instead of
  // a result above 0.
  return Answer(record, !(SamplesOn() && (Sound(SoundOperation::IsPlaying, kSoundKindSample, 0) & kSamplesBit)));
}

bool NoMusicPlaying(RunHeader&, std::byte* record, Word) {
  return Answer(record, !(MusicOn() && (Sound(SoundOperation::IsPlaying, kSoundKindMidi, 0) & kMusicBit)));
}

bool SampleJustFinished(RunHeader& header, std::byte* record, Word) {
  // The second parameter's word: set while the sample was seen playing.
  const std::optional<SampleParameter> sample = SampleOf(ConditionParameter(record, 0));
  // The second parameter must have room for the word, as it is written to below.
  const std::byte* kept = ParameterData(ConditionParameter(record, 1), sizeof(std::uint16_t));
  if (!sample || !kept) return false;
  // ParameterData gives a const pointer, so its distance from the record's start is used to reach
  // the same bytes through the writable record.
  std::byte* word = record + (kept - record);
  // With samples switched off a sample counts as playing, so that it
  // does not seem to end when the switch is turned.
  const bool playing = !SamplesOn() || (sample->sound && Sound(SoundOperation::IsPlaying, kSoundKindSample, sample->sound) != 0);
  // Clearing the word makes the end count once. Seen playing, the word becomes 1 and the answer is
  // false; at the next check with the sample over it returns to 0 and the answer is true; after
  // that it is false until the sample has been seen playing again.
  if (Load<std::uint16_t>(word) && !playing) {
    Store(word, std::uint16_t{0});
    return Answer(record, true);
  }
  if (playing) Store(word, std::uint16_t{1});
  return Answer(record, false);
}

bool SampleIsPaused(RunHeader& header, std::byte* record, Word) {
  const std::optional<SampleParameter> sample = SampleOf(ConditionParameter(record, 0));
  if (!sample) return false;
  // The sample switch is not consulted, so a paused sample is still reported as paused while
  // samples are off. MusicIsPaused below does require its switch.
  return Answer(record, Sound(SoundOperation::IsPaused, kSoundKindSample, sample->sound) & kSamplesBit);
}

bool MusicIsPaused(RunHeader&, std::byte* record, Word) {
  return Answer(record, MusicOn() && (Sound(SoundOperation::IsPaused, kSoundKindMidi, 0) & kMusicBit));
}

bool ChannelNotPlaying(RunHeader& header, std::byte* record, Word) {
  const std::int32_t channel = ParameterInteger(header, ConditionParameter(record, 0));
  // A channel such as 40 is not playing, so the plain condition holds for it without a call to the
  // library.
  const bool playing = IsChannel(channel) && SamplesOn() && Channel(ChannelOperation::IsPlaying, channel) > 0;
  return Answer(record, !playing);
}

bool ChannelIsPaused(RunHeader& header, std::byte* record, Word) {
  const std::int32_t channel = ParameterInteger(header, ConditionParameter(record, 0));
  return Answer(record, IsChannel(channel) && (Channel(ChannelOperation::IsPaused, channel) & kSamplesBit));
}

void ActionPlaySample(RunHeader& header, std::byte* record) {
  const std::optional<SampleParameter> sample = SampleOf(ActionParameter(record, 0));
  if (!sample) return;
  // Number 0 has the sound alone; number 4 carries a loop count as its second parameter.
  if (Number(record) == 0) {
    PlaySample(sample->sound, sample->playFlags, 0, 0);
  } else {
    const std::int32_t loops = ParameterInteger(header, ActionParameter(record, 1));
    PlaySample(sample->sound, sample->playFlags | kLoopCount, loops, 0);
  }
}

void ActionPlayMusic(RunHeader& header, std::byte* record) {
  const std::optional<SampleParameter> music = SampleOf(ActionParameter(record, 0));
  if (!music) return;
  // Number 2 plays without a loop count, number 5 with one.
  if (Number(record) == 2) {
    PlayMusic(music->sound, music->playFlags, 0);
  } else {
    const std::int32_t loops = ParameterInteger(header, ActionParameter(record, 1));
    PlayMusic(music->sound, music->playFlags | kLoopCount, loops);
  }
}

void ActionPlaySampleOnChannel(RunHeader& header, std::byte* record) {
  const std::optional<SampleParameter> sample = SampleOf(ActionParameter(record, 0));
  const std::int32_t channel = ParameterInteger(header, ActionParameter(record, 1));
  // The range has to be checked here, because channel 0 would reach PlaySample as the value used
  // for no particular channel.
  if (!sample || !IsChannel(channel)) return;
  // Number 11 gives a sound and a channel; number 12 adds the loop count as a third parameter.
  if (Number(record) == 11) {
    PlaySample(sample->sound, sample->playFlags, 0, channel);
  } else {
    const std::int32_t loops = ParameterInteger(header, ActionParameter(record, 2));
    PlaySample(sample->sound, sample->playFlags | kLoopCount, loops, channel);
  }
}

void ActionPlayByName(RunHeader& header, std::byte* record) {
  // The name must be a local that lives to the end of the routine, since sound below is only the
  // address of its text.
  const SoundName name(header, ActionParameter(record, 0));
  const auto sound = reinterpret_cast<Word>(name.text());
  switch (Number(record)) {
    case 26:
      PlayMusic(sound, kMusicByName, 0);
      break;
    case 27:
      PlayMusic(sound, kMusicByName | kLoopCount, ParameterInteger(header, ActionParameter(record, 1)));
      break;
    case 28: {
      const std::int32_t channel = ParameterInteger(header, ActionParameter(record, 1));
      if (IsChannel(channel)) PlaySample(sound, kSampleByName, 0, channel);
      break;
    }
    case 29: {
      const std::int32_t channel = ParameterInteger(header, ActionParameter(record, 1));
      // The loop count is evaluated before the channel is checked, so its expression runs even
      // when nothing is played.
      const std::int32_t loops = ParameterInteger(header, ActionParameter(record, 2));
      if (IsChannel(channel)) PlaySample(sound, kSampleByName | kLoopCount, loops, channel);
      break;
    }
    default:
      break;
  }
}

void ActionControlSamples(RunHeader&, std::byte* record) {
  const std::int16_t number = Number(record);
  SoundLibraryCalls& calls = SoundCalls();
  // The numbers handled in this switch act on all samples or on the music and return without
  // reading a parameter. Numbers 6 to 8 leave it to read the sound they address.
  switch (number) {
    case 1:
      calls.StopSound(Library(), kSoundKindSample, 0);
      return;
    case 3:
      calls.StopSound(Library(), kSoundKindMidi, 0);
      return;
    case 9:
    case 10:
      // Pausing and resuming depend on the switch, while the two stops above are sent whatever it
      // says.
      if (MusicOn()) Sound(number == 9 ? SoundOperation::Pause : SoundOperation::Resume, kSoundKindMidi, 0);
      return;
    case 24:
    case 25:
      if (SamplesOn()) Sound(number == 24 ? SoundOperation::Pause : SoundOperation::Resume, kSoundKindSample, 0);
      return;
    default:
      break;
  }
  const std::optional<SampleParameter> sample = SampleOf(ActionParameter(record, 0));
  if (!sample) return;
  if (number == 6) {
    // Sound 0 stops every sample, whatever the switch says.
    if (!sample->sound || SamplesOn()) calls.StopSound(Library(), kSoundKindSample, sample->sound);
  } else if ((number == 7 || number == 8) && SamplesOn()) {
    // Number 7 pauses the sample and number 8 resumes it.
    Sound(number == 7 ? SoundOperation::Pause : SoundOperation::Resume, kSoundKindSample, sample->sound);
  }
}

void ActionControlChannel(RunHeader& header, std::byte* record) {
  const std::int32_t channel = ParameterInteger(header, ActionParameter(record, 0));
  if (!IsChannel(channel)) return;
  // The second parameter is evaluated on demand, because only the setters 16, 17, 18 and 32 use
  // it. When 18 is skipped with samples off, its expression is not evaluated either.
  auto value = [&] { return ParameterInteger(header, ActionParameter(record, 1)); };
  switch (Number(record)) {
    case 13:
      if (SamplesOn()) Channel(ChannelOperation::Pause, channel);
      break;
    case 14:
      if (SamplesOn()) Channel(ChannelOperation::Resume, channel);
      break;
    case 15:
      if (SamplesOn()) Channel(ChannelOperation::Stop, channel);
      break;
    case 16:
      // Position, volume, frequency and the lock are sent even with samples off; pause, resume,
      // stop and pan are not.
      Channel(ChannelOperation::SetPosition, channel, value());
      break;
    case 17:
      Channel(ChannelOperation::SetVolume, channel, value());
      break;
    case 18:
      if (SamplesOn()) Channel(ChannelOperation::SetPan, channel, value());
      break;
    case 30:
      // The value tells the two apart: 1 for action 30 locks the channel, 0 for action 31 releases
      // it.
      Channel(ChannelOperation::Lock, channel, 1);
      break;
    case 31:
      Channel(ChannelOperation::Lock, channel, 0);
      break;
    case 32:
      Channel(ChannelOperation::SetFrequency, channel, value());
      break;
    default:
      break;
  }
}

void ActionSetSoundValue(RunHeader& header, std::byte* record) {
  const std::optional<SampleParameter> sample = SampleOf(ActionParameter(record, 0));
  if (!sample) return;
  // Evaluated before the number is looked at, so the expression runs even when pan is skipped
  // below because samples are off.
  const std::int32_t value = ParameterInteger(header, ActionParameter(record, 1));
  switch (Number(record)) {
    case 19:
      Sound(SoundOperation::SetPosition, kSoundKindSample, sample->sound, value);
      break;
    case 21:
      Sound(SoundOperation::SetVolume, kSoundKindSample, sample->sound, value);
      break;
    case 23:
      if (SamplesOn()) Sound(SoundOperation::SetPan, kSoundKindSample, sample->sound, value);
      break;
    case 33:
      Sound(SoundOperation::SetFrequency, kSoundKindSample, sample->sound, value);
      break;
    default:
      break;
  }
}

void ActionSetMainValue(RunHeader& header, std::byte* record) {
  const std::int32_t value = ParameterInteger(header, ActionParameter(record, 0));
  // Any number but 20 sets the pan, which in the action table means 22.
  const MainOperation operation = Number(record) == 20 ? MainOperation::SetVolume : MainOperation::SetPan;
  SoundCalls().Main(Library(), operation, kSoundKindSample, value);
}

void MainVolumeExpression(RunHeader& header) {
  PutInteger(header, SoundCalls().Main(Library(), MainOperation::GetVolume, kSoundKindSample, 0));
}
void MainPanExpression(RunHeader& header) {
  PutInteger(header, SoundCalls().Main(Library(), MainOperation::GetPan, kSoundKindSample, 0));
}

void NamedSoundExpression(RunHeader& header) {
  // The number must be taken before Argument moves the pointer to the name's expression. Number 1
  // has no case below and keeps the volume set as the default.
  const std::int16_t number = TokenNumber(header);
  const RunValue name = Argument(header);
  SoundOperation operation = SoundOperation::GetVolume;
  switch (number) {
    case 4: operation = SoundOperation::GetPan; break;
    case 6: operation = SoundOperation::GetPosition; break;
    case 8: operation = SoundOperation::GetDuration; break;
    case 10: operation = SoundOperation::GetFrequency; break;
    default: break;
  }
  const std::int32_t sound =
      SoundCalls().FindSound(Library(), kSoundKindSample, IsText(name) && name.text ? name.text : kEmptyText);
  // A lookup result of 0 means no sound was found. It must not be passed on, since the library
  // takes sound 0 to mean all of them.
  PutInteger(header, sound ? Sound(operation, kSoundKindSample, static_cast<Word>(sound)) : 0);
}

void ChannelValueExpression(RunHeader& header) {
  // Read before the argument for the same reason as in NamedSoundExpression; here number 2 is the
  // one that falls to the volume.
  const std::int16_t number = TokenNumber(header);
  const std::int32_t channel = ValueAsInteger(Argument(header));
  ChannelOperation operation = ChannelOperation::GetVolume;
  switch (number) {
    case 5: operation = ChannelOperation::GetPan; break;
    case 7: operation = ChannelOperation::GetPosition; break;
    case 9: operation = ChannelOperation::GetDuration; break;
    case 11: operation = ChannelOperation::GetFrequency; break;
    default: break;
  }
  PutInteger(header, IsChannel(channel) ? Channel(operation, channel) : 0);
}

}  // namespace qvx::player
