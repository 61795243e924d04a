// Sounds on DirectSound buffers: whole and streamed buffers, the ring the
// timer refills, loops, the end, positions and the mappings to the device.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "library/sound/sound_fixture.h"

namespace {

using qvx::test::BufferOf;
using qvx::test::FakeSoundBuffer;
using qvx::test::SoundTest;
using qvx::test::TestSound;

using Bytes = std::vector<std::uint8_t>;

// Time stands still in these tests: the play cursor moves when a test advances the fake buffer,
// and a refill happens when it ticks the system. The usual step is 4410 bytes, 0.2 seconds of
// 8-bit mono at 22050 Hz.
class DSSound : public SoundTest {
 protected:
  // Plays the buffer on by `step` bytes and ticks, `times` times.
  void PlayOn(FakeSoundBuffer* buffer, DWORD step, int times) {
    for (int i = 0; i < times; ++i) {
      buffer->Advance(step);
      system_.Tick();
    }
  }

  // Builds what a looping sound should have written: the same data end to end.
  static Bytes Repeated(const Bytes& data, int times) {
    Bytes all;
    for (int i = 0; i < times; ++i) all.insert(all.end(), data.begin(), data.end());
    return all;
  }
};

TEST_F(DSSound, AStreamedBufferHoldsOnePointTwoSeconds) {
  CSound* sound = Open(TestSound::Counting(400000, 2, 22050, 16));
  ASSERT_NE(sound, nullptr);
  // 22050 frames of 4 bytes are 88200 bytes a second, and 1.2 times that is 105840.
  EXPECT_EQ(sound->bufferSize, 105840u);
  EXPECT_EQ(sound->whole, 0);
  ASSERT_EQ(sound->Play(), 1);
  FakeSoundBuffer* buffer = BufferOf(sound);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->data.size(), 105840u);
  EXPECT_EQ(buffer->flags, static_cast<DWORD>(0x100E0));
  EXPECT_EQ(Device().descriptionSizes.back(), sizeof(DSBUFFERDESC1));
  EXPECT_EQ(buffer->format.nChannels, 2);
  // The device buffer loops although the sound plays once, because a streamed buffer is a ring
  // that the timer keeps refilling.
  EXPECT_EQ(buffer->status, static_cast<DWORD>(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING));
  sound->Release();
  // The fake is still readable after the release, so the flag can be checked here.
  EXPECT_TRUE(buffer->released);
}

TEST_F(DSSound, AShortSoundIsHeldWholeUnlessItMustStream) {
  struct Case {
    std::uint32_t bytes;
    std::uint32_t mode;
    bool whole;
  };
  // 2.4 seconds of 8-bit mono at 22050 Hz is 52920 bytes.
  const Case cases[] = {{52919, 0, true},  {52919, qvx::kSoundStreamAlways, false},
                        {52920, 0, false}, {1000, qvx::kSoundGlobalFocus, true}};
  // The limit itself already streams: 52919 bytes are held whole and 52920 are not. The stream
  // flag overrides a short length, while the global focus flag changes only the buffer's
  // capabilities.
  for (const Case& c : cases) {
    CSound* sound = Open(TestSound::Counting(c.bytes), c.mode);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->whole != 0, c.whole) << c.bytes << " mode " << c.mode;
    ASSERT_EQ(sound->Play(), 1);
    FakeSoundBuffer* buffer = BufferOf(sound);
    EXPECT_EQ((buffer->flags & DSBCAPS_STATIC) != 0, c.whole);
    EXPECT_EQ((buffer->flags & DSBCAPS_GLOBALFOCUS) != 0, (c.mode & qvx::kSoundGlobalFocus) != 0);
    if (c.whole) {
      EXPECT_EQ(buffer->Contents(), TestSound::Counting(c.bytes).samples);
      EXPECT_EQ(buffer->status, static_cast<DWORD>(DSBSTATUS_PLAYING)) << "once, not looping";
      // A whole buffer needs no refills, so no timer is started for it.
      EXPECT_FALSE(system_.TimerRunning());
    }
    sound->Release();
  }
}

TEST_F(DSSound, TheRingIsRefilledWithExactlyWhatWasPlayed) {
  const TestSound source = TestSound::Counting(200000);
  CSound* sound = Open(source);
  ASSERT_EQ(sound->Play(), 1);
  FakeSoundBuffer* buffer = BufferOf(sound);
  // For 8-bit mono at 22050 Hz this is 26460 bytes. A step of size - 1 is the longest that can be
  // told from the cursor: a full turn would leave it where it was.
  const std::uint32_t size = sound->bufferSize;
  // Steps of every size, some wrapping the ring in one tick.
  const DWORD steps[] = {1, 1103, 4410, 9999, 17, size - 1, 12000, 3, 25000};
  for (const DWORD step : steps) {
    buffer->Advance(step);
    system_.Tick();
    // The first fill writes one ring, and each tick then replaces what was played, so the lead
    // stays at one full ring.
    EXPECT_EQ(buffer->bytesWritten, buffer->bytesPlayed + size) << "after a step of " << step;
  }
  // And what went in is the data, in order.
  const Bytes& written = buffer->writes;
  // The steps add up to 78992 bytes; with the first fill that makes 105452, well inside the 200000
  // of the source, so no silence or repeat gets into the comparison.
  ASSERT_LE(written.size(), source.samples.size());
  EXPECT_TRUE(std::equal(written.begin(), written.end(), source.samples.begin()));
  sound->Release();
}

TEST_F(DSSound, AnEndlessLoopNeverEnds) {
  const TestSound source = TestSound::Counting(30000);
  CSound* sound = Open(source);
  // A count of 0 with looping on means without end.
  sound->SetLoop(1, 0);
  ASSERT_EQ(sound->Play(), 1);
  FakeSoundBuffer* buffer = BufferOf(sound);
  // 60 steps of 4410 are 264600 bytes, against 30000 in the source.
  PlayOn(buffer, 4410, 60);  // nearly 9 times the data
  auto* ds = static_cast<CDSSound*>(sound);
  EXPECT_EQ(ds->endSeen, 0);
  EXPECT_EQ(sound->IsPlaying(), 1);
  EXPECT_EQ(sound->IsLooping(), 1);
  const Bytes& written = buffer->writes;
  EXPECT_EQ(Bytes(written.begin(), written.begin() + 3 * 30000), Repeated(source.samples, 3));
  sound->Release();
}

TEST_F(DSSound, TwoPlaysThenSilenceAndTheEnd) {
  const TestSound source = TestSound::Counting(30000);
  CSound* sound = Open(source);
  // The count is the total number of plays, so once the first has begun one is left.
  sound->SetLoop(1, 2);
  ASSERT_EQ(sound->Play(), 1);
  EXPECT_EQ(sound->GetLoopsLeft(), 1);
  FakeSoundBuffer* buffer = BufferOf(sound);
  // 60000 bytes of data fit the 26460-byte ring in a few refills.
  PlayOn(buffer, 4410, 40);
  EXPECT_EQ(sound->IsPlaying(), 0);
  EXPECT_EQ(sound->HasEnded(), 1);
  EXPECT_EQ(buffer->status & DSBSTATUS_PLAYING, 0u);
  const Bytes& written = buffer->writes;
  ASSERT_GE(written.size(), 60000u);
  EXPECT_EQ(Bytes(written.begin(), written.begin() + 60000), Repeated(source.samples, 2));
  // Unsigned 8-bit samples rest at 128, so zeros here would be heard as a jump.
  EXPECT_TRUE(std::all_of(written.begin() + 60000, written.end(), [](std::uint8_t b) { return b == 128; }))
      << "8-bit silence";
  // At the end the position stays at the length of the data; it neither returns to 0 nor adds up
  // the plays.
  EXPECT_EQ(sound->GetPositionBytes(), 30000u);
  // It ended after its data played, not before, and within a tick or two.
  EXPECT_GE(buffer->bytesPlayed, 60000u);
  // 40 steps could play 176400 bytes, so this bound also shows that the buffer was stopped and
  // later steps moved nothing.
  EXPECT_LE(buffer->bytesPlayed, 60000u + 2 * 4410u);
  sound->Release();
}

TEST_F(DSSound, SixteenBitSilenceIsZero) {
  CSound* sound = Open(TestSound::Counting(1000, 1, 22050, 16));
  ASSERT_EQ(sound->Play(), 1);
  const Bytes contents = BufferOf(sound)->Contents();
  EXPECT_TRUE(std::all_of(contents.begin() + 1000, contents.end(), [](std::uint8_t b) { return b == 0; }));
  // Nothing has been played yet, so the end lies the full 1000 bytes ahead.
  EXPECT_EQ(static_cast<CDSSound*>(sound)->endDistance, 1000u);
  sound->Release();
}

TEST_F(DSSound, PositionsInMillisecondsFollowThePlayCursor) {
  CSound* sound = Open(TestSound::Counting(220500));  // 10 s
  EXPECT_EQ(sound->GetDurationMs(), 10000u);
  ASSERT_EQ(sound->Play(), 1);
  FakeSoundBuffer* buffer = BufferOf(sound);
  // Seven steps of half a second, 77175 bytes.
  PlayOn(buffer, 11025, 7);  // 3.5 s
  EXPECT_EQ(sound->GetPositionMs(), 3500u);
  // Moving a playing sound leaves it playing. One second is 22050 bytes, so the sample at that
  // index must now come first in the buffer.
  sound->SetPositionMs(1000);
  EXPECT_EQ(sound->IsPlaying(), 1);
  EXPECT_EQ(sound->GetPositionMs(), 1000u);
  // The ring starts over at the new place.
  EXPECT_EQ(BufferOf(sound)->Contents()[0], TestSound::Counting(22051).samples[22050]);
  sound->Release();
}

TEST_F(DSSound, APositionPastTheEndLandsOnTheLastBlock) {
  // Blocks are 2 bytes long, so the limit of 44101 is rounded down to 44100; an odd position would
  // split a sample.
  CSound* sound = Open(TestSound::Counting(44101, 1, 22050, 16));  // odd: ends inside a block
  sound->SetPositionMs(99999);
  EXPECT_EQ(sound->position, 44100u);
  EXPECT_EQ(sound->startPosition, 44100u);
  EXPECT_EQ(sound->GetPositionBytes(), 44100u);
  sound->Release();
}

TEST_F(DSSound, PausingKeepsThePlaceAndResumingLoops) {
  CSound* sound = Open(TestSound::Counting(100000));
  ASSERT_EQ(sound->Play(), 1);
  FakeSoundBuffer* buffer = BufferOf(sound);
  PlayOn(buffer, 2205, 4);
  ASSERT_EQ(sound->Pause(), 1);
  // A second pause reports 0 and changes nothing, and the same goes for a second resume below.
  EXPECT_EQ(sound->Pause(), 0);
  EXPECT_EQ(sound->IsPaused(), 1);
  EXPECT_EQ(sound->IsPlaying(), 0);
  // Four steps of 2205 bytes.
  EXPECT_EQ(sound->GetPositionBytes(), 8820u);
  ASSERT_EQ(sound->Resume(), 1);
  EXPECT_EQ(sound->Resume(), 0);
  EXPECT_EQ(buffer->status, static_cast<DWORD>(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING));
  sound->Release();
}

TEST_F(DSSound, ALostBufferIsRestoredAndPartlyRefilled) {
  CSound* sound = Open(TestSound::Counting(200000));
  ASSERT_EQ(sound->Play(), 1);
  FakeSoundBuffer* buffer = BufferOf(sound);
  buffer->Advance(1000);
  buffer->Lose();
  // Taken after the loss, so that only the bytes written by the next tick are counted.
  const std::uint64_t before = buffer->bytesWritten;
  system_.Tick();
  EXPECT_FALSE(buffer->lost);
  // A third of the ring is 8820 bytes, far more than the 1000 played: the refill after a loss goes
  // by the ring's size and not by the cursor.
  EXPECT_EQ(buffer->bytesWritten - before, sound->bufferSize / 3);
  EXPECT_EQ(buffer->status, static_cast<DWORD>(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING));
  sound->Release();
}

TEST_F(DSSound, VolumePanAndFrequencyMapToTheDevice) {
  CSound* sound = Open(TestSound::Counting(100000));
  ASSERT_EQ(sound->Play(), 1);
  FakeSoundBuffer* buffer = BufferOf(sound);
  struct Case {
    std::int32_t volume, pan, frequency;
    LONG attenuation, devicePan;
    DWORD deviceFrequency;
  };
  // DirectSound counts volume in hundredths of a decibel: half of 1000 is 20 * log10(0.5), about
  // -6.02 dB, hence -602. Volume is held to 0..1000 and pan to -1000..1000, with pan scaled by 10.
  // Frequencies are held to 100..100000, except that 0 passes through, which tells the device to
  // use the buffer's own rate.
  const Case cases[] = {
      {0, 1000, 0, -10000, 10000, 0},
      {1000, -1000, 50, 0, -10000, 100},
      {500, 33, 200000, -602, 330, 100000},
      {-7, 5000, 44100, -10000, 10000, 44100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sound->SetVolume(c.volume), 1);
    EXPECT_EQ(sound->SetPan(c.pan), 1);
    EXPECT_EQ(sound->SetFrequency(c.frequency), 1);
    EXPECT_EQ(buffer->volume, c.attenuation);
    EXPECT_EQ(buffer->pan, c.devicePan);
    EXPECT_EQ(buffer->frequency, c.deviceFrequency);
  }
  // The getters report the values left by the last case, and the pan of 5000 comes back as the
  // limit.
  EXPECT_EQ(sound->GetPan(), 1000);
  EXPECT_EQ(sound->GetFrequency(), 44100);
  sound->SetFrequency(0);
  EXPECT_EQ(sound->GetFrequency(), 22050) << "the source's own rate";
  sound->Release();
}

TEST_F(DSSound, AWholeSoundLoopedForeverStreamsFromThenOn) {
  CSound* sound = Open(TestSound::Counting(1000), 0);
  ASSERT_EQ(sound->whole, 1);
  ASSERT_EQ(sound->Play(), 1);
  // Once a sound must loop for ever it changes from whole to streamed. Its old device buffer is
  // dropped, so Play has to be called again to make the ring and start the timer.
  sound->SetLoop(1, 0);
  EXPECT_EQ(sound->whole, 0);
  EXPECT_EQ(sound->bufferSize, 26460u);
  EXPECT_EQ(BufferOf(sound), nullptr);
  ASSERT_EQ(sound->Play(), 1);
  EXPECT_TRUE(system_.TimerRunning());
  sound->Release();
}

TEST_F(DSSound, TheFirstPlayRaisesThePrimaryFormat) {
  CSound* sound = Open(TestSound::Counting(100000, 2, 44100, 16));
  ASSERT_EQ(sound->Play(), 1);
  const WAVEFORMATEX& primary = Device().Primary()->format;
  EXPECT_EQ(primary.nChannels, 2);
  EXPECT_EQ(primary.nSamplesPerSec, 44100u);
  EXPECT_EQ(primary.wBitsPerSample, 16);
  EXPECT_EQ(primary.nBlockAlign, 4);
  // 44100 frames of 4 bytes each.
  EXPECT_EQ(primary.nAvgBytesPerSec, 176400u);
  sound->Release();
}

TEST_F(DSSound, ANonPcmSourceIsRefused) {
  TestSound compressed = TestSound::Counting(100);
  // Any tag other than 1, WAVE_FORMAT_PCM, would do. The refused sound must not stay in the
  // manager's count.
  compressed.formatTag = 2;
  EXPECT_EQ(Open(compressed), nullptr);
  EXPECT_EQ(manager_->GetSoundCount(), 0);
}

}  // namespace
