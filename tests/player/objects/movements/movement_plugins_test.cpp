/*
 * Loads real plug-in modules from the test program's movements folder and follows them from the
 * plug-in list to a moving object. A list entry fills a slot of the application, a type-14
 * movement record gets a plug-in object from that slot, and each object created from the
 * definition gets an instance from the plug-in object. The test plug-ins write their calls to the
 * shared log, so the tests compare whole call sequences. Plug-ins must be loaded before a
 * definition uses them, and released in the reverse order: instances, plug-in objects, modules.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "appdata/definition_chunks.h"
#include "objects/movements/movement_framework.h"
#include "objects/movements/movement_list.h"
#include "objects/movements/movement_plugin_loader.h"
#include "objects/movements/move_by_speed.h"
#include "objects/movements/object_position.h"
#include "objects/movements/plugin_movement.h"
#include "player/objects/movements/movement_fixture.h"
#include "runner/application/plugin_lists.h"
#include "runner/data/load_errors.h"
#include "shell/error_messages.h"
#include "shell/resource_ids.h"

namespace qvx::player {
namespace {

using Lines = std::vector<std::string>;

std::wstring MovementFolder() { return ProgramFolder() + L"\\movements"; }

// Builds the message the loader is expected to show from the program's own string table, so the
// tests hold no copy of its wording. A string that cannot be loaded gives an empty text before
// formatting.
std::wstring ProgramText(UINT id, const wchar_t* name) {
  wchar_t text[256];
  const int length = LoadStringW(GetModuleHandleW(nullptr), id, text, 256);
  return FormatWithName(std::wstring(text, static_cast<std::size_t>(length > 0 ? length : 0)), name, 515);
}

// The test plug-in's rule: dx, dy, speed, direction mode, direction.
std::vector<std::uint8_t> Rule(std::int32_t dx, std::int32_t dy, std::int32_t speed = 0, std::int32_t mode = 0,
                               std::int32_t direction = 0) {
  // Five 32-bit words make 20 bytes, the size the plug-in logs when it is given its data.
  const std::int32_t words[] = {dx, dy, speed, mode, direction};
  std::vector<std::uint8_t> bytes(sizeof words);
  std::memcpy(bytes.data(), words, sizeof words);
  return bytes;
}

// Owns the plug-in objects made for its definitions. A test that creates one directly has to
// release it itself.
class MovementPluginsTest : public test::MovementFixture {
 protected:
  // The folder has to be set before the first Load, which searches it for the modules.
  MovementPluginsTest() { Options().extensionFolder = MovementFolder(); }
  // The order matters: destroying the objects releases their instances, which needs the plug-in
  // objects, and both run code inside the modules, which therefore go last.
  ~MovementPluginsTest() override {
    // Tests that only load plug-ins never start a run and have no run header.
    if (frame.runHeader) DestroyAllObjects(*frame.runHeader);
    for (void* plugin : plugins_) ReleaseMovementPluginObject(plugin);
    UnloadMovementPlugins(application);
  }

  // Returns 0 on success. The slot count is separate from the entries, so slots may stay empty.
  std::int32_t Load(std::int32_t slots, const std::vector<PluginListEntry>& entries) {
    return LoadMovementPlugins(application, slots, entries.data(), entries.size());
  }

  // A definition whose movement 0 is the plug-in's, its object made as a
  // definition load makes it.
  void AddPluginMover(std::uint16_t handle, const wchar_t* plugin, std::vector<std::uint8_t> rule) {
    // Call this after Load and before creating objects: the plug-in object is looked up among the
    // loaded plug-ins, and its pointer must be in the record when an instance is made.
    tools::MovementSpec movement;
    movement.pluginName = plugin;
    movement.identifier = 77;
    movement.pluginData = rule;
    ObjectDefinition& definition =
        AddMover(handle, kAnimated, tools::EncodeMovements(tools::StringWidth::Wide, {movement}));
    // The entry points into the definition's own property block, so the pointer stored below
    // reaches every object created from that definition.
    MovementListEntry entry{};
    ASSERT_TRUE(FindMovement(definition.properties, 0, entry));
    void* object = CreateMovementPluginObject(application, plugin, entry.identifier,
                                              entry.record.bytes + kMovementPluginData,
                                              entry.record.size - kMovementPluginData, kMovementStringsWide);
    // A null object is still written to the record, which is how the tests get a movement without
    // a plug-in object, but there is nothing to release for it.
    if (object) plugins_.push_back(object);
    std::memcpy(const_cast<std::uint8_t*>(entry.record.bytes) + kMovementPluginObject, &object, sizeof object);
  }

 private:
  std::vector<void*> plugins_;
};

TEST_F(MovementPluginsTest, ListedPluginsLoadIntoTheirSlotsAndUnload) {
  // Three slots for two entries: slot 1 is named by no entry and must stay empty.
  ASSERT_EQ(Load(3, {{0, L"movement_full.dat", {}}, {2, L"movement_null_instance", {}}}), 0);
  ASSERT_EQ(application.movementPluginCount, 3);
  const MovementPluginSlot& first = application.movementPlugins[0];
  EXPECT_NE(first.module, nullptr);
  EXPECT_STREQ(first.name, L"movement_full.dat");
  EXPECT_NE(first.createMvt, nullptr);
  EXPECT_EQ(first.createMvt, first.createMvtAgain);
  EXPECT_EQ(application.movementPlugins[1].module, nullptr);
  // The lookup ignores case but includes the extension as listed, so the name without .dat is not
  // found below.
  EXPECT_EQ(FindMovementPlugin(application, L"MOVEMENT_Full.DAT"), &first) << "any extension becomes .mvx";
  EXPECT_EQ(FindMovementPlugin(application, L"movement_null_instance"), &application.movementPlugins[2]);
  EXPECT_EQ(FindMovementPlugin(application, L"movement_full"), nullptr) << "names are matched whole";
  // The module is loaded as .mvx although the list says .dat.
  EXPECT_NE(GetModuleHandleW(L"movement_full.mvx"), nullptr);
  UnloadMovementPlugins(application);
  EXPECT_EQ(application.movementPluginCount, 0);
  EXPECT_EQ(application.movementPlugins, nullptr);
  // A null handle shows that no reference to the module is left, not merely that the slots were
  // cleared.
  EXPECT_EQ(GetModuleHandleW(L"movement_full.mvx"), nullptr);
}

// A plug-in that cannot be had fails the open with every plug-in unloaded.
TEST_F(MovementPluginsTest, AFailingPluginUnloadsAll) {
  // The first two cases load movement_full before the failure, so there is something to unload.
  // Both return kErrorSilent, but only the missing file shows a message box; the third returns its
  // message's id and shows none.
  const struct {
    const char* what;
    std::vector<PluginListEntry> entries;
    std::int32_t result;
    std::wstring message;
  } cases[] = {
      {"a missing file", {{0, L"movement_full", {}}, {1, L"absent", {}}}, kErrorSilent,
       ProgramText(IDS_CANNOT_FIND, L"absent.mvx")},
      {"no CreateMvt", {{0, L"movement_full", {}}, {1, L"movement_no_create", {}}}, kErrorSilent, L""},
      {"a slot past the list", {{2, L"movement_full", {}}}, IDS_CANNOT_FIND, L""},
  };
  for (const auto& c : cases) {
    // With two slots the valid indexes are 0 and 1, so the last case's index 2 is just past the
    // end.
    EXPECT_EQ(Load(2, c.entries), c.result) << c.what;
    if (c.message.empty()) {
      EXPECT_TRUE(platform.messageBoxes.empty()) << c.what;
    } else {
      ASSERT_EQ(platform.messageBoxes.size(), 1u) << c.what;
      EXPECT_EQ(platform.messageBoxes[0], c.message) << c.what;
    }
    // Each case counts its own boxes; without this the one from the missing file would fail the
    // next case.
    platform.messageBoxes.clear();
    EXPECT_EQ(application.movementPluginCount, 0) << c.what;
    EXPECT_EQ(application.movementPlugins, nullptr) << c.what;
    EXPECT_EQ(GetModuleHandleW(L"movement_full.mvx"), nullptr) << c.what;
  }
}

// The list chunk: an entry of size 0 ends it, without error.
TEST_F(MovementPluginsTest, AnEntryOfSizeZeroEndsTheList) {
  // The slot count, 3, as a little-endian 16-bit value.
  std::vector<std::uint8_t> body = {3, 0};
  // Appends a 4-byte head and the zero-terminated wide name. The size is written as passed and not
  // computed, so an entry can claim size 0 while its bytes are all there. Names must be ASCII,
  // since the high byte of each character is written as 0.
  const auto entry = [&](std::uint16_t size, const std::wstring& name) {
    const std::size_t start = body.size();
    body.resize(start + 4, 0);
    std::memcpy(&body[start], &size, 2);
    body[start + 2] = 4;
    for (wchar_t c : name) body.insert(body.end(), {static_cast<std::uint8_t>(c), 0});
    body.insert(body.end(), {0, 0});
  };
  // Thirteen letters and the terminator make 14 characters, so the size is 4 + 28 = 32.
  entry(static_cast<std::uint16_t>(4 + 2 * 14), L"movement_full");
  entry(0, L"movement_null_create");
  // Well formed, and there to be ignored: a parser that skipped the empty entry and went on would
  // load this one.
  entry(static_cast<std::uint16_t>(4 + 2 * 21), L"movement_null_create");
  PluginList list;
  ASSERT_TRUE(ParseMovementPluginList(body.data(), static_cast<std::uint32_t>(body.size()), true, list));
  // The count from the head still gives three slots although one entry was read, which makes the
  // checks of slots 1 and 2 valid.
  ASSERT_EQ(Load(list.slotCount, list.entries), 0);
  EXPECT_NE(application.movementPlugins[0].module, nullptr);
  EXPECT_EQ(application.movementPlugins[1].module, nullptr);
  EXPECT_EQ(application.movementPlugins[2].module, nullptr);
}

// Each type-14 record gets a plug-in object of its own, with its data.
TEST_F(MovementPluginsTest, TwoRecordsOfOnePluginGetTwoObjects) {
  ASSERT_EQ(Load(1, {{0, L"movement_full", {}}}), 0);
  // Drops what loading logged, so that the comparison at the end starts from an empty log.
  log.Take();
  const std::uint8_t data[20] = {};
  void* first = CreateMovementPluginObject(application, L"Movement_Full", 7, data, 20, kMovementStringsWide);
  void* second = CreateMovementPluginObject(application, L"movement_full", 8, data, 6, kMovementStringsNarrow);
  EXPECT_NE(first, nullptr);
  EXPECT_NE(second, first);
  // The unknown name must also leave no line in the log compared below.
  EXPECT_EQ(CreateMovementPluginObject(application, L"other", 9, data, 20, 3), nullptr) << "no such plug-in";
  ReleaseMovementPluginObject(first);
  ReleaseMovementPluginObject(second);
  // The last number of each LoadData line follows the string kind passed: 3 for wide, 1 for
  // narrow.
  EXPECT_EQ(log.Take(), (Lines{"full CreateMvt 7", "full LoadData 20 3", "full CreateMvt 8", "full LoadData 6 1",
                               "full ReleasePlugin", "full ReleasePlugin"}));
}

// The plug-in drives an object: an instance of its own, asked to move it
// every cycle, told of the actions and of position changes, released with
// the object.
TEST_F(MovementPluginsTest, ThePluginDrivesAnObject) {
  ASSERT_EQ(Load(1, {{0, L"movement_full", {}}}), 0);
  AddPluginMover(1, L"movement_full", Rule(3, -1, 0, 2, 37));
  RunHeader& header = StartRun();
  log.Take();
  const std::int32_t number = CreateObjectInstance(header, -1, 1, 10, 20, 9, 0, 0, -1);
  ASSERT_GE(number, 0);
  ObjectHeader* object = Object(number);
  EXPECT_EQ(log.Take(), (Lines{"full NewInstance", "full Init " + std::to_string(number) + " direction 0"}));
  EXPECT_EQ(Motion(number).movementType, 14);
  EXPECT_EQ(Motion(number).movementRoutine, PluginMovementStep);
  // Cleared so that the 1 expected below can only come from the two steps.
  Motion(number).changed = 0;
  Motion(number).movementRoutine(object);
  Motion(number).movementRoutine(object);
  // Two steps of (3, -1) from (10, 20) give (16, 18).
  EXPECT_EQ(object->x, 16);
  EXPECT_EQ(object->y, 18);
  EXPECT_EQ(Motion(number).changed, 1) << "the plug-in said it moved the object";
  EXPECT_EQ(GetObjectDirection(object), 5) << "the instance keeps its direction: 37, taken modulo 32";
  log.Take();

  // Stop and bounce are told whether the object's own step collided: the
  // step counter moves on every cycle.
  ++State().cycleStamp;
  // No step has been made under the new stamp, so this Stop is logged with 0.
  RunMovementRow(object, kRowStop, 0);
  // A step at speed 0 is enough: Bounce and Stop are logged with 1 after it, until the stamp
  // advances again and Stop is back to 0.
  MoveObjectBySpeed(object, 0, 0);
  RunMovementRow(object, kRowBounce, 0);
  RunMovementRow(object, kRowStop, 0);
  ++State().cycleStamp;
  RunMovementRow(object, kRowStop, 0);
  RunMovementRow(object, kRowSetSpeed, 40);
  RunMovementRow(object, kRowSetMaximumSpeed, 60);
  RunMovementRow(object, kRowSetDirection, 12);
  RunMovementRow(object, kRowStart, 0);
  RunMovementRow(object, kRowReverse, 0);
  SetObjectPosition(object, 300, 400);
  // The plug-in's answer to the command comes back to the caller unchanged by the service.
  EXPECT_EQ(header.services.movementPluginCall(object, 4, 5), 4005);
  EXPECT_EQ(log.Take(), (Lines{"full Stop 0", "full Bounce 1", "full Stop 1", "full Stop 0", "full SetSpeed 40",
                               "full SetMaxSpeed 60", "full SetDirection 12", "full Start", "full Reverse",
                               "full SetPosition 300 400", "full Command 4 5"}));
  EXPECT_EQ(object->x, 300);
  EXPECT_EQ(Movement(number).stopFlag, -1);

  // Only the instance is released. The plug-in object belongs to the definition's record and stays
  // until the fixture's destructor.
  DestroyObject(header, number, false);
  EXPECT_EQ(log.Take(), (Lines{"full ReleaseInstance"}));
}

// An instance may move its object through service slot 34.
TEST_F(MovementPluginsTest, APluginMovesThroughTheServices) {
  ASSERT_EQ(Load(1, {{0, L"movement_full", {}}}), 0);
  AddPluginMover(1, L"movement_full", Rule(0, 0, 100));
  RunHeader& header = StartRun();
  const std::int32_t number = CreateObjectInstance(header, -1, 1, 10, 20, 0, 0, 0, -1);
  // Creation may already have recorded checks, and only those of the one step are counted.
  checks.checked.clear();
  Motion(number).movementRoutine(Object(number));
  // From 10 the move ends at 22.5; x holds the whole pixels, 22, and the half is kept in the
  // fraction.
  EXPECT_EQ(Object(number)->x, 22) << "12.5 pixels at speed 100";
  EXPECT_EQ(checks.checked.size(), 2u);
}

// Without a plug-in object, or without an instance, the object stands still.
TEST_F(MovementPluginsTest, WithoutAnInstanceTheObjectIsStatic) {
  // Three ways to end without an instance: no plug-in object from a loaded module, no instance
  // from a plug-in object, and a name in no slot.
  ASSERT_EQ(Load(3, {{0, L"movement_null_create", {}}, {1, L"movement_null_instance", {}}}), 0);
  AddPluginMover(1, L"movement_null_create", Rule(3, 3));
  AddPluginMover(2, L"movement_null_instance", Rule(3, 3));
  AddPluginMover(3, L"not_loaded", Rule(3, 3));
  RunHeader& header = StartRun();
  for (std::int16_t handle = 1; handle <= 3; ++handle) {
    // Direction 40 asks for one of the record's initial directions, and the record has none, so
    // the result is 0.
    const std::int32_t number = CreateObjectInstance(header, -1, handle, 10, 20, 40, 0, 0, -1);
    ASSERT_GE(number, 0);
    EXPECT_EQ(Motion(number).movementType, 14) << handle;
    EXPECT_EQ(Motion(number).movementRoutine, StaticMovementStep) << handle;
    EXPECT_EQ(Motion(number).direction, 0) << "no initial directions" << handle;
    // With no instance to tell, the row must simply return.
    RunMovementRow(Object(number), kRowStop, 0);
    SetObjectPosition(Object(number), 1, 2);
    // The movement keeps type 14, so setting the position is left to the absent instance and x
    // stays 10. An object with no movement at all does take the new position.
    EXPECT_EQ(Object(number)->x, 10) << "without an instance nothing moves";
  }
}

}  // namespace
}  // namespace qvx::player
