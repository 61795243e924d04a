/*
 * Checks how an object is made from its definition: the fields it receives, the layout of its
 * record, the slot and numbers it gets, and the cases in which creation is refused. Each test adds
 * definitions, starts a run, which sets up the object infos from them, and only then creates
 * objects. Results are read from the object table, the run header's counters, the probe
 * extension's log and the count of busy heap blocks. Refused creations must leave these counters
 * and blocks as they were.
 */
#include <gtest/gtest.h>

#include "objects/free_slots.h"
#include "player/objects/object_fixture.h"
#include "qvx/object_parts.h"
#include "runner/header/run_header_state.h"
#include "support/heap_blocks.h"

namespace qvx::player {
namespace {

using Lines = std::vector<std::string>;

class ObjectCreationTest : public test::ObjectFixture {};

TEST_F(ObjectCreationTest, AnObjectIsFilledFromItsDefinitionAndLinkedToItsObjectInfo) {
  AddDefinition({.handle = 3, .objectFlags = 0x0330, .identifier = 0x41435456});
  RunHeader& header = StartRun();
  const std::int32_t number = Create(3, -1, 15, 25);
  ASSERT_EQ(number, 0);
  ObjectHeader& object = *Object(number);
  EXPECT_EQ(header.liveObjects, 1);
  EXPECT_EQ(object.number, 0);
  EXPECT_EQ(object.self, &object);
  EXPECT_EQ(object.runHeader, &header);
  EXPECT_EQ(object.kind, kKindActive);
  EXPECT_EQ(object.definitionHandle, 3);
  EXPECT_EQ(object.identifier, 0x41435456u);
  // Only the low 16 bits are compared, so bits set above them during creation do not matter here.
  EXPECT_EQ(object.flags & 0xFFFF, 0x0330u);
  EXPECT_EQ(object.x, 15);
  EXPECT_EQ(object.y, 25);
  EXPECT_EQ(object.frameInstance, -1);
  EXPECT_EQ(object.objectInfo, Info(3));
  // The object points at the definition's own property block and holds no copy, so the block has
  // to outlive the object.
  EXPECT_EQ(object.properties, reinterpret_cast<ObjectProperties*>(application.definitions[0]->properties));
  EXPECT_NE(object.creationNumber, 0);
  const ObjectMotion& motion = *MotionOf(&object);
  EXPECT_EQ(motion.movementType, -1) << "no movement set up";
  EXPECT_EQ(motion.scaleX, 1.0f);
  EXPECT_EQ(motion.scaleY, 1.0f);
  ASSERT_NE(motion.movementRoutine, nullptr);
  ASSERT_NE(motion.animationRoutine, nullptr);
  EXPECT_EQ(header.objects[number].frameRoutine != nullptr, true) << "active objects step their sprite";
}

// Each part follows the previous present one, and the record keeps where.
TEST_F(ObjectCreationTest, PartsFollowEachOtherAsTheFlagsSelectThem) {
  // Offsets count from the start of the record. The order is header, motion, movement, animation,
  // sprite, values, and an absent part takes no room.
  const std::size_t motion = sizeof(ObjectHeader);
  const std::size_t afterMotion = motion + sizeof(ObjectMotion);
  // An offset of 0 means that the part is absent. Flags 0x0130, for example, select movement,
  // animation and values: the animation starts after the movement bytes, there is no sprite, and
  // the values follow the animation. With 0x0100 alone there is no motion part, so the values
  // start right behind the header.
  const struct {
    std::uint32_t flags;
    std::size_t animation, sprite, values;
  } cases[] = {
      {0x0000, 0, 0, 0},
      {0x0100, 0, 0, motion},
      {0x0200, 0, afterMotion, 0},
      {0x0020, afterMotion, 0, 0},
      {0x0130, afterMotion + kObjectMovementBytes, 0, afterMotion + kObjectMovementBytes + kObjectAnimationBytes},
      {0x0310, 0, afterMotion + kObjectMovementBytes, afterMotion + kObjectMovementBytes + sizeof(ObjectSprite)},
      {0x0330, afterMotion + kObjectMovementBytes, afterMotion + kObjectMovementBytes + kObjectAnimationBytes,
       afterMotion + kObjectMovementBytes + kObjectAnimationBytes + sizeof(ObjectSprite)},
  };
  std::uint16_t handle = 1;
  // Handles 1 to 7 stand for the rows in order. All are added before the run starts, because the
  // object infos are set up from the definitions present then.
  for (const auto& c : cases) AddDefinition({.handle = handle++, .objectFlags = c.flags});
  StartRun();
  handle = 1;
  for (const auto& c : cases) {
    ObjectHeader* object = Object(Create(handle++));
    ASSERT_NE(object, nullptr) << std::hex << c.flags;
    EXPECT_EQ(static_cast<std::size_t>(object->valuesOffset), c.values) << std::hex << c.flags;
    // The animation and sprite offsets are kept in the motion part, so they can be read only where
    // the flags give the object one.
    if (c.flags & kObjectHasMotion) {
      EXPECT_EQ(static_cast<std::size_t>(MotionOf(object)->animationOffset), c.animation) << std::hex << c.flags;
      EXPECT_EQ(static_cast<std::size_t>(MotionOf(object)->spriteOffset), c.sprite) << std::hex << c.flags;
    }
    if (c.values) {
      EXPECT_EQ(ValuesOf(object)->valueCount, 26);
    }
    // The values are the last part, so their end must still lie within the record.
    EXPECT_LE(c.values + (c.values ? sizeof(ObjectValues) : 0), static_cast<std::size_t>(object->recordSize));
  }
}

TEST_F(ObjectCreationTest, CreationNumbersSkipZeroWhenTheCounterWraps) {
  AddDefinition({.handle = 1});
  RunHeader& header = StartRun();
  // The counter is raised before use: 0xFFFE gives 0xFFFF, the next step would wrap to 0, which is
  // passed over, and then come 1 and 2.
  header.state->creationCounter = 0xFFFE;
  std::vector<std::uint16_t> numbers;
  for (int i = 0; i < 3; ++i) numbers.push_back(Object(Create(1))->creationNumber);
  EXPECT_EQ(numbers, (std::vector<std::uint16_t>{0xFFFF, 1, 2}));
}

TEST_F(ObjectCreationTest, AnObjectMadeAgainInTheSameSlotHasAnotherFixedValue) {
  AddDefinition({.handle = 1});
  RunHeader& header = StartRun();
  const std::int32_t first = Create(1);
  const std::int32_t fixed = FixedValueOf(*Object(first));
  DestroyObject(header, first, false);
  const std::int32_t second = Create(1);
  EXPECT_EQ(second, first);
  EXPECT_NE(FixedValueOf(*Object(second)), fixed);
  // The low half stays the same for the same slot, so the difference must lie in the high half. A
  // Fixed value kept from the first object therefore does not match the second.
  EXPECT_EQ(FixedValueOf(*Object(second)) & 0xFFFF, fixed & 0xFFFF);
}

TEST_F(ObjectCreationTest, ObjectsTakeTheFirstFreeSlotOrTheOneAskedFor) {
  AddDefinition({.handle = 1});
  RunHeader& header = StartRun();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Create(1), i);
  DestroyObject(header, 1, false);
  EXPECT_EQ(Create(1), 1) << "the hole first";
  EXPECT_EQ(Create(1, 40), 40);
  // An object in slot 40 does not move the search on: the lowest free slot is still 3.
  EXPECT_EQ(Create(1), 3);
  const std::int32_t live = header.liveObjects;
  EXPECT_EQ(Create(1, 40), -1) << "a slot that holds an object";
  EXPECT_EQ(Create(1, header.objectCapacity), -1) << "past the table";
  // Five objects live at this point, in slots 0 to 3 and 40, and the two refused requests must not
  // change that count.
  EXPECT_EQ(header.liveObjects, live);
}

TEST_F(ObjectCreationTest, AFullTableRefusesTheNextObjectUntilOneGoes) {
  // Set before the run starts, so that the table is made for five objects and not for the
  // fixture's 64.
  frame.maximumObjects = 5;
  AddDefinition({.handle = 1});
  RunHeader& header = StartRun();
  for (int i = 0; i < 5; ++i) ASSERT_EQ(Create(1), i);
  EXPECT_EQ(Create(1), -1);
  DestroyObject(header, 2, false);
  EXPECT_EQ(Create(1), 2);
}

TEST_F(ObjectCreationTest, ObjectsMadeAfterTheLoopsSlotAreCountedForThisCycle) {
  AddDefinition({.handle = 1});
  RunHeader& header = StartRun();
  for (int i = 0; i < 4; ++i) Create(1);
  DestroyObject(header, 1, false);
  // Slots 0, 2 and 3 are taken and the loop stands at 2. The first new object fills slot 1, which
  // the loop has passed; the second goes to slot 4, which it has yet to reach, and so raises the
  // correction by one.
  header.state->loopSlot = 2;
  header.state->loopCorrection = 0;
  EXPECT_EQ(Create(1), 1);
  EXPECT_EQ(header.state->loopCorrection, 0) << "behind the loop: next cycle";
  EXPECT_EQ(Create(1), 4);
  EXPECT_EQ(header.state->loopCorrection, 1) << "ahead of the loop: this cycle";
}

TEST_F(ObjectCreationTest, DefinitionsThatCannotMakeAnObjectAreRefusedWithNothingLeft) {
  AddDefinition({.handle = 1, .kind = kKindBackdrop});
  AddDefinition({.handle = 2, .kind = 0});  // the other backdrop kind: no record size either
  AddDefinition({.handle = 3, .kind = 33});         // no extension in that slot
  // The extension's run data cannot hold the parts its flags ask for.
  AddDefinition({.handle = 4, .kind = test::kProbeKind, .objectFlags = 0x0330, .runDataSize = 300});
  AddDefinition({.handle = 5, .kind = test::kProbeKind, .createResult = 0x10000});  // high bits only: success
  AddDefinition({.handle = 6, .kind = test::kProbeKind, .createResult = 7});
  RunHeader& header = StartRun();
  log.Take();
  const int blocks = test::BusyHeapBlocks();
  // Handle 9 has no definition at all. The heap count was taken after the run started, so it shows
  // only what these refused creations leave behind.
  for (std::int16_t handle : {1, 2, 3, 4, 9}) EXPECT_EQ(Create(handle), -1) << handle;
  EXPECT_EQ(test::BusyHeapBlocks(), blocks);
  EXPECT_EQ(header.liveObjects, 0);

  // With the loop placed before slot 0, an object made there counts as ahead of it. The failed
  // creation must therefore leave the correction at 0 as well.
  header.state->loopSlot = -1;
  header.state->loopCorrection = 0;
  EXPECT_EQ(Create(6), -1);
  // An extension whose creation routine fails still gets its destroy call, with the fast flag set.
  EXPECT_EQ(log.Take(), (Lines{"full CreateRunObject 0 flags 0", "full DestroyRunObject 0 fast 1"}));
  EXPECT_EQ(header.liveObjects, 0);
  EXPECT_EQ(header.state->loopCorrection, 0);
  EXPECT_EQ(Info(6)->instanceCount, 0);
  EXPECT_EQ(test::BusyHeapBlocks(), blocks);
  EXPECT_EQ(Create(5), 0);
}

TEST_F(ObjectCreationTest, DefinitionsHiddenAtStartMakeHiddenObjects) {
  // Second flags of 0 lack the bit 0x08 for visible at start, and the extension is then given
  // creation flags 2 where a visible object gets 0.
  AddDefinition({.handle = 1, .kind = test::kProbeKind, .secondFlags = 0});
  AddDefinition({.handle = 2, .kind = test::kProbeKind});
  StartRun();
  log.Take();
  Create(1);
  Create(2);
  EXPECT_EQ(log.Take(), (Lines{"full CreateRunObject 0 flags 2", "full CreateRunObject 1 flags 0"}));
}

TEST_F(ObjectCreationTest, NeverDeactivatedFollowsTheEventsUnlessTheDefinitionKeepsIt) {
  // The object's bit 0x4000 is normally worked out afresh: event flags 0x0100 or 0x0400 set it,
  // 0x0200 does so only with frame flag 0x20, and the definition's own 0x4000 is dropped.
  // Definition flag 0x8000 keeps the definition's bit instead, so 0x8000 stays without it despite
  // 0x0100, and 0xC000 has it with no event flags.
  const struct {
    std::uint32_t objectFlags;
    std::uint16_t infoFlags;
    std::uint32_t frameFlags;
    bool neverDeactivated;
  } cases[] = {
      {0x4000, 0, 0, false},        {0, 0x0100, 0, true},         {0, 0x0400, 0, true},
      {0, 0x0200, 0, false},        {0, 0x0200, 0x20, true},      {0x8000, 0x0100, 0, false},
      {0xC000, 0, 0, true},
  };
  for (const auto& c : cases) {
    frame.flags = c.frameFlags;
    // Handle 1 is added again in each pass. The handle map is rebuilt every time with later
    // entries written over earlier ones, so it leads to the newest definition.
    AddDefinition({.handle = 1, .objectFlags = c.objectFlags});
    RunHeader& header = StartRun();
    // The object info exists only once the run has started, and creation copies these flags into
    // the object, so they are set in between.
    Info(1)->eventFlags = c.infoFlags;
    ObjectHeader* object = Object(Create(1));
    EXPECT_EQ((object->flags & 0x4000) != 0, c.neverDeactivated) << std::hex << c.objectFlags << " " << c.infoFlags;
    EXPECT_EQ(object->infoFlags, c.infoFlags);
    // Each pass starts a run of its own, so the objects and then the run header go before the next
    // one is made.
    DestroyAllObjects(header);
    FreeRunHeader(frame);
  }
}

}  // namespace
}  // namespace qvx::player
