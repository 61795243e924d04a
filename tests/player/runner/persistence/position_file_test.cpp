/*
 * Writes a small application, runs its first frame, saves that frame's position to bytes, changes
 * the run and loads the bytes back, then compares objects, globals, events and display order with
 * what was saved. The base fixture owns the running application and offers a save, a load and a
 * disturbing step; derived fixtures add objects or events before the application is written. Other
 * tests patch the saved bytes at known offsets to try header checks, an older file version and
 * lying fields. Byte-for-byte comparisons need the clock to stand still, which the fixture
 * arranges once the frame runs. A load makes the objects again, so pointers taken before it must
 * be fetched anew.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "appdata/application_builder.h"
#include "appdata/definition_chunks.h"
#include "appdata/event_chunks.h"
#include "appdata/movement_records.h"
#include "library/services/temp_file.h"
#include "player/objects/written_definitions.h"
#include "player/program_environment.h"
#include "player/runner/banks/banks_fixture.h"
#include "events/event_groups.h"
#include "events/records/event_layout.h"
#include "events/expressions/value_conversions.h"
#include "objects/display_flags.h"
#include "objects/kinds/counter_object.h"
#include "objects/kinds/text_object.h"
#include "objects/movements/types/path_movement.h"
#include "objects/object_sprites.h"
#include "objects/rtf/rich_text_object.h"
#include "objects/rtf/rich_text_support.h"
#include "objects/rtf/rtf_document.h"
#include "qvx/movement_states.h"
#include "qvx/sprites.h"
#include "qvx/object_parts.h"
#include "qvx/run_value.h"
#include "runner/cycle/game_cycle.h"
#include "runner/cycle/next_frame.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"
#include "runner/persistence/position_file.h"
#include "runner/data/unaligned.h"
#include "runner/state/global_values.h"
#include "runner/transitions/transition_calls.h"
#include "runner/transitions/transition_instances.h"
#include "runner/transitions/transition_libraries.h"
#include "shell/application_run.h"
#include "shell/program_options.h"

namespace qvx::player {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Definition handles: the frame instances name their definition by these numbers, so the handles
// within one application must differ.
constexpr std::int16_t kHero = 10;
constexpr std::int16_t kGlobalHero = 11;
// Set in the definition's flags to make its object a global one.
constexpr std::uint16_t kGlobalDefinition = 0x4;

// Offsets of the file's header fields in a file of the application named
// "Application" (12 characters with the terminator, 24 bytes).
constexpr std::size_t kVersionAt = 13;
// The marker takes 13 bytes and the version 2, so the name's length word lies at 15.
constexpr std::size_t kNameAt = 15;
// Past the name's 2-byte length and its 24 bytes: 15 + 2 + 24 = 41. Another application name would
// move this and every later offset.
constexpr std::size_t kNumberAt = kNameAt + 2 + 24;
// The position number takes 4 bytes, so the frame word is at 45 and the run state begins at 47.
constexpr std::size_t kFrameAt = kNumberAt + 4;

// The hero's path: three named nodes, 20 pixels a cycle between them.
std::vector<std::uint8_t> HeroPath() {
  // The node names matter to the tests: a target is chosen by name and checked by index, Start
  // being 0, Middle 1 and End 2.
  tools::PathSpec path;
  path.nodes = {{30, 0, 20, 0, L"Start"}, {30, 30, 20, 0, L"Middle"}, {0, 30, 20, 0, L"End"}};
  tools::MovementSpec movement;
  // The round-trip test checks for this same movement type before it uses the path functions on
  // the hero.
  movement.type = 5;
  movement.body = tools::EncodePathBody(tools::StringWidth::Wide, path);
  return tools::EncodeMovements(tools::StringWidth::Wide, {movement});
}

// Two groups of a condition and an action each; with `keyOnce` the first
// holds key pressed once (keyboard and mouse condition -1), else a
// condition that never holds.
tools::EventsHeaderSpec FrameEvents(bool keyOnce = false) {
  tools::EventsHeaderSpec events;
  events.maximumObjects = 16;
  tools::RecordSpec first = keyOnce ? tools::Record(-6, -1, {tools::RawParameter(14, {0x20, 0x00})}) : tools::Record(-1, -2);
  // Two groups of two records each are what kGroups, kGroupBytes and the size check in Walk count
  // on. Adding a group or a record here means changing those too.
  events.groups = {tools::GroupSpec{0, {first}, {tools::Record(-1, 0)}},
                   tools::GroupSpec{0, {tools::Record(-1, -1)}, {tools::Record(-1, 0)}}};
  return events;
}

// Two frames of a written application: each with a layer, an active
// object on a path, another and a global one, two event groups, a frame
// effect, and global values and strings.
class PositionFileTest : public test::ProgramEnvironment {
 protected:
  // What a derived fixture adds to the application before it opens.
  virtual void Shape(tools::ApplicationSpec&) {}

  // Builds the whole application in memory, writes it to a temporary file, opens that and runs one
  // step, so that each test starts inside frame 0 with its objects made. The assertions stop the
  // setup at the first failure, and TearDown copes with an application that never opened.
  void SetUp() override {
    tools::ApplicationSpec spec = test::SmallApplication();
    spec.banks.images = Images(1);
    tools::DefinitionSpec hero = test::ShownActive(kHero, kObjectHasMovement, tools::EncodeAnimations({{{0}}}), HeroPath());
    hero.name = L"Hero";
    tools::DefinitionSpec global = test::ShownActive(kGlobalHero);
    global.flags = kGlobalDefinition;
    global.name = L"Keeper";
    spec.definitions = {hero, global};
    // An integer and a double, so that both stored sizes of a value occur among the globals as
    // well.
    spec.globalValues = std::vector<tools::GlobalValue>{std::int32_t{4}, 2.5};
    spec.globalStrings = std::vector<std::wstring>{L"one", L"two"};
    tools::FrameSpec frame = test::SmallFrame();
    // The first number of each instance is the one the tests later pass to Object: 0 and 1 are
    // heroes, 2 is the global object.
    frame.instances = std::vector<StoredFrameInstance>{{0, kHero, 8, 8, 0, 0, 0, 0}, {1, kHero, 40, 30, 0, 0, 0, 0},
                                                       {2, kGlobalHero, 60, 60, 0, 0, 0, 0}};
    frame.events = FrameEvents();
    frame.frameEffect = std::vector<std::uint8_t>{1, 0, 0, 0, 0x40, 0, 0, 0};  // semi-transparent, 0x40
    // The same frame twice: after a jump between frames, an object's number alone can't tell them
    // apart, so tests mark the saved frame by its values.
    spec.frames = {frame, frame};
    // Called after the base content is complete and before it is written, so an override can
    // append to the definitions and instances or replace the events.
    Shape(spec);
    // Held in a member, so the file object outlives the application that was opened from it.
    file_.emplace(tools::WriteApplication(spec).bytes());
    // The clock has to advance while the application starts and enters its first frame; it is
    // stopped again below.
    platform.stepPerRead = 5;
    application = test::OpenAsTheProgram(file_->path());
    ASSERT_NE(application, nullptr);
    ASSERT_EQ(BeginApplicationRun(*application), 1);
    ASSERT_EQ(StepApplication(*application, false), 1);
    ASSERT_EQ(application->currentFrameIndex, 0);
    // Saves compare byte for byte: the clock stands still from here.
    platform.stepPerRead = 0;
  }
  // Runs even when an assertion ended SetUp early, in which case the application may still be null
  // and there is nothing to end or close.
  void TearDown() override {
    if (!application) return;
    EndApplicationRun(*application);
    CloseApplication(application);
  }

  // Looked up through the current frame on each call, because a frame change puts another run
  // header in its place.
  RunHeader& Run() { return *application->currentFrame->runHeader; }
  // Gives null for an empty slot. The number isn't checked, so it must be below the run's
  // objectCapacity.
  ObjectHeader* Object(std::int32_t number) { return Run().objects[number].object; }

  // Saves into a temporary file and returns its bytes. The handle is closed before the file is
  // read back. The check is an EXPECT because an ASSERT can't be used in a function that returns a
  // value.
  Bytes Save() {
    const test::TempFile saved;
    const HANDLE file = saved.Open(GENERIC_WRITE);
    EXPECT_EQ(SavePosition(Run(), file), 1);
    CloseHandle(file);
    return saved.Read();
  }
  // 1 when the load ran; the message boxes it showed are in `platform`.
  std::int32_t Load(const Bytes& bytes) {
    // A result of 1 means the header was accepted and the load ran, not that every block was read:
    // a block that fails still gives 1 along with a message box. Callers that need a whole load
    // therefore check platform.messageBoxes too. The null last argument asks for a real load
    // instead of the header check alone.
    const test::TempFile saved(bytes);
    const HANDLE file = saved.Open();
    const std::int32_t result = LoadPosition(*application, file, nullptr);
    CloseHandle(file);
    return result;
  }

  // State of the frame that a test changes between a save and a load.
  void Disturb() {
    // Touches one item of each sort: a position, an alterable value and string, a global value and
    // string, a score and the cycle count. Each gets a value the saves don't hold, so a test that
    // finds the old one knows it came from the file.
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

// Sets distinctive state, saves, disturbs and loads, then checks each item and finally saves
// again. The second save also covers the parts of the file that have no check of their own here.
TEST_F(PositionFileTest, ALoadRestoresWhatTheSaveHeldAndSavesTheSameBytesAgain) {
  ObjectHeader* hero = Object(0);
  ASSERT_NE(hero, nullptr);
  hero->x = 21;
  hero->y = 33;
  ValuesOf(hero)->values[1].integer = 5;
  // Turns an integer slot into a double, so the load has to restore the type as well as the
  // number.
  ValuesOf(hero)->values[2].type = kRunValueDouble;
  ValuesOf(hero)->values[2].real = 0.25;
  ValuesOf(hero)->alterableFlags = 0x8001;
  SetAlterableString(hero, 3, L"kept");
  application->scores[0] = 1200;
  application->lives[1] = 3;
  SetGlobalString(application, 1, L"saved");
  Run().state->cycleCount = 40;
  // Kept to show that the object made by the load takes over its saved creation number instead of
  // drawing a new one.
  const std::uint16_t creation = hero->creationNumber;
  const Bytes first = Save();
  ASSERT_GT(first.size(), 200u);
  // A save that worked notes the cycle in which it happened.
  EXPECT_EQ(Run().state->positionSavedCycle, 40);

  Disturb();
  ASSERT_EQ(Load(first), 1);
  EXPECT_TRUE(platform.messageBoxes.empty());
  // The load made the hero anew, so the earlier pointer must not be used any more.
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
  // Never set in this test: 4 is the application's own starting value, which Disturb had replaced
  // with an empty one.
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
  // Four different bytes, so the checks below show the byte order: 04 comes first and 01 last.
  Run().state->positionNumber = 0x01020304;
  const Bytes file = Save();
  ASSERT_GT(file.size(), kFrameAt + 2);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 13), "QVX2Position:");
  // Together with the next byte this is 0x800C: version 12 with bit 15 set.
  EXPECT_EQ(file[kVersionAt], 0x0C);
  EXPECT_EQ(file[kVersionAt + 1], 0x80);
  // The length counts bytes, not characters: 12 UTF-16 units with the terminator make 24.
  EXPECT_EQ(file[kNameAt], 24);
  EXPECT_EQ(file[kNameAt + 1], 0);
  EXPECT_EQ(file[kNameAt + 2], 'A');
  EXPECT_EQ(file[kNumberAt], 0x04);
  EXPECT_EQ(file[kNumberAt + 3], 0x01);
  EXPECT_EQ(file[kFrameAt], 0);
  // The run state follows; at its 28 the number the next object gets.
  const std::uint16_t next = static_cast<std::uint16_t>(file[kFrameAt + 2 + 28] | file[kFrameAt + 2 + 29] << 8);
  // The file holds the number the next object will get, one more than the counter in memory.
  EXPECT_EQ(next, Run().state->creationCounter + 1);
}

// One patch of a good file: the bytes are written over it from offset `at`, and the load must then
// show the given message.
struct HeaderCase {
  const char* what;
  std::size_t at;
  std::vector<std::uint8_t> bytes;
  const wchar_t* message;  // null: accepted
};

// Each case starts from the same good file with a single field changed, so the message shown
// belongs to that field. The position is set before each load and must survive a refusal.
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
    // A value the good file doesn't hold: if a refused load had begun to rebuild the frame, it
    // would be gone.
    Object(0)->x = 123;
    const std::int32_t result = Load(file);
    // An accepted file loads completely and replaces the position set above, so the checks for an
    // untouched frame don't apply.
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

// With a place for the frame number, LoadPosition reads the header, reports the frame and returns
// 0 without loading anything.
TEST_F(PositionFileTest, TheHeaderCheckGivesTheSavedFrameAlone) {
  const test::TempFile saved(Save());
  const HANDLE file = saved.Open();
  // Starts at -1, so that a 0 afterwards shows the number was written.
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
  // The request is only noted here; the next frame cycle carries it out, opens the dialog and
  // clears it again.
  Run().state->saveRequest = kSaveRequested;
  // 0 means the frame goes on: saving doesn't end it.
  ASSERT_EQ(RunFrameCycle(*application), 0);
  ASSERT_EQ(platform.fileDialogs.size(), 1u);
  EXPECT_EQ(platform.fileDialogs[0] & (OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_EXPLORER),
            static_cast<DWORD>(OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_EXPLORER));
  EXPECT_EQ(platform.fileDialogFilter, L"Application Position|*.zps|");
  const std::wstring written = chosen + L".zpp";
  const HANDLE file = CreateFileW(written.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  // No file with the extra suffix may stay behind next to the finished one.
  EXPECT_EQ(GetFileAttributesW((written + L".saving").c_str()), INVALID_FILE_ATTRIBUTES);
  // This file was created by the player under a chosen name, so no TempFile removes it.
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
  // A failed save must not leave a cycle number behind, since that would look like a save that
  // worked.
  EXPECT_EQ(Run().state->positionSavedCycle, kNoPositionSaved);
}

TEST_F(PositionFileTest, LoadingAChosenFileWithNoneChosenKeepsTheFrameRunning) {
  // An empty chosen file stands for a dialog in which nothing was picked.
  platform.chosenFile.clear();
  // Loading is asked for as a reason to end the frame. With no file picked the cycle must return 0
  // and the frame stays the current one.
  Run().endRequest = kEndLoadChosenPosition;
  EXPECT_EQ(RunFrameCycle(*application), 0);
  EXPECT_EQ(application->currentFrameIndex, 0);
  EXPECT_EQ(platform.fileDialogs.size(), 1u);
  EXPECT_EQ(platform.fileDialogs[0] & OFN_FILEMUSTEXIST, static_cast<DWORD>(OFN_FILEMUSTEXIST));
}

// Covers the two halves of a load: the first asks for a file and keeps its name in positionFile,
// the second reads that file when called without a usable handle and then drops the name.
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
  // Had the load opened a dialog after all, it would get no file and fail.
  platform.chosenFile.clear();
  // The invalid handle makes the load take the kept name instead.
  ASSERT_EQ(LoadPosition(*application, INVALID_HANDLE_VALUE, nullptr), 1);
  // The file was saved before the value became 44, so the load brings back 0.
  EXPECT_EQ(ValuesOf(Object(0))->values[4].integer, 0);
  // Used once and dropped, so a later frame start doesn't load it again.
  EXPECT_EQ(application->positionFile, nullptr);
  EXPECT_TRUE(platform.fileDialogs.empty()) << "the kept name needs no dialog";
}

// Lying lengths, counts and numbers: refused or loaded, never a crash, a
// hang or an object left half made.
TEST_F(PositionFileTest, MutatedFilesAreRefusedCleanly) {
  // Of the 600 rounds a third cut the file short, a third write random bytes and a third write
  // 0xFF. Whether a load succeeds is left open; what has to hold is that the object table and the
  // live count agree afterwards.
  const Bytes good = Save();
  // The fixed seed makes every run try the same files, so a failing round number can be repeated.
  std::mt19937 random(49);
  for (int round = 0; round < 600; ++round) {
    Bytes file = good;
    const int kind = round % 3;
    if (kind == 0) {
      // The new size runs from 0 to one byte less than the whole, so the file is really shorter
      // each time.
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
    // Fetched after the load, as the run header may have been changed by it.
    RunHeader& run = Run();
    std::int32_t live = 0;
    // Counts the occupied slots over the whole capacity. An object that was counted but not
    // entered, or entered but not counted, shows up as a difference.
    for (std::int32_t slot = 0; slot < run.objectCapacity; ++slot) live += run.objects[slot].object ? 1 : 0;
    ASSERT_EQ(live, run.liveObjects) << "round " << round;
  }
  // Tables that lying counts grew stay grown; the good file loads whole.
  platform.messageBoxes.clear();
  // After all the broken loads the frame must still be able to take a good one, so no lasting
  // damage was done.
  ASSERT_EQ(Load(good), 1);
  EXPECT_TRUE(platform.messageBoxes.empty());
}


// ---- where a saved file's blocks lie, found by the file's layout --------

std::uint16_t U16At(const Bytes& file, std::size_t at) {
  // Little-endian, whatever the offset's alignment. vector::at throws for an offset past the end,
  // so a wrong walk fails instead of reading stray memory.
  return static_cast<std::uint16_t>(file.at(at) | file.at(at + 1) << 8);
}
std::uint32_t U32At(const Bytes& file, std::size_t at) {
  // The high half is widened before the shift, so a set top bit doesn't run into the sign of an
  // int.
  return U16At(file, at) | std::uint32_t{U16At(file, at + 2)} << 16;
}

// The extent of one object's alterable values, strings and flags, so that a test can cut the block
// out and put another in its place.
struct ValuesBlock {
  std::size_t at;   // its u32 count
  std::size_t end;  // past its alterable flags
};

// The fixture's frame: one layer, two event groups of two records each, no
// store of global objects, no effect block and no kind data.
constexpr std::size_t kGroups = 2;
// Flags in 2 bytes, words A and B in 4 each, and 2 bytes for each of the two records: 14 in all.
// Version 10 has 2-byte words, which makes 10.
constexpr std::size_t kGroupBytes = 2 + 4 + 4 + 2 * 2;

struct SavedLayout {
  std::vector<ValuesBlock> values;
  std::size_t eventFlags = 0;  // its u32 size
};

// Follows the file block by block, adding up lengths, and notes where the value blocks and the
// event flags begin. Nothing marks the blocks, so one wrong length shifts all that follow. The
// size check near the end catches that: after the event flags' offset exactly 4 + 2 * 14 + 12 = 44
// bytes must remain.
SavedLayout Walk(const Bytes& file) {
  SavedLayout layout;
  // Jumps over four blocks of fixed size, 208 bytes together, from 47 to 255, where the global
  // values start with their count.
  std::size_t at = kFrameAt + 2 + 104 + 44 + 28 + 32;
  // A 2-byte type, then 4 bytes for an integer (type 0) or 8 for a double, so 6 or 10 bytes.
  const auto skipValue = [&] { at += U16At(file, at) == 0 ? 6 : 10; };
  // A 2-byte length counted in bytes, then the text. An empty string is just its zero length.
  const auto skipString = [&] { at += 2 + U16At(file, at); };
  std::uint32_t count = U32At(file, at);
  at += 4;
  for (std::uint32_t i = 0; i < count; ++i) skipValue();
  count = U32At(file, at);
  at += 4;
  for (std::uint32_t i = 0; i < count; ++i) skipString();
  at += 4;  // definitions used
  const std::uint32_t objects = U32At(file, at);
  at += 4;
  for (std::uint32_t i = 0; i < objects; ++i) {
    // The flags lie inside the fixed 76-byte record and decide which blocks follow, so they are
    // read before the record is passed.
    const std::uint32_t flags = U32At(file, at + 56);
    at += 76;
    at += 2 + U16At(file, at);
    // One block shared by the three flags: it is present once if at least one of them is set. The
    // blocks of the single flags come after it, in this order.
    if (flags & (0x10 | 0x20 | 0x200)) at += 92;
    if (flags & 0x10) at += 116;
    if (flags & 0x20) at += 80;
    if (flags & 0x200) {
      // The walk knows just the 36-byte form of this block, so a low word of 13 at offset 24 is
      // reported.
      EXPECT_NE(U32At(file, at + 24) & 0xFFFF, 13u);
      at += 36;
    }
    // The count and the values come first, then always ten strings, then the 4-byte alterable
    // flags, which are part of the block.
    if (flags & 0x100) {
      ValuesBlock block{at, 0};
      count = U32At(file, at);
      at += 4;
      for (std::uint32_t v = 0; v < count; ++v) skipValue();
      for (int string = 0; string < 10; ++string) skipString();
      block.end = at + 4;
      at = block.end;
      layout.values.push_back(block);
    }
  }
  at += 4 + U32At(file, at);  // the one layer's display order
  at += 4 + U32At(file, at);  // instance lists
  // Walk has no code for such a store, so the count must be zero for the offsets after it to be
  // right.
  EXPECT_EQ(U32At(file, at), 0u) << "no store of global objects in the first frame";
  at += 4;
  layout.eventFlags = at;
  // Past the groups, the frame effect: 1, ink 1, parameter 0x40.
  EXPECT_EQ(file.size(), at + 4 + kGroups * kGroupBytes + 12);
  return layout;
}

// Low byte first, matching U16At. The Put functions append to the buffer, so the order of the
// calls is the layout of the file.
void PutU16(Bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void PutU32(Bytes& out, std::uint32_t value) {
  PutU16(out, static_cast<std::uint16_t>(value));
  PutU16(out, static_cast<std::uint16_t>(value >> 16));
}
// The length includes the terminator: "last" gives (4 + 1) * 2 = 10, then five units. An empty
// text is a bare zero with no terminator.
void PutText(Bytes& out, const std::wstring& text) {
  PutU16(out, static_cast<std::uint16_t>(text.empty() ? 0 : (text.size() + 1) * 2));
  for (const wchar_t unit : text) PutU16(out, static_cast<std::uint16_t>(unit));
  if (!text.empty()) PutU16(out, 0);
}

// In the order the groups have in memory, which is the reverse of the file's. The views point into
// the frame's event data, so storing through them changes the running frame.
std::vector<EventGroupView> Groups(FrameRecord& frame) {
  std::vector<EventGroupView> groups;
  ForEachEventGroup({frame.events, frame.eventsSize}, [&](EventGroupView group) { groups.push_back(group); });
  return groups;
}


// Copying the bytes is the defined way to see a double's bits; reading it through an integer
// pointer would break the aliasing rules.
std::uint64_t BitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The values a version-10 file holds, by object and index: even indexes
// integers, odd ones doubles.
std::int32_t OldInteger(std::size_t object, int index) { return 1000 * index - 7 + static_cast<std::int32_t>(object); }
// Sums of halves and quarters are exact in binary, so the test can compare for equality: object 1,
// index 3 gives 3.75. The object's part makes a value that ended up in the wrong object visible.
double OldDouble(std::size_t object, int index) { return index + 0.5 + 0.25 * static_cast<double>(object); }

// A version-10 file, made from a saved one: its value blocks written by
// hand as that version has them (26 values and no count) and its group
// words 16 bits wide.
TEST_F(PositionFileTest, Version10Restores26ValuesAndNarrowGroupWords) {
  // Builds the old file by copying a new one and replacing just the parts that differ: the value
  // blocks, the group words and the version. Each load check after a replaced part also shows that
  // the reader moved on by the right length.
  Run().state->cycleCount = 40;
  const Bytes saved = Save();
  const SavedLayout layout = Walk(saved);
  // One block for each of the fixture's objects; the loops below count on the three being in
  // object order.
  ASSERT_EQ(layout.values.size(), 3u);

  Bytes old;
  // The offset in the saved file up to which everything has been taken over or replaced. Each
  // round copies from here to the next value block, then moves it past that block.
  std::size_t copied = 0;
  for (std::size_t object = 0; object < layout.values.size(); ++object) {
    old.insert(old.end(), saved.begin() + static_cast<std::ptrdiff_t>(copied),
               saved.begin() + static_cast<std::ptrdiff_t>(layout.values[object].at));
    // Without a count in front, the reader has to know the number 26 from the version.
    for (int index = 0; index < 26; ++index) {
      if (index % 2 == 0) {
        PutU16(old, 0);
        PutU32(old, static_cast<std::uint32_t>(OldInteger(object, index)));
      } else {
        PutU16(old, 2);
        // Written as two 32-bit halves, the low one first, which together are the little-endian
        // double.
        const std::uint64_t bits = BitsOf(OldDouble(object, index));
        PutU32(old, static_cast<std::uint32_t>(bits));
        PutU32(old, static_cast<std::uint32_t>(bits >> 32));
      }
    }
    // Texts in the first and the tenth place with eight empty ones between them, so a reader that
    // skips or adds a string loses "last".
    for (int string = 0; string < 10; ++string) PutText(old, string == 0 ? L"first" : string == 9 ? L"last" : L"");
    // Gives 0x00010002, 0x00010003 and 0x00010004: different for each object, and with a bit above
    // the low 16 that a narrow read would lose.
    PutU32(old, 0x00010002u + static_cast<std::uint32_t>(object));
    copied = layout.values[object].end;
  }
  // Skips the 4-byte size; the groups themselves start here.
  const std::size_t groupsAt = layout.eventFlags + 4;
  old.insert(old.end(), saved.begin() + static_cast<std::ptrdiff_t>(copied),
             saved.begin() + static_cast<std::ptrdiff_t>(groupsAt));
  // Last group first: its flags, words A and B in 16 bits, the record flags.
  const std::uint16_t words[kGroups][2] = {{0x1234, 0x0042}, {0x0007, 0xBEEF}};
  // Each 14-byte group shrinks to 10: its 2 flag bytes are copied, the two words are written in 16
  // bits, and the last 4 bytes are copied from offset 10.
  for (std::size_t g = 0; g < kGroups; ++g) {
    const std::size_t at = groupsAt + g * kGroupBytes;
    old.insert(old.end(), saved.begin() + static_cast<std::ptrdiff_t>(at), saved.begin() + static_cast<std::ptrdiff_t>(at + 2));
    PutU16(old, words[g][0]);
    PutU16(old, words[g][1]);
    old.insert(old.end(), saved.begin() + static_cast<std::ptrdiff_t>(at + 10),
               saved.begin() + static_cast<std::ptrdiff_t>(at + kGroupBytes));
  }
  // What is left after the groups is the frame effect, which is copied as it is.
  old.insert(old.end(), saved.begin() + static_cast<std::ptrdiff_t>(groupsAt + kGroups * kGroupBytes), saved.end());
  // Set last, on the finished bytes. The header comes before the first value block, so its offsets
  // are still those of the saved file.
  old[kVersionAt] = 0x0A;
  old[kVersionAt + 1] = 0x00;

  Disturb();
  ASSERT_EQ(Load(old), 1);
  EXPECT_TRUE(platform.messageBoxes.empty()) << "every block after the values read in its place";
  for (std::size_t object = 0; object < 3; ++object) {
    SCOPED_TRACE(object);
    ObjectHeader* loaded = Object(static_cast<std::int32_t>(object));
    ASSERT_NE(loaded, nullptr);
    const ObjectValues& values = *ValuesOf(loaded);
    // The old file's number of values, even if the object held another number before the load.
    ASSERT_EQ(values.valueCount, 26);
    for (int index = 0; index < 26; ++index) {
      if (index % 2 == 0) {
        EXPECT_EQ(values.values[index].type, kRunValueInteger);
        EXPECT_EQ(values.values[index].integer, OldInteger(object, index)) << index;
      } else {
        EXPECT_EQ(values.values[index].type, kRunValueDouble);
        EXPECT_EQ(values.values[index].real, OldDouble(object, index)) << index;
      }
    }
    EXPECT_STREQ(values.strings[0], L"first");
    EXPECT_EQ(values.strings[3], nullptr) << "the disturbed string is empty again";
    EXPECT_STREQ(values.strings[9], L"last");
    EXPECT_EQ(values.alterableFlags, 0x00010002u + object);
  }
  const std::vector<EventGroupView> groups = Groups(*application->currentFrame);
  ASSERT_EQ(groups.size(), kGroups);
  // The first group in the file is the last in memory, so groups[1] receives words[0]. The
  // namespace must be written out because the fixture's own Load would be found first.
  EXPECT_EQ(player::Load<std::uint32_t>(groups[1].at + kGroupWordA), 0x1234u);
  EXPECT_EQ(player::Load<std::uint32_t>(groups[1].at + kGroupWordB), 0x0042u);
  EXPECT_EQ(player::Load<std::uint32_t>(groups[0].at + kGroupWordA), 0x0007u);
  // The top bit of the 16-bit word is set, so this also shows that it is widened with zeros and
  // not as a negative number.
  EXPECT_EQ(player::Load<std::uint32_t>(groups[0].at + kGroupWordB), 0xBEEFu);
}

// The path's target, the group words and the frame effect come back, and
// a second save is the first byte for byte.
TEST_F(PositionFileTest, EveryBuiltPartRoundTripsByteForByte) {
  ObjectHeader* hero = Object(0);
  ASSERT_NE(hero, nullptr);
  ASSERT_EQ(MotionOf(hero)->movementType, 5);
  // The node is named "End": names are matched without regard to case, and the check after the
  // load expects the spelling of the node.
  MoveToPathNode(hero, L"END");
  ASSERT_EQ(PathTargetNode(hero), 2);
  std::vector<EventGroupView> groups = Groups(*application->currentFrame);
  ASSERT_EQ(groups.size(), kGroups);
  // Values that need all 32 bits, so a word cut to 16 would be noticed.
  Store<std::uint32_t>(groups[1].at + kGroupWordA, 0x12345678);
  Store<std::uint32_t>(groups[1].at + kGroupWordB, 0x9ABCDEF0);
  Run().state->cycleCount = 40;
  const Bytes first = Save();

  Disturb();
  // Takes the target away, and the two stores below clear the group words, so what is found after
  // the load can only come from the file.
  ASSERT_TRUE(SetPathTargetNode(Object(0), -1));
  Store<std::uint32_t>(groups[1].at + kGroupWordA, 0);
  Store<std::uint32_t>(groups[1].at + kGroupWordB, 0);
  ASSERT_EQ(Load(first), 1);
  EXPECT_TRUE(platform.messageBoxes.empty());
  hero = Object(0);
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(PathTargetNode(hero), 2);
  ASSERT_NE(MovementStateOf<PathState>(hero)->targetName, nullptr);
  EXPECT_STREQ(MovementStateOf<PathState>(hero)->targetName, L"End") << "the node's own name";
  groups = Groups(*application->currentFrame);
  EXPECT_EQ(player::Load<std::uint32_t>(groups[1].at + kGroupWordA), 0x12345678u);
  EXPECT_EQ(player::Load<std::uint32_t>(groups[1].at + kGroupWordB), 0x9ABCDEF0u);

  EXPECT_EQ(Save(), first);
}

// A path target that names no node of the path is a lie.
TEST_F(PositionFileTest, APathTargetOutsideThePathIsRefused) {
  // Gives the path a target, so that its word in the file is a known 2, the node's index 1 plus
  // one. A recognisable value is needed to find the word by searching.
  MoveToPathNode(Object(0), L"Middle");
  const Bytes good = Save();
  // The target's word follows the path's node word in the hero's movement
  // block: find it as the only 2 (Middle + 1) between the pause and the
  // node count 3.
  const SavedLayout layout = Walk(good);
  std::size_t target = 0;
  // Moves byte by byte, as fields follow one another without alignment, and stops at the hero's
  // value block, which comes after its movement.
  for (std::size_t at = kFrameAt; at + 8 <= layout.values[0].at; ++at) {
    if (U32At(good, at) == 2 && U32At(good, at + 4) == 3) target = at;
  }
  // Zero means the pattern was not found, and the patches below would then hit the file's marker.
  ASSERT_NE(target, 0u);
  // With three nodes the stored word can be 0 to 3, so 4 is just past the end; the other two are
  // negative when read as signed.
  for (const std::uint32_t lie : {4u, 0x80000000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(lie);
    Bytes file = good;
    // The word is 2, so its middle bytes are already zero and patching the outer ones is enough:
    // 0x80000000 becomes 00 00 00 80. The all-ones case fills the middle bytes as well.
    file[target] = static_cast<std::uint8_t>(lie);
    file[target + 3] = static_cast<std::uint8_t>(lie >> 24);
    if (lie == 0xFFFFFFFFu) file[target + 1] = file[target + 2] = 0xFF;
    platform.messageBoxes.clear();
    // The header is good, so the load runs and returns 1; the refusal shows as a message and as
    // the absent object.
    EXPECT_EQ(Load(file), 1);
    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    EXPECT_EQ(platform.messageBoxes[0], L"An error has occured while reading the file.");
    EXPECT_EQ(Object(0), nullptr) << "the hero's block failed: no hero half made";
  }
}

// Key pressed once keeps in word A the cycle it last saw its key: a load
// sets it to the restored cycle count, whatever the file holds.
class KeyOncePositionTest : public PositionFileTest {
 protected:
  // Replaces the events in both frames. The groups keep their number and size, but the first one
  // now has the key condition.
  void Shape(tools::ApplicationSpec& spec) override {
    for (tools::FrameSpec& frame : spec.frames) frame.events = FrameEvents(true);
  }
};

TEST_F(KeyOncePositionTest, ALoadSetsTheKeyGroupsWordToTheRestoredCycle) {
  std::vector<EventGroupView> groups = Groups(*application->currentFrame);
  ASSERT_EQ(groups.size(), kGroups);
  Run().state->cycleCount = 40;
  // Three different cycle numbers tell the sources apart: 25 is the stored word, 40 the saved
  // cycle count and 90 the count at the time of the load.
  Store<std::uint32_t>(groups[0].at + kGroupWordA, 25);
  Store<std::uint32_t>(groups[0].at + kGroupWordB, 0x0BAD);
  // The same 25 in a group without the key condition, which the load must leave as it is.
  Store<std::uint32_t>(groups[1].at + kGroupWordA, 25);
  const Bytes first = Save();
  Run().state->cycleCount = 90;
  ASSERT_EQ(Load(first), 1);
  EXPECT_TRUE(platform.messageBoxes.empty());
  groups = Groups(*application->currentFrame);
  EXPECT_EQ(player::Load<std::uint32_t>(groups[0].at + kGroupWordA), 40u);
  EXPECT_EQ(player::Load<std::uint32_t>(groups[0].at + kGroupWordB), 0x0BADu) << "word B as stored";
  EXPECT_EQ(player::Load<std::uint32_t>(groups[1].at + kGroupWordA), 25u) << "other groups as stored";
}

// A frame that also holds a rich-text object (kind 8), after the others.
constexpr std::int16_t kRichText = 12;
class RichTextPositionTest : public PositionFileTest {
 protected:
  // Adds a visible rich-text object of three short paragraphs to both frames, as instance 3 behind
  // the base fixture's three.
  void Shape(tools::ApplicationSpec& spec) override {
    tools::PropertyBlockSpec block;
    block.secondFlags = kPropertiesVisibleAtStart;
    block.kindData = tools::EncodeRichTextKindData(0, RGB(255, 255, 255), 80, 40,
                                                   "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 a\\par b\\par c\\par}");
    tools::DefinitionSpec rich;
    rich.handle = kRichText;
    rich.kind = kKindRichText;
    rich.name = L"Notes";
    rich.properties = tools::EncodePropertyBlock(block);
    spec.definitions.push_back(rich);
    for (tools::FrameSpec& frame : spec.frames) {
      // The list is copied, extended and put back, so the instances of the base fixture keep their
      // places and numbers.
      std::vector<StoredFrameInstance> instances = *frame.instances;
      instances.push_back({3, kRichText, 100, 100, 0, 0, 0, 0});
      frame.instances = instances;
    }
  }
  // Searches by kind instead of a fixed slot, and gives null if the frame holds none. It is called
  // again after each load for the new object.
  ObjectHeader* RichText() {
    for (std::int32_t n = 0; n < Run().objectCapacity; ++n) {
      if (ObjectHeader* object = Object(n); object && object->kind == static_cast<std::int16_t>(kKindRichText)) return object;
    }
    return nullptr;
  }
};

// The rich-text object's zoom comes back from the file (its 12 bytes: x
// and y scroll, zoom), and saving again gives the same bytes.
TEST_F(RichTextPositionTest, TheRichTextStateComesBack) {
  ObjectHeader* rich = RichText();
  ASSERT_NE(rich, nullptr);
  ASSERT_NE(RichTextFieldsOf(rich)->document, nullptr);
  // Saved at 250 and then set to 100, so the final 250 can't be left over from before the load.
  SetRichTextZoom(rich, 250);
  const Bytes first = Save();
  SetRichTextZoom(rich, 100);
  ASSERT_EQ(Load(first), 1);
  EXPECT_TRUE(platform.messageBoxes.empty());
  rich = RichText();
  ASSERT_NE(rich, nullptr);
  // The zoom is kept in the document, so the load has to have made the document again first.
  ASSERT_NE(RichTextFieldsOf(rich)->document, nullptr);
  EXPECT_EQ(RichTextFieldsOf(rich)->document->zoom, 250);
  EXPECT_EQ(Save(), first);
}

// A frame that also holds a counter and a text object, after the others.
constexpr std::int16_t kCounter = 13;
constexpr std::int16_t kText = 14;
class CounterTextPositionTest : public PositionFileTest {
 protected:
  // Adds a counter that starts at 3 and a text with two paragraphs to both frames. The two
  // definitions differ in handle, kind and property block and share the rest of their setup in the
  // loop.
  void Shape(tools::ApplicationSpec& spec) override {
    tools::PropertyBlockSpec counter;
    counter.secondFlags = kPropertiesVisibleAtStart;
    counter.objectFlags = kObjectHasSprite | kObjectInRedrawList;
    tools::CounterKindSpec digits;
    counter.kindData = tools::EncodeCounterKindData(digits);
    counter.counter = tools::CounterBlockSpec{3, 0, 100};
    tools::PropertyBlockSpec text;
    text.secondFlags = kPropertiesVisibleAtStart;
    text.objectFlags = kObjectHasSprite | kObjectInRedrawList;
    // The second paragraph is there so that the test can switch to another one before loading.
    text.kindData =
        tools::EncodeTextKindData(tools::StringWidth::Wide, {{0, 0, 0x102030, L"One"}, {0, 0, 0, L"Two"}}, 60, 20);
    for (const auto& [handle, kind, block] :
         {std::tuple{kCounter, kKindCounter, counter}, std::tuple{kText, kKindText, text}}) {
      tools::DefinitionSpec definition;
      definition.handle = static_cast<std::uint16_t>(handle);
      definition.kind = kind;
      definition.name = kind == kKindText ? L"Line" : L"Count";
      definition.properties = tools::EncodePropertyBlock(block);
      spec.definitions.push_back(definition);
    }
    for (tools::FrameSpec& frame : spec.frames) {
      std::vector<StoredFrameInstance> instances = *frame.instances;
      instances.push_back({3, static_cast<std::uint16_t>(kCounter), 100, 100, 0, 0, 0, 0});
      instances.push_back({4, static_cast<std::uint16_t>(kText), 100, 150, 0, 0, 0, 0});
      frame.instances = instances;
    }
  }
  // Gives the first object of the kind; each of the two kinds occurs once in the frame.
  ObjectHeader* OfKind(std::uint16_t kind) {
    for (std::int32_t n = 0; n < Run().objectCapacity; ++n) {
      if (ObjectHeader* object = Object(n); object && object->kind == static_cast<std::int16_t>(kind)) return object;
    }
    return nullptr;
  }
};

// A counter's value, bounds and colours and a text's own text, paragraph
// and colour come back from the file; saving again gives the same bytes.
TEST_F(CounterTextPositionTest, CountersAndTextsComeBack) {
  ObjectHeader* counter = OfKind(kKindCounter);
  ObjectHeader* text = OfKind(kKindText);
  ASSERT_NE(counter, nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(CounterValue(*counter).integer, 3);
  // As the maximum action sets it.
  CounterOf(*counter).maximum = 50;
  // The bound is kept as an integer and as a double, so both are set to keep them in step.
  CounterOf(*counter).maximumDouble = 50.0;
  // Set after the maximum was lowered, and below it, so 42 stands as it is.
  SetCounterValue(*counter, IntegerValue(42));
  CounterOf(*counter).colour1 = 0x445566;
  SetTextObjectText(*text, L"Saved text");
  // Marks the text as showing its own string and not one of the definition's paragraphs. The load
  // has to restore this mark together with the string.
  TextOf(*text).paragraph = kOwnTextParagraph;
  TextOf(*text).colour = 0x778899;
  const Bytes first = Save();
  SetCounterValue(*counter, IntegerValue(7));
  CounterOf(*counter).colour1 = 0;
  SetTextObjectText(*text, L"Changed");
  // Moves the text away from its own string before the load, so both the string and the choice of
  // paragraph have to come back.
  SelectTextParagraph(*text, 1);
  ASSERT_EQ(Load(first), 1);
  EXPECT_TRUE(platform.messageBoxes.empty());
  counter = OfKind(kKindCounter);
  text = OfKind(kKindText);
  ASSERT_NE(counter, nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(CounterValue(*counter).integer, 42);
  EXPECT_EQ(CounterOf(*counter).maximum, 50);
  EXPECT_EQ(CounterOf(*counter).colour1, 0x445566u);
  EXPECT_EQ(std::wstring(ShownText(*text)), L"Saved text");
  EXPECT_EQ(TextOf(*text).paragraph, kOwnTextParagraph);
  EXPECT_EQ(TextOf(*text).colour, 0x778899u);
  EXPECT_EQ(Save(), first);
}

// The load action in frame 1 of a position saved in frame 0: the frame
// moves to frame 0 and loads the file at its start.
TEST_F(PositionFileTest, LoadingInAnotherFrameJumpsThereFirst) {
  // Marks frame 0 with a value, a string and a score. Both frames are built alike, so these marks
  // show that the saved position was loaded and not just frame 0 started afresh.
  ValuesOf(Object(0))->values[2].integer = 77;
  SetAlterableString(Object(1), 4, L"saved in 0");
  application->scores[0] = 1200;
  const test::TempFile saved(Save());

  // Frames change as the clock goes on.
  platform.stepPerRead = 5;
  Run().endRequest = kEndNextFrame;
  // Changing frames takes several steps; the limit of ten turns a change that never happens into a
  // failed check instead of an endless loop.
  for (int step = 0; step < 10 && application->currentFrameIndex != 1; ++step) {
    ASSERT_EQ(StepApplication(*application, false), 1);
  }
  ASSERT_EQ(application->currentFrameIndex, 1);
  application->scores[0] = 5;
  platform.chosenFile = saved.path();
  Run().endRequest = kEndLoadChosenPosition;
  // Being in frame 0 isn't enough, since the frame is current before its position has been loaded.
  // The object is tested for null because it may not exist yet on the way.
  for (int step = 0; step < 10 && !(application->currentFrameIndex == 0 && Object(0) &&
                                    ValuesOf(Object(0))->values[2].integer == 77); ++step) {
    ASSERT_EQ(StepApplication(*application, false), 1);
  }
  EXPECT_TRUE(platform.messageBoxes.empty());
  EXPECT_EQ(platform.fileDialogs.size(), 1u) << "one dialog: the frame start uses the kept name";
  ASSERT_EQ(application->currentFrameIndex, 0);
  ASSERT_NE(Object(0), nullptr);
  EXPECT_EQ(ValuesOf(Object(0))->values[2].integer, 77);
  ASSERT_NE(Object(1), nullptr);
  EXPECT_STREQ(ValuesOf(Object(1))->strings[4], L"saved in 0");
  EXPECT_EQ(application->scores[0], 1200);
  // The kept name was used up by the frame start, so the next start of a frame won't load the
  // position again.
  EXPECT_EQ(application->positionFile, nullptr);
}

// Every field of the file, two bytes at a time, made a lying number:
// refused or loaded, never a crash, a hang or an object left half made.
TEST_F(PositionFileTest, LyingNumbersInEveryFieldAreRefusedCleanly) {
  // Gives the path a target, so that its field holds a real node when it is overwritten.
  MoveToPathNode(Object(0), L"End");
  const Bytes good = Save();
  // As 32-bit numbers these are minus one, the largest positive value, 32768 and 257. A 16-bit
  // field sees their low halves, where 0x8000 is the most negative number.
  const std::uint32_t lies[] = {0xFFFFFFFF, 0x7FFFFFFF, 0x00008000, 0x00000101};
  int refused = 0;
  // Starts behind the header. Steps of two bytes with four bytes written let each lie fall on both
  // 16-bit and 32-bit fields, and the bound keeps the last write within the file.
  for (std::size_t at = kFrameAt + 2; at + 4 <= good.size(); at += 2) {
    for (const std::uint32_t lie : lies) {
      Bytes file = good;
      for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(lie >> (8 * i));
      platform.messageBoxes.clear();
      Load(file);
      refused += platform.messageBoxes.empty() ? 0 : 1;
      RunHeader& run = Run();
      std::int32_t live = 0;
      for (std::int32_t slot = 0; slot < run.objectCapacity; ++slot) live += run.objects[slot].object ? 1 : 0;
      ASSERT_EQ(live, run.liveObjects) << "at " << at << " lie " << lie;
    }
  }
  // If no file at all were refused, the lies would not be reaching fields that the load checks.
  EXPECT_GT(refused, 0);
  platform.messageBoxes.clear();
  ASSERT_EQ(Load(good), 1);
  EXPECT_TRUE(platform.messageBoxes.empty());
}

// The objects of the layer's sprites from back to front.
std::vector<std::int32_t> LayerObjects(RunHeader& run) {
  // Walks the play window's sprites and collects the numbers of their objects. It stops at the
  // first sprite outside layer 0 and passes over sprites that carry no object.
  std::vector<std::int32_t> numbers;
  PlayWindow* window = run.framePlayWindow;
  for (Sprite* sprite = GetFirstSprite(window, 0, FALSE); sprite; sprite = GetNextSprite(window, sprite, 0)) {
    if (GetSpriteLayer(window, sprite) != 0) break;
    if (auto* object = reinterpret_cast<ObjectHeader*>(GetSpriteUserData(window, sprite))) numbers.push_back(object->number);
  }
  return numbers;
}

// Objects are made again in table order; the saved order of their sprites
// is put back over it, and an order that did not change stays.
TEST_F(PositionFileTest, TheDisplayOrderComesBack) {
  const std::vector<std::int32_t> made = LayerObjects(Run());
  // The starting order is that of creation, which is also what a load gives before the saved order
  // is applied.
  ASSERT_EQ(made, (std::vector<std::int32_t>{0, 1, 2}));
  const Bytes unchanged = Save();
  ASSERT_EQ(Load(unchanged), 1);
  EXPECT_EQ(LayerObjects(Run()), made);

  // From 0, 1, 2 this gives 1, 2, 0, and the next line makes it 2, 1, 0: the exact reverse, so an
  // order that was not restored can't be mistaken for it.
  MoveSpriteToFront(Run().framePlayWindow, MotionOf(Object(0))->sprite);
  MoveSpriteToBack(Run().framePlayWindow, MotionOf(Object(2))->sprite);
  const Bytes reordered = Save();
  ASSERT_EQ(LayerObjects(Run()), (std::vector<std::int32_t>{2, 1, 0}));
  ASSERT_EQ(Load(reordered), 1);
  EXPECT_TRUE(platform.messageBoxes.empty());
  EXPECT_EQ(LayerObjects(Run()), (std::vector<std::int32_t>{2, 1, 0}));
  EXPECT_EQ(Save(), reordered);
}

// A third object appears at frame start through the logging cross-fade
// (bin/transitions/qvxfade_log.dll, 300 ms) from an image of the bank.
class AppearingPositionTest : public PositionFileTest {
 protected:
  // Also how the tests find the object, since the base fixture's objects are active ones too.
  static constexpr std::int16_t kFading = 12;
  // Adds an active object with an appear transition from the logging library to both frames, and a
  // second image for it to show.
  void Shape(tools::ApplicationSpec& spec) override {
    // Has to be set before the application is opened and run; SetUp calls Shape early enough for
    // that.
    Options().extensionFolder = ProgramFolder() + L"\\transitions";
    spec.banks.images = Images(2);
    tools::DefinitionSpec fading;
    fading.handle = kFading;
    fading.kind = kKindActive;
    tools::PropertyBlockSpec block;
    // Only an appearing animation (the fourth) shows an image as the
    // object is made; the stopped one (the first) takes over after it.
    block.animations = tools::EncodeAnimations({{{1}}, {}, {}, {{1}}});
    block.objectFlags = 0x0320;  // animations, values, sprite
    block.secondFlags = 0x08;
    tools::TransitionSpec fade;
    fade.identifier = 0;
    fade.duration = 300;
    fade.library = L"qvxfade_log";
    block.appear = fade;
    block.transitionNames = tools::StringWidth::Wide;
    fading.properties = tools::EncodePropertyBlock(block);
    fading.name = L"Fading";
    spec.definitions.push_back(fading);
    for (tools::FrameSpec& frame : spec.frames) frame.instances->push_back({3, kFading, 100, 100, 0, 0, 0, 0});
  }
  // The libraries go last: the base TearDown ends the run, which may still hold a transition whose
  // code lives in one of them.
  void TearDown() override {
    PositionFileTest::TearDown();
    FreeTransitionLibraries();
  }
  // Searches by definition handle, because the kind is shared with the other objects, and gives
  // null when the object isn't there.
  ObjectHeader* Fading() {
    for (std::int32_t i = 0; i < Run().objectCapacity; ++i) {
      if (ObjectHeader* object = Object(i); object && object->definitionHandle == kFading) return object;
    }
    return nullptr;
  }
};

// Saved 120 ms into its 300 ms fade-in, the object comes back appearing
// through a fade-in of its own that stands 120 ms in.
TEST_F(AppearingPositionTest, AnObjectInTheMiddleOfItsAppearTransitionKeepsItsProgressThroughASaveAndALoad) {
  ObjectHeader* before = Fading();
  ASSERT_NE(before, nullptr);
  // The transition must still be running when the position is saved, or there would be no progress
  // to keep.
  ASSERT_TRUE(before->state & kStateAppearing);
  auto* running = static_cast<TransitionInstance*>(MotionOf(before)->appearTransition);
  ASSERT_NE(running, nullptr);
  // Set directly instead of waiting. The clock stands still, so the progress is still 120 when it
  // is saved and when it is read after the load.
  SetTransitionProgress(running->object, 120);
  const Bytes saved = Save();

  ASSERT_EQ(Load(saved), 1);
  EXPECT_TRUE(platform.messageBoxes.empty());
  ObjectHeader* after = Fading();
  ASSERT_NE(after, nullptr);
  EXPECT_TRUE(after->state & kStateAppearing);
  // Taken from the new object: the load gave it its own transition instance, and the earlier
  // pointer is no longer used.
  auto* restored = static_cast<TransitionInstance*>(MotionOf(after)->appearTransition);
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(TransitionProgress(restored->object), 120);
}
}  // namespace
}  // namespace qvx::player
