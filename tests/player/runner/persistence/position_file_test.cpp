#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "appdata/application_builder.h"
#include "library/services/temp_file.h"
#include "player/objects/written_definitions.h"
#include "player/program_environment.h"
#include "player/runner/banks/banks_fixture.h"
#include "objects/object_sprites.h"
#include "qvx/object_parts.h"
#include "qvx/run_value.h"
#include "runner/cycle/game_cycle.h"
#include "runner/cycle/next_frame.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"
#include "runner/persistence/position_file.h"
#include "runner/state/global_values.h"
#include "shell/application_run.h"

namespace qvx::player {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::int16_t kHero = 10;
constexpr std::int16_t kGlobalHero = 11;
constexpr std::uint16_t kGlobalDefinition = 0x4;

// Offsets of the file's header fields in a file of the application named
// "Application" (12 characters with the terminator, 24 bytes).
constexpr std::size_t kVersionAt = 13;
constexpr std::size_t kNameAt = 15;
constexpr std::size_t kNumberAt = kNameAt + 2 + 24;
constexpr std::size_t kFrameAt = kNumberAt + 4;

// Two frames of a written application: each with a layer, an active
// object and a global one, and global values and strings.
class PositionFileTest : public test::ProgramEnvironment {
 protected:
  void SetUp() override {
    tools::ApplicationSpec spec = test::SmallApplication();
    spec.banks.images = Images(1);
    tools::DefinitionSpec hero = test::ShownActive(kHero);
    hero.name = L"Hero";
    tools::DefinitionSpec global = test::ShownActive(kGlobalHero);
    global.flags = kGlobalDefinition;
    global.name = L"Keeper";
    spec.definitions = {hero, global};
    spec.globalValues = std::vector<tools::GlobalValue>{std::int32_t{4}, 2.5};
    spec.globalStrings = std::vector<std::wstring>{L"one", L"two"};
    tools::FrameSpec frame = test::SmallFrame();
    frame.instances = std::vector<StoredFrameInstance>{{0, kHero, 8, 8, 0, 0, 0, 0}, {1, kHero, 40, 30, 0, 0, 0, 0},
                                                       {2, kGlobalHero, 60, 60, 0, 0, 0, 0}};
    spec.frames = {frame, frame};
    file_.emplace(tools::WriteApplication(spec).bytes());
    platform.stepPerRead = 5;
    application = test::OpenAsTheProgram(file_->path());
    ASSERT_NE(application, nullptr);
    ASSERT_EQ(BeginApplicationRun(*application), 1);
    ASSERT_EQ(StepApplication(*application, false), 1);
    ASSERT_EQ(application->currentFrameIndex, 0);
    // Saves compare byte for byte: the clock stands still from here.
    platform.stepPerRead = 0;
  }
  void TearDown() override {
    if (!application) return;
    EndApplicationRun(*application);
    CloseApplication(application);
  }

  RunHeader& Run() { return *application->currentFrame->runHeader; }
  ObjectHeader* Object(std::int32_t number) { return Run().objects[number].object; }

  Bytes Save() {
    const test::TempFile saved;
    const HANDLE file = saved.Open(GENERIC_WRITE);
    EXPECT_EQ(SavePosition(Run(), file), 1);
    CloseHandle(file);
    return saved.Read();
  }
  // 1 when the load ran; the message boxes it showed are in `platform`.
  std::int32_t Load(const Bytes& bytes) {
    const test::TempFile saved(bytes);
    const HANDLE file = saved.Open();
    const std::int32_t result = LoadPosition(*application, file, nullptr);
    CloseHandle(file);
    return result;
  }

  // State of the frame that a test changes between a save and a load.
  void Disturb() {
    ObjectHeader* hero = Object(0);
    hero->x = 200;
    ValuesOf(hero)->values[1].integer = -9;
    SetAlterableString(hero, 3, L"changed");
    SetGlobalValue(application, 0, RunValue{});
    SetGlobalString(application, 1, L"gone");
    application->scores[0] = 1;
    Run().state->cycleCount = 999;
  }

  ApplicationRecord* application = nullptr;

 private:
  std::optional<test::TempFile> file_;
};

TEST_F(PositionFileTest, ALoadRestoresWhatTheSaveHeldAndSavesTheSameBytesAgain) {
  ObjectHeader* hero = Object(0);
  ASSERT_NE(hero, nullptr);
  hero->x = 21;
  hero->y = 33;
  ValuesOf(hero)->values[1].integer = 5;
  ValuesOf(hero)->values[2].type = kRunValueDouble;
  ValuesOf(hero)->values[2].real = 0.25;
  ValuesOf(hero)->alterableFlags = 0x8001;
  SetAlterableString(hero, 3, L"kept");
  application->scores[0] = 1200;
  application->lives[1] = 3;
  SetGlobalString(application, 1, L"saved");
  Run().state->cycleCount = 40;
  const std::uint16_t creation = hero->creationNumber;
  const Bytes first = Save();
  ASSERT_GT(first.size(), 200u);
  EXPECT_EQ(Run().state->positionSavedCycle, 40);

  Disturb();
  ASSERT_EQ(Load(first), 1);
  EXPECT_TRUE(platform.messageBoxes.empty());
  hero = Object(0);
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->x, 21);
  EXPECT_EQ(hero->y, 33);
  EXPECT_EQ(hero->creationNumber, creation);
  EXPECT_EQ(ValuesOf(hero)->values[1].integer, 5);
  EXPECT_EQ(ValuesOf(hero)->values[2].type, kRunValueDouble);
  EXPECT_EQ(ValuesOf(hero)->values[2].real, 0.25);
  EXPECT_EQ(ValuesOf(hero)->alterableFlags, 0x8001u);
  EXPECT_STREQ(ValuesOf(hero)->strings[3], L"kept");
  EXPECT_EQ(application->scores[0], 1200);
  EXPECT_EQ(application->lives[1], 3);
  EXPECT_EQ(GetGlobalValue(application, 0).integer, 4);
  EXPECT_EQ(GetGlobalValue(application, 1).real, 2.5);
  EXPECT_STREQ(GetGlobalString(application, 1), L"saved");
  EXPECT_EQ(Run().state->cycleCount, 40u);
  EXPECT_EQ(Run().state->positionLoadedCycle, 40);
  EXPECT_NE(Object(1), nullptr);
  EXPECT_NE(Object(2), nullptr);
  EXPECT_EQ(Run().liveObjects, 3);

  EXPECT_EQ(Save(), first) << "save, load, save gives the same bytes";
}

TEST_F(PositionFileTest, TheHeaderIsTheMarkerTheVersionTheNameTheNumberAndTheFrame) {
  Run().state->positionNumber = 0x01020304;
  const Bytes file = Save();
  ASSERT_GT(file.size(), kFrameAt + 2);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 13), "QVX2Position:");
  EXPECT_EQ(file[kVersionAt], 0x0C);
  EXPECT_EQ(file[kVersionAt + 1], 0x80);
  EXPECT_EQ(file[kNameAt], 24);
  EXPECT_EQ(file[kNameAt + 1], 0);
  EXPECT_EQ(file[kNameAt + 2], 'A');
  EXPECT_EQ(file[kNumberAt], 0x04);
  EXPECT_EQ(file[kNumberAt + 3], 0x01);
  EXPECT_EQ(file[kFrameAt], 0);
  // The run state follows; at its 28 the number the next object gets.
  const std::uint16_t next = static_cast<std::uint16_t>(file[kFrameAt + 2 + 28] | file[kFrameAt + 2 + 29] << 8);
  EXPECT_EQ(next, Run().state->creationCounter + 1);
}

struct HeaderCase {
  const char* what;
  std::size_t at;
  std::vector<std::uint8_t> bytes;
  const wchar_t* message;  // null: accepted
};

TEST_F(PositionFileTest, HeadersAreCheckedBeforeTheFrameIsTouched) {
  const Bytes good = Save();
  const HeaderCase cases[] = {
      {"version 12 without bit 15", kVersionAt, {0x0C, 0x00}, nullptr},
      {"version 0x000D", kVersionAt, {0x0D, 0x00}, L"This file was saved with an incompatible version of QVX runtime."},
      {"version 0x0009", kVersionAt, {0x09, 0x00}, L"This file was saved with an incompatible version of QVX runtime."},
      {"marker", 0, {'X'}, L"This file is not a QVX application position file."},
      {"name", kNameAt + 2, {'B'}, L"This file was not saved by this application."},
      {"position number", kNumberAt, {7}, L"This file was not saved by this application."},
      {"frame", kFrameAt, {1}, L"The current frame is not the same as the saved one."},
  };
  for (const HeaderCase& each : cases) {
    SCOPED_TRACE(each.what);
    Bytes file = good;
    std::copy(each.bytes.begin(), each.bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(each.at));
    platform.messageBoxes.clear();
    Object(0)->x = 123;
    const std::int32_t result = Load(file);
    if (!each.message) {
      EXPECT_EQ(result, 1);
      EXPECT_TRUE(platform.messageBoxes.empty());
      continue;
    }
    EXPECT_EQ(result, 0);
    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    EXPECT_EQ(platform.messageBoxes[0], each.message);
    EXPECT_EQ(Object(0)->x, 123) << "the running frame is left as it was";
  }
}

TEST_F(PositionFileTest, TheHeaderCheckGivesTheSavedFrameAlone) {
  const test::TempFile saved(Save());
  const HANDLE file = saved.Open();
  std::int32_t frameNumber = -1;
  Object(0)->x = 77;
  EXPECT_EQ(LoadPosition(*application, file, &frameNumber), 0);
  CloseHandle(file);
  EXPECT_EQ(frameNumber, 0);
  EXPECT_EQ(Object(0)->x, 77);
}

TEST_F(PositionFileTest, ASaveRequestAsksForAFileAndANameWithoutExtensionGetsZpp) {
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  const std::wstring chosen = std::wstring(folder) + L"qvx-position-49";
  platform.chosenFile = chosen;
  Run().state->saveRequest = kSaveRequested;
  ASSERT_EQ(RunFrameCycle(*application), 0);
  ASSERT_EQ(platform.fileDialogs.size(), 1u);
  EXPECT_EQ(platform.fileDialogs[0] & (OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_EXPLORER),
            static_cast<DWORD>(OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_EXPLORER));
  EXPECT_EQ(platform.fileDialogFilter, L"Application Position|*.zps|");
  const std::wstring written = chosen + L".zpp";
  const HANDLE file = CreateFileW(written.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  EXPECT_EQ(GetFileAttributesW((written + L".saving").c_str()), INVALID_FILE_ATTRIBUTES);
  DeleteFileW(written.c_str());
  EXPECT_EQ(Run().state->saveRequest, 0);
}

TEST_F(PositionFileTest, AFailedSaveShows140AndLeavesTheOldFile) {
  const test::TempFile old(Bytes{1, 2, 3});
  platform.chosenFile = old.path();
  // A text among the global values cannot be written.
  RunValue text{};
  text.type = kRunValueText;
  text.text = L"no";
  SetGlobalValue(application, 0, text);
  EXPECT_EQ(SavePosition(Run(), INVALID_HANDLE_VALUE), 0);
  ASSERT_EQ(platform.messageBoxes.size(), 1u);
  EXPECT_EQ(platform.messageBoxes[0], L"An error has occured while writing the file.");
  EXPECT_EQ(old.Read(), (Bytes{1, 2, 3}));
  EXPECT_EQ(Run().state->positionSavedCycle, kNoPositionSaved);
}

TEST_F(PositionFileTest, LoadingAChosenFileWithNoneChosenKeepsTheFrameRunning) {
  platform.chosenFile.clear();
  Run().endRequest = kEndLoadChosenPosition;
  EXPECT_EQ(RunFrameCycle(*application), 0);
  EXPECT_EQ(application->currentFrameIndex, 0);
  EXPECT_EQ(platform.fileDialogs.size(), 1u);
  EXPECT_EQ(platform.fileDialogs[0] & OFN_FILEMUSTEXIST, static_cast<DWORD>(OFN_FILEMUSTEXIST));
}

TEST_F(PositionFileTest, AChosenFileIsKeptForTheStartOfTheSavedFrame) {
  const test::TempFile saved(Save());
  platform.chosenFile = saved.path();
  EXPECT_EQ(LoadPositionAtFrameStart(*application), 0);
  ASSERT_EQ(platform.fileDialogs.size(), 1u);
  platform.fileDialogs.clear();
  ASSERT_NE(application->positionFile, nullptr);
  EXPECT_EQ(std::wstring(application->positionFile), saved.path());
  // The frame start loads it once.
  ValuesOf(Object(0))->values[4].integer = 44;
  platform.chosenFile.clear();
  ASSERT_EQ(LoadPosition(*application, INVALID_HANDLE_VALUE, nullptr), 1);
  EXPECT_EQ(ValuesOf(Object(0))->values[4].integer, 0);
  EXPECT_EQ(application->positionFile, nullptr);
  EXPECT_TRUE(platform.fileDialogs.empty()) << "the kept name needs no dialog";
}

// Lying lengths, counts and numbers: refused or loaded, never a crash, a
// hang or an object left half made.
TEST_F(PositionFileTest, MutatedFilesAreRefusedCleanly) {
  const Bytes good = Save();
  std::mt19937 random(49);
  for (int round = 0; round < 600; ++round) {
    Bytes file = good;
    const int kind = round % 3;
    if (kind == 0) {
      file.resize(random() % file.size());
    } else {
      const int changes = 1 + static_cast<int>(random() % 4);
      for (int i = 0; i < changes; ++i) {
        // Past the header, which the checks above cover.
        const std::size_t at = kFrameAt + 2 + random() % (file.size() - kFrameAt - 2);
        file[at] = kind == 1 ? static_cast<std::uint8_t>(random()) : 0xFF;
      }
    }
    platform.messageBoxes.clear();
    Load(file);
    RunHeader& run = Run();
    std::int32_t live = 0;
    for (std::int32_t slot = 0; slot < run.objectCapacity; ++slot) live += run.objects[slot].object ? 1 : 0;
    ASSERT_EQ(live, run.liveObjects) << "round " << round;
  }
  // Tables that lying counts grew stay grown; the good file loads whole.
  platform.messageBoxes.clear();
  ASSERT_EQ(Load(good), 1);
  EXPECT_TRUE(platform.messageBoxes.empty());
}

}  // namespace
}  // namespace qvx::player
