#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "library/services/temp_file.h"
#include "player/runner/header/run_header_fixture.h"
#include "runner/cycle/player_input.h"
#include "runner/cycle/random_generator.h"
#include "runner/persistence/input_recorder.h"

namespace qvx::player {
namespace {

using Bytes = std::vector<std::uint8_t>;

class InputRecorderTest : public test::RunHeaderFixture {
 protected:
  void SetUp() override { header = &MakeRunHeader(); }

  // A recorder of the run header, recording into the test's file.
  InputRecorder& Record() {
    State(*header).recorder = CreateInputRecorder(*header);
    InputRecorder& recorder = *State(*header).recorder;
    StartRecording(recorder);
    // No frame names its recording yet: the test does.
    recorder.fileName = _wcsdup(file.path().c_str());
    State(*header).recorderMode = kRecorderRecording;
    return recorder;
  }
  void Cycle(std::uint32_t count) {
    State(*header).cycleCount = count;
    RecordCycle(*State(*header).recorder);
  }
  Bytes Saved() {
    FreeInputRecorder(State(*header).recorder);
    const auto read = file.Read();
    return Bytes(read.begin(), read.end());
  }

  // Playback of `bytes` in the run header.
  bool Play(const Bytes& bytes) {
    file.Write(test::Bytes(bytes.begin(), bytes.end()));
    return StartInputPlayback(*header, file.path().c_str());
  }
  InputRecorder& Playing() { return *State(*header).recorder; }
  // Playback of entries (the seed left out) straight from memory.
  void PlayEntries(const Bytes& entries) {
    InputRecorder* recorder = CreateInputRecorder(*header);
    recorder->data = static_cast<std::uint8_t*>(std::malloc(entries.size() + 1));
    std::copy(entries.begin(), entries.end(), recorder->data);
    recorder->capacity = static_cast<std::uint32_t>(entries.size());
    State(*header).recorder = recorder;
    State(*header).recorderMode = kRecorderPlayingBack;
  }
  void Replay(std::uint32_t cycle) {
    State(*header).cycleCount = cycle;
    ReplayCycle(Playing());
  }

  RunHeader* header = nullptr;
  test::TempFile file;
};

// The seed 1234 (0x04D2) is the frame's.
TEST_F(InputRecorderTest, ARunEndingInItsFirstCycleSavesTheSeedAndTheEnd) {
  Record();
  Cycle(1);
  EXPECT_EQ(Saved(), (Bytes{0xD2, 0x04, 0x00}));
}

TEST_F(InputRecorderTest, AKeyHeldTenCyclesIsOneDownAndOneUp) {
  Record();
  Cycle(1);
  platform.keysDown['A'] = true;
  for (std::uint32_t cycle = 2; cycle <= 11; ++cycle) Cycle(cycle);
  platform.keysDown['A'] = false;
  Cycle(12);
  Bytes expected{0xD2, 0x04, 0x02, 0x41, 0x01};
  for (int i = 0; i < 9; ++i) expected.push_back(0x01);
  for (const std::uint8_t byte : {0x03, 0x41, 0x01, 0x00}) expected.push_back(byte);
  EXPECT_EQ(Saved(), expected);
}

// Client coordinates as 16-bit big-endian halves; a negative one as its
// low 16 bits. Only changes are recorded.
TEST_F(InputRecorderTest, MousePositionsAreBigEndianAndRecordedOnChange) {
  Record();
  platform.cursor = {300, 20};
  Cycle(2);
  Cycle(3);
  platform.cursor = {-1, 5};
  Cycle(4);
  EXPECT_EQ(Saved(), (Bytes{0xD2, 0x04, 0x05, 0x01, 0x2C, 0x00, 0x14, 0x01, 0x01, 0x05, 0xFF, 0xFF, 0x00, 0x05,
                            0x01, 0x00}));
}

TEST_F(InputRecorderTest, ClicksAreRecordedByTheirMessagesLowByte) {
  InputRecorder& recorder = Record();
  RecordMouseClick(recorder, WM_LBUTTONDOWN);
  RecordMouseClick(recorder, WM_MBUTTONDBLCLK);
  EXPECT_EQ(Saved(), (Bytes{0xD2, 0x04, 0x06, 0x01, 0x06, 0x09, 0x00}));
}

// The data grows by 1024 bytes at a time and keeps every entry.
TEST_F(InputRecorderTest, LongRecordingsGrowTheirData) {
  InputRecorder& recorder = Record();
  for (std::uint32_t cycle = 2; cycle < 3000; ++cycle) {
    platform.keysDown['Z'] = cycle % 2 == 0;
    Cycle(cycle);
  }
  EXPECT_EQ(recorder.capacity, 9u * 1024);
  const Bytes saved = Saved();
  ASSERT_EQ(saved.size(), 2u + 2998u * 3 + 1);
  EXPECT_EQ(saved[2 + 3 * 2997], 0x03);
  EXPECT_EQ(saved.back(), 0x00);
}

// Every entry replayed: keys, controls, the mouse (unsigned), the end of
// a cycle; code 0 ends the playback, the recorder stays.
TEST_F(InputRecorderTest, PlaybackReplaysEachEntryAndStopsAtTheEnd) {
  ASSERT_TRUE(Play({0x34, 0x12, 0x02, 0x01, 0x04, 0x11, 0x22, 0x33, 0x44, 0x05, 0x01, 0x2C, 0xFF, 0xFE, 0x01, 0x03,
                    0x01, 0x01, 0x00}));
  EXPECT_EQ(header->randomSeed, 0x1234);
  EXPECT_EQ(State(*header).recorderMode, kRecorderPlayingBack);
  Replay(1);
  EXPECT_EQ(Playing().keys[1], 0) << "nothing is read in the first cycle";
  Replay(2);
  EXPECT_EQ(Playing().keys[1], 1);
  EXPECT_EQ(Playing().controls[0], 0x11);
  EXPECT_EQ(Playing().controls[3], 0x44);
  EXPECT_EQ(Playing().mouseX, 300);
  EXPECT_EQ(Playing().mouseY, 65534);
  EXPECT_EQ(Playing().position, 13u);
  Replay(3);
  EXPECT_EQ(Playing().keys[1], 0);
  EXPECT_EQ(State(*header).recorderMode, kRecorderPlayingBack);
  Replay(4);
  EXPECT_EQ(State(*header).recorderMode, kRecorderNone);
  EXPECT_NE(State(*header).recorder, nullptr);
}

// Played back, the mouse is the replayed one: its place in frame
// coordinates, the cursor moved there in the mouse-controlled mode, and
// the buttons of that mode from the replayed keys 1 and 2.
TEST_F(InputRecorderTest, PlaybackDrivesTheMouse) {
  ASSERT_TRUE(Play({0, 0, 0x05, 0x01, 0x2C, 0x00, 0x14, 0x02, 0x01, 0x01, 0x03, 0x01, 0x02, 0x02, 0x01}));
  Replay(2);
  header->displayOriginX = 1000;
  header->displayOriginY = 2000;
  platform.cursor = {5, 5};
  UpdateMousePosition(*header);
  EXPECT_EQ(State(*header).mouseFrame.x, 1300);
  EXPECT_EQ(State(*header).mouseFrame.y, 2020);

  State(*header).players = 1;
  State(*header).mouseControlledPlayers = 1;
  ReadMouseControls(*header);
  ASSERT_FALSE(platform.cursorMoves.empty());
  EXPECT_EQ(platform.cursorMoves.front().x, 300);
  EXPECT_EQ(platform.cursorMoves.front().y, 20);
  EXPECT_EQ(State(*header).mouseButtons, 0x10) << "the left button (key 1) is down";
  Replay(3);
  ReadMouseControls(*header);
  EXPECT_EQ(State(*header).mouseButtons, 0x20) << "now only the right one (key 2)";
}

// The recorded run's seed comes back, and with it the random numbers.
TEST_F(InputRecorderTest, PlaybackDrawsTheSameRandomNumbers) {
  header->randomSeed = 4321;
  Record();
  Cycle(2);
  std::vector<std::uint32_t> recorded;
  for (int i = 0; i < 6; ++i) recorded.push_back(NextRandom(*header, 1000));
  const Bytes saved = Saved();
  header->randomSeed = 99;
  ASSERT_TRUE(Play(saved));
  std::vector<std::uint32_t> replayed;
  for (int i = 0; i < 6; ++i) replayed.push_back(NextRandom(*header, 1000));
  EXPECT_EQ(replayed, recorded);
}

TEST_F(InputRecorderTest, EmptyShortOrMissingFilesGiveNoPlayback) {
  EXPECT_FALSE(Play({}));
  EXPECT_FALSE(Play({0x01}));
  EXPECT_EQ(State(*header).recorder, nullptr);
  EXPECT_FALSE(StartInputPlayback(*header, L"Z:\\no\\such\\recording"));
  EXPECT_EQ(State(*header).recorderMode, kRecorderNone);
  ASSERT_TRUE(Play({0x01, 0x00}));
  Replay(2);
  EXPECT_EQ(State(*header).recorderMode, kRecorderNone) << "a seed alone ends at once";
  EXPECT_FALSE(Play({0x01, 0x00, 0x00})) << "a run plays back one recording at most";
}

// A recording cut inside an entry, without its final 0 or with an unknown
// code stops where it stops making sense, never past its data.
TEST_F(InputRecorderTest, DamagedRecordingsStopInsideTheirData) {
  const struct {
    Bytes bytes;
    std::uint32_t cycles;  // cycles replayed before the playback ended
  } cases[] = {
      {{0, 0, 0x01, 0x01}, 2},        // no final 0
      {{0, 0, 0x02}, 0},              // key code missing
      {{0, 0, 0x04, 1, 2, 3}, 0},     // controls cut
      {{0, 0, 0x05, 1, 2}, 0},        // mouse cut
      {{0, 0, 0x06}, 0},              // click cut
      {{0, 0, 0x01, 0x07, 0x01}, 1},  // unknown code
      {{0, 0, 0xFF}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    ASSERT_TRUE(Play(c.bytes));
    std::uint32_t cycles = 0;
    for (std::uint32_t cycle = 2; cycle < 10 && State(*header).recorderMode == kRecorderPlayingBack; ++cycle) {
      Replay(cycle);
      if (State(*header).recorderMode == kRecorderPlayingBack) ++cycles;
    }
    EXPECT_EQ(cycles, c.cycles);
    EXPECT_EQ(State(*header).recorderMode, kRecorderNone);
    EXPECT_LE(Playing().position, Playing().capacity);
    FreeInputRecorder(State(*header).recorder);
  }
}

// Random recordings: each cycle's reading ends, and the playback ends
// within as many cycles as the data has bytes.
TEST_F(InputRecorderTest, RandomRecordingsEndWithoutOverrun) {
  std::mt19937 random(7);
  for (int round = 0; round < 5000; ++round) {
    Bytes bytes(random() % 40);
    for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random() % 9);
    PlayEntries(bytes);
    std::uint32_t cycle = 2;
    while (State(*header).recorderMode == kRecorderPlayingBack && cycle < bytes.size() + 3) Replay(cycle++);
    ASSERT_EQ(State(*header).recorderMode, kRecorderNone) << testing::PrintToString(bytes);
    ASSERT_LE(Playing().position, Playing().capacity);
    FreeInputRecorder(State(*header).recorder);
  }
}

}  // namespace
}  // namespace qvx::player
