// The 32 channels: which channel a play takes, the operations by channel
// and by sound, and the main volume and pan.
#include <gtest/gtest.h>

#include "library/sound/sound_fixture.h"
#include "qvx/banks.h"

namespace {

using qvx::test::BufferOf;
using qvx::test::SoundTest;
using qvx::test::TestSound;

class SoundChannels : public SoundTest {
 protected:
  // Runs before the body of each test, so the base has to be able to add sounds once its own
  // constructor is done. 100000 samples outlast the few ticks these tests make.
  SoundChannels() { sample_ = AddSample(TestSound::Counting(100000)); }

  // A channel of 0 leaves the choice to the search, and a sound of 0 stands for the fixture's own
  // sample. PlaySoundW takes the loops before the channel, so the order of these two matters in
  // the call.
  std::int32_t Play(std::uint32_t flags = 0, std::int32_t channel = 0, std::int32_t loops = 0,
                    std::int32_t sound = 0) {
    return qvx::PlaySoundW(manager_, app_, sound ? sound : sample_, nullptr, flags, loops, channel);
  }
  // Channels are numbered from 1 and the array from 0. This reads the array directly, so it also
  // sees channels beyond the channel count, and it is null for a channel without a sound.
  CSound* SoundOn(std::int32_t channel) { return app_->channels[channel - 1].soundObject; }

  std::int32_t sample_ = 0;
};

TEST_F(SoundChannels, AFifthReservedSoundNeedsForce) {
  SetChannelCount(app_, 4);
  for (int i = 0; i < 4; ++i) ASSERT_EQ(Play(qvx::kPlayReserve), 0);
  // The buffers are remembered before the next plays, because afterwards SoundOn leads to whatever
  // has replaced them.
  qvx::test::FakeSoundBuffer* first = BufferOf(SoundOn(1));
  qvx::test::FakeSoundBuffer* second = BufferOf(SoundOn(2));
  // A search that finds no channel answers 1, whereas a refused named channel or a sound that
  // cannot be played answers -1.
  EXPECT_EQ(Play(), 1) << "no channel can be taken";
  EXPECT_EQ(BufferOf(SoundOn(1)), first);
  // With channel 1 locked, the forced play has to pass over it and take channel 2.
  LockChannel(app_, 1, 1);
  EXPECT_EQ(Play(qvx::kPlayForce), 0);
  EXPECT_TRUE(second->released) << "the first unlocked channel is taken";
  EXPECT_EQ(BufferOf(SoundOn(1)), first) << "forced plays skip locked channels";
  EXPECT_EQ(first->status & DSBSTATUS_PLAYING, static_cast<DWORD>(DSBSTATUS_PLAYING));
  // Every channel locked: the last channel in use is forced.
  for (int channel = 2; channel <= 4; ++channel) LockChannel(app_, channel, 1);
  qvx::test::FakeSoundBuffer* last = BufferOf(SoundOn(4));
  EXPECT_EQ(Play(qvx::kPlayForce), 0);
  EXPECT_TRUE(last->released);
  EXPECT_NE(BufferOf(SoundOn(4)), last);
}

TEST_F(SoundChannels, UnreservedSoundsGiveWayToANewOne) {
  SetChannelCount(app_, 2);
  ASSERT_EQ(Play(qvx::kPlayReserve), 0);
  ASSERT_EQ(Play(), 0);
  qvx::test::FakeSoundBuffer* unreserved = BufferOf(SoundOn(2));
  // A volume other than the default, so that the reset to 100 after the takeover can be seen.
  SetChannelVolume(app_, 2, 40);
  EXPECT_EQ(Play(), 0);
  EXPECT_TRUE(unreserved->released);
  EXPECT_EQ(GetChannelVolume(app_, 2), 100) << "a channel taken by a search starts afresh";
}

TEST_F(SoundChannels, ANamedChannelHoldingAReservedSoundRefusesWithoutForce) {
  ASSERT_EQ(Play(qvx::kPlayReserve, 3), 0);
  qvx::test::FakeSoundBuffer* reserved = BufferOf(SoundOn(3));
  SetChannelVolume(app_, 3, 30);
  // The refusal comes before anything is touched: the old buffer is still on the channel and still
  // playing.
  EXPECT_EQ(Play(0, 3), -1);
  EXPECT_EQ(BufferOf(SoundOn(3)), reserved);
  EXPECT_EQ(IsChannelPlaying(app_, 3), 1);
  EXPECT_EQ(Play(qvx::kPlayForce, 3), 0);
  EXPECT_TRUE(reserved->released);
  EXPECT_EQ(GetChannelVolume(app_, 3), 30) << "a named channel keeps its settings";
}

// A lock keeps a channel out of the search only. The first play therefore lands on channel 2, and
// the play that names channel 1 is let through.
TEST_F(SoundChannels, ASearchNeverTakesALockedChannelButANameDoes) {
  LockChannel(app_, 1, 1);
  ASSERT_EQ(Play(), 0);
  EXPECT_EQ(SoundOn(1), nullptr);
  EXPECT_NE(SoundOn(2), nullptr);
  ASSERT_EQ(Play(0, 1), 0);
  EXPECT_NE(SoundOn(1), nullptr);
  EXPECT_EQ(app_->channels[0].flags & qvx::kChannelLocked, qvx::kChannelLocked) << "the play keeps the lock";
  LockChannel(app_, 1, 0);
  EXPECT_EQ(app_->channels[0].flags & qvx::kChannelLocked, 0u);
}

// The loop flag turns looping on, and the count then says how often, with 0 for no end. The three
// plays name no channel and land on channels 1, 2 and 3 in turn.
TEST_F(SoundChannels, LoopsAskedForWithZeroPlayForever) {
  ASSERT_EQ(Play(qvx::kPlayLoops, 0, 0), 0);
  EXPECT_EQ(SoundOn(1)->loopSetting, 1);
  EXPECT_EQ(SoundOn(1)->loopCount, 0);
  ASSERT_EQ(Play(qvx::kPlayLoops, 0, 3), 0);
  EXPECT_EQ(SoundOn(2)->loopCount, 3);
  ASSERT_EQ(Play(0, 0, 0), 0) << "without the flag the count is ignored";
  EXPECT_EQ(SoundOn(3)->loopSetting, 0);
}

TEST_F(SoundChannels, ChannelSettingsJoinTheMainOnes) {
  ASSERT_EQ(Play(), 0);
  CSound* sound = SoundOn(1);
  SetMainPan(app_, qvx::kSoundKindSample, 50);
  SetChannelPan(app_, 1, 80);
  // Pans add up and are then limited: 50 + 80 is cut to 100, which is 1000 on the sound's scale.
  // The channel still reports the 80 it was given.
  EXPECT_EQ(sound->pan, 1000);
  EXPECT_EQ(GetChannelPan(app_, 1), 80);
  SetMainVolume(app_, qvx::kSoundKindSample, 50);
  SetChannelVolume(app_, 1, 50);
  // Volumes multiply as percentages: 50 of 50 is 25 percent, or 250 of 1000. With the main volume
  // at 10 the same channel gives 50.
  EXPECT_EQ(sound->volume, 250);
  EXPECT_EQ(BufferOf(sound)->volume, CDSSoundAPI::VolumeToAttenuation(250));
  SetMainVolume(app_, qvx::kSoundKindSample, 10);
  EXPECT_EQ(sound->volume, 50) << "the main volume reaches every sound";
  // Values out of range are limited and not refused, so 500 becomes 100.
  SetChannelVolume(app_, 1, 500);
  EXPECT_EQ(GetChannelVolume(app_, 1), 100);
  SetMainPan(app_, qvx::kSoundKindSample, -300);
  EXPECT_EQ(GetMainPan(app_, qvx::kSoundKindSample), -100);
  // The main pan was limited to -100 before it was added: -100 + 80 = -20, or -200 on the sound's
  // scale. Adding the raw -300 would have ended at -1000.
  EXPECT_EQ(sound->pan, -200);
  // Only samples have main settings.
  EXPECT_EQ(SetMainVolume(app_, qvx::kSoundKindMidi, 70), 0);
  EXPECT_EQ(GetMainVolume(app_, qvx::kSoundKindMidi), 0);
  EXPECT_EQ(GetMainVolume(app_, qvx::kSoundKindSample), 10);
}

TEST_F(SoundChannels, ByChannelAndBySound) {
  const std::int32_t other = AddSample(TestSound::Counting(44100), L"other");
  // The sample goes to channel 5 by name, so the search puts the other sound on channel 1. The two
  // can then be told apart by number as well as by sound.
  ASSERT_EQ(Play(0, 5), 0);
  ASSERT_EQ(Play(0, 0, 0, other), 0);
  EXPECT_EQ(FindSoundChannel(app_, other), 1);
  EXPECT_EQ(FindSoundChannel(app_, sample_), 5);
  // 44100 samples at 22050 a second last 2000 milliseconds. Positions are in milliseconds too.
  EXPECT_EQ(GetSoundDuration(app_, qvx::kSoundKindSample, other), 2000u);
  EXPECT_EQ(GetChannelDuration(app_, 1), 2000u);
  SetSoundFrequency(app_, qvx::kSoundKindSample, other, 11025);
  EXPECT_EQ(GetChannelFrequency(app_, 1), 11025);
  // The other sound's new frequency must not reach this one, which keeps the 22050 it started
  // with.
  EXPECT_EQ(GetSoundFrequency(app_, qvx::kSoundKindSample, sample_), 22050);
  SetSoundPosition(app_, qvx::kSoundKindSample, sample_, 1500);
  EXPECT_EQ(GetSoundPosition(app_, qvx::kSoundKindSample, sample_), 1500u);
  EXPECT_EQ(GetChannelPosition(app_, 5), 1500u);
  SetSoundVolume(app_, qvx::kSoundKindSample, other, 20);
  EXPECT_EQ(GetSoundVolume(app_, qvx::kSoundKindSample, other), 20);
  // MIDI, a null sound and a sound on no channel do nothing.
  EXPECT_EQ(GetSoundVolume(app_, qvx::kSoundKindMidi, other), 0);
  EXPECT_EQ(GetSoundVolume(app_, qvx::kSoundKindSample, 0), 0);
  EXPECT_EQ(GetSoundVolume(app_, qvx::kSoundKindSample, 77), 0);

  ASSERT_EQ(PauseChannel(app_, 5), 1);
  EXPECT_EQ(IsChannelPaused(app_, 5), 1);
  EXPECT_EQ(IsSoundPaused(app_, sample_), 1);
  // Sound 0 asks about any sound: the answer is 1 although only channel 5 is paused.
  EXPECT_EQ(IsSoundPaused(app_, 0), 1);
  EXPECT_EQ(IsChannelPlaying(app_, 5), 1) << "paused counts as playing";
  ASSERT_EQ(ResumeChannel(app_, 5), 1);
  // Here 0 means all sounds, unlike in GetSoundVolume above, where it answers 0. Both channels are
  // paused afterwards, and resuming one sound by number leaves the other paused.
  PauseSound(app_, qvx::kSoundKindSample, 0);
  EXPECT_EQ(IsChannelPaused(app_, 1) + IsChannelPaused(app_, 5), 2);
  ResumeSound(app_, qvx::kSoundKindSample, other);
  EXPECT_EQ(IsChannelPaused(app_, 1), 0);
  EXPECT_EQ(IsChannelPaused(app_, 5), 1);

  StopChannel(app_, 5);
  EXPECT_EQ(IsChannelPlaying(app_, 5), 0);
  EXPECT_EQ(FindSoundChannel(app_, sample_), 0);
  // Channels outside the count answer 0.
  SetChannelCount(app_, 3);
  EXPECT_EQ(GetChannelVolume(app_, 5), 0);
  // The count is limited to the range 1 to 32, and the call returns the count that took effect.
  EXPECT_EQ(SetChannelCount(app_, 99), 32);
  EXPECT_EQ(SetChannelCount(app_, -4), 1);
}

TEST_F(SoundChannels, FinishedSoundsAreClearedWhenAsked) {
  const std::int32_t shortOne = AddSample(TestSound::Counting(500), L"short");
  ASSERT_EQ(Play(0, 2, 0, shortOne), 0);
  ASSERT_EQ(IsSoundPlaying(app_, shortOne), 1);
  for (int i = 0; i < 4; ++i) {
    // The buffer is looked up through the channel in each pass, so the sound object has to stay
    // there while the ticks run, even once its 500 samples are used up.
    BufferOf(SoundOn(2))->Advance(4000);
    system_.Tick();
  }
  // This question has to come before the checks below it: asking is what clears the finished sound
  // from its channel.
  EXPECT_EQ(IsChannelPlaying(app_, 2), 0);
  EXPECT_EQ(SoundOn(2), nullptr);
  EXPECT_EQ(app_->channels[1].sound, 0);
  EXPECT_EQ(manager_->GetSoundCount(), 0);
}

TEST_F(SoundChannels, FileSoundsMatchByNameInTheirWidth) {
  qvx::test::TempFile file(TestSound::Counting(30000).Bytes());
  const std::wstring wide = file.path();
  const std::string ansi = file.ansiPath();
  // The sound argument carries a pointer to the name here. The flags tell how wide the name is,
  // and the kind is shifted in beside them because there is no bank entry to supply it.
  ASSERT_EQ(qvx::PlaySoundW(manager_, app_, reinterpret_cast<qvx::Word>(wide.c_str()), nullptr,
                            qvx::kPlayWideName | (qvx::kSoundKindSample << qvx::kPlayKindShift), 0, 0),
            0);
  ASSERT_EQ(qvx::PlaySoundA(manager_, app_, reinterpret_cast<qvx::Word>(ansi.c_str()), nullptr,
                            qvx::kPlayAnsiName | (qvx::kSoundKindSample << qvx::kPlayKindShift), 0, 0),
            0);
  // A separate string in other letters: the match has to go by the text, without regard to case,
  // and not by the pointer that was passed to the play.
  std::wstring upper = wide;
  for (wchar_t& c : upper) c = static_cast<wchar_t>(towupper(c));
  EXPECT_EQ(FindSoundChannel(app_, reinterpret_cast<qvx::Word>(upper.c_str())), 1);
  EXPECT_EQ(FindSoundChannel(app_, reinterpret_cast<qvx::Word>(ansi.c_str())), 2);
  EXPECT_EQ(IsSoundPlaying(app_, reinterpret_cast<qvx::Word>(ansi.c_str())), 1);
  // Both channels play the same file, but stopping it by the wide name ends only the play that was
  // started with a wide name.
  StopSound(app_, qvx::kSoundKindSample, reinterpret_cast<qvx::Word>(wide.c_str()));
  EXPECT_EQ(SoundOn(1), nullptr);
  EXPECT_NE(SoundOn(2), nullptr);
  // A file that is not there plays nothing.
  EXPECT_EQ(qvx::PlaySoundW(manager_, app_, reinterpret_cast<qvx::Word>(L"C:\\no\\such.snd"), nullptr,
                            qvx::kPlayWideName | (qvx::kSoundKindSample << qvx::kPlayKindShift), 0, 0),
            -1);
}

TEST_F(SoundChannels, BadArgumentsRefuse) {
  EXPECT_EQ(qvx::PlaySoundW(manager_, nullptr, sample_, nullptr, 0, 0, 0), -1);
  EXPECT_EQ(qvx::PlaySoundW(manager_, app_, 999, nullptr, 0, 0, 0), -1);
  // Kind 3 is accepted into the bank and refused only when it is played.
  const std::int32_t odd = AddSoundW(app_, 3, L"odd", "x", 1);
  EXPECT_EQ(qvx::PlaySoundW(manager_, app_, odd, nullptr, 0, 0, 0), -1);
  // The kind is valid but the contents are not, so the play fails at opening the sound, later than
  // in the cases above.
  const std::int32_t garbage = AddSoundW(app_, qvx::kSoundKindSample, L"junk", "not a sound", 11);
  EXPECT_EQ(qvx::PlaySoundW(manager_, app_, garbage, nullptr, 0, 0, 0), -1);
  EXPECT_EQ(SoundOn(1), nullptr) << "a sound that cannot be opened leaves its channel clear";
  EXPECT_EQ(IsSoundPlaying(nullptr, 0), 0);
  EXPECT_EQ(StopChannel(nullptr, 1), 0);
}

TEST_F(SoundChannels, DeletingAPlayingSoundStopsItFirst) {
  ASSERT_EQ(Play(), 0);
  qvx::test::FakeSoundBuffer* buffer = BufferOf(SoundOn(1));
  // The result 0 means that the last reference went, and with it the data the buffer was being
  // filled from.
  EXPECT_EQ(DeleteSound(app_, sample_), 0);
  EXPECT_EQ(SoundOn(1), nullptr);
  EXPECT_TRUE(buffer->released);
  system_.Tick();  // nothing reads the freed data
}

// Freeing the whole sound bank takes the data that bank samples stream
// from: they stop first. A sound played from its own file plays on.
TEST_F(SoundChannels, FreeingTheSoundBankStopsTheSamplesThatStreamFromIt) {
  ASSERT_EQ(Play(), 0);
  ASSERT_EQ(Play(qvx::kPlayLoops, 5, 0), 0);
  qvx::test::TempFile file(TestSound::Counting(30000).Bytes());
  const std::wstring name = file.path();
  // Channel 9 is named so that the search cannot mix this sound up with the bank samples on
  // channels 1 and 5.
  ASSERT_EQ(qvx::PlaySoundW(manager_, app_, reinterpret_cast<qvx::Word>(name.c_str()), nullptr,
                            qvx::kPlayWideName | (qvx::kSoundKindSample << qvx::kPlayKindShift), 0, 9),
            0);
  qvx::test::FakeSoundBuffer* first = BufferOf(SoundOn(1));
  qvx::test::FakeSoundBuffer* looping = BufferOf(SoundOn(5));
  FreeBank(app_, qvx::kBankSounds);
  EXPECT_EQ(SoundOn(1), nullptr);
  EXPECT_EQ(SoundOn(5), nullptr);
  EXPECT_TRUE(first->released);
  EXPECT_TRUE(looping->released);
  // The sample's number belongs to no channel any more, while the file sound on channel 9 keeps
  // its own source and goes on.
  EXPECT_EQ(IsSoundPlaying(app_, sample_), 0);
  EXPECT_EQ(IsChannelPlaying(app_, 9), 1);
  system_.Tick();  // nothing reads the freed data
}

// A channel beyond the channel count still plays what it was given: it
// stops too when its sample's entry goes.
TEST_F(SoundChannels, DeletingASoundStopsItOnChannelsBeyondTheCount) {
  ASSERT_EQ(Play(0, 9), 0);
  qvx::test::FakeSoundBuffer* buffer = BufferOf(SoundOn(9));
  // Lowering the count to 4 does not stop channel 9 but puts it out of reach of the calls that go
  // by channel. The deletion therefore has to look at all channels, not just the counted ones.
  SetChannelCount(app_, 4);
  EXPECT_EQ(DeleteSound(app_, sample_), 0);
  EXPECT_EQ(SoundOn(9), nullptr);
  EXPECT_TRUE(buffer->released);
  system_.Tick();  // nothing reads the freed data
}

// Replacing the sound frees the entry it played from just the same.
TEST_F(SoundChannels, ReplacingASoundStopsItOnChannelsBeyondTheCount) {
  ASSERT_EQ(Play(0, 9), 0);
  qvx::test::FakeSoundBuffer* buffer = BufferOf(SoundOn(9));
  SetChannelCount(app_, 4);
  const std::vector<std::uint8_t> bytes = TestSound::Counting(200000).Bytes();
  // The number returned is the old one, so callers keep their reference, but the data behind it is
  // new and the running play has to end first.
  EXPECT_EQ(ReplaceSoundW(app_, qvx::kSoundKindSample, sample_, L"other", bytes.data(),
                          static_cast<std::uint32_t>(bytes.size())),
            sample_);
  EXPECT_EQ(SoundOn(9), nullptr);
  EXPECT_TRUE(buffer->released);
  system_.Tick();  // nothing reads the replaced data
}

TEST_F(SoundChannels, DestroyingTheApplicationStopsEverything) {
  ASSERT_EQ(Play(), 0);
  ASSERT_EQ(Play(qvx::kPlayLoops, 9, 0), 0);
  qvx::test::FakeSoundBuffer* buffer = BufferOf(SoundOn(9));
  DestroyMediaApp(app_);
  // The application is gone, so the fixture must not be left holding a pointer to it.
  app_ = nullptr;
  EXPECT_TRUE(buffer->released);
  EXPECT_EQ(manager_->GetSoundCount(), 0);
  // With the last sound gone, the timer that feeds the streams is stopped as well.
  EXPECT_FALSE(system_.TimerRunning());
}

}  // namespace
