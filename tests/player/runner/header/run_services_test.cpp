#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "player/runner/header/run_header_fixture.h"
#include "qvx/memory.h"
#include "qvx/run_service_table.h"

namespace qvx::player {
namespace {

class RunServicesTest : public test::RunHeaderFixture {
 protected:
  RunServicesTest() : header(MakeRunHeader()) {
    InitRunHeader(header);
    object.runHeader = &header;
  }

  const void* Slot(int index) const { return reinterpret_cast<const void* const*>(&header.services)[index]; }

  RunHeader& header;
  ObjectHeader object{};
};

// Slots 0 to 28 and 32 to 40 hold a routine; 16, 18 and 29 to 31 stay null.
// That each routine removes the argument bytes of its slot's convention
// (three words for slots 0 to 27, one for 28, none for 32 to 40) is checked
// on the release target's objects when they are built
// (cmake/check_service_slots.py): the i686 programs do not run here.
struct SlotRange {
  int first;
  int last;
  bool filled;
};

constexpr SlotRange kSlotRanges[] = {
    {0, 15, true}, {16, 16, false}, {17, 17, true}, {18, 18, false},
    {19, 28, true}, {29, 31, false}, {32, 40, true},
};

TEST_F(RunServicesTest, EverySlotIsFilledButTheFiveUnused) {
  for (const SlotRange& range : kSlotRanges) {
    for (int slot = range.first; slot <= range.last; ++slot) {
      EXPECT_EQ(Slot(slot) != nullptr, range.filled) << "slot " << slot;
    }
  }
}

// Pending services answer 0; with these arguments the built ones do too,
// but for slot 15.
TEST_F(RunServicesTest, EverySlotAnswersThroughItsDeclaredType) {
  const RunServiceTable& table = header.services;
  const auto* threeWords = reinterpret_cast<const ServiceRoutine*>(&table);
  // Slot 24 makes a dispatcher record, the caller's to free; slots 3 and 14
  // a buffer of 4 bytes for a count of 0, which the cycle's pool frees;
  // slot 15 answers 1 when no program could be started (here: none is
  // described).
  constexpr int kCreateDispatcherRecord = 24;
  constexpr int kStringBuffers[] = {3, 14};
  constexpr int kExecuteProgram = 15;
  EXPECT_EQ(threeWords[kExecuteProgram](&object, 0, 0), 1);
  for (int slot = 0; slot <= 27; ++slot) {
    if (!threeWords[slot] || slot == kCreateDispatcherRecord || slot == kExecuteProgram ||
        std::ranges::count(kStringBuffers, slot)) {
      continue;
    }
    EXPECT_EQ(threeWords[slot](&object, 0, 0), 0) << "slot " << slot;
  }
  for (int slot : kStringBuffers) EXPECT_NE(threeWords[slot](&object, 0, 0), 0) << "slot " << slot;
  auto* record = reinterpret_cast<std::uint8_t*>(threeWords[kCreateDispatcherRecord](&object, 0, 0));
  EXPECT_NE(record, nullptr);
  FreeBlock(record);
  EXPECT_EQ(table.getExpressionParameter(&object), 0);
  std::int32_t x = 7;
  std::int32_t y = 8;
  EXPECT_EQ(table.setAnimationValue(&object, 3), 0);
  EXPECT_EQ(table.randomBitOfMask(0, 0), 0);
  EXPECT_EQ(table.moveWithOwnSpeed(&object), 0);
  EXPECT_EQ(table.findFreePositionOnSegment(&object, 0, 0, 10, 10, 0, 1, &x, &y), 0);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
  EXPECT_EQ(table.checkObjectNow(&object), 0);
  EXPECT_EQ(table.testPositionFree(&object, 1, 2, 0, 1, 0), 1) << "an object no event stops stands anywhere";
  EXPECT_EQ(table.getPlayerControlBits(&object, 0), 0);
  EXPECT_EQ(table.testRectangleFree(&object, 1, 2, 3, 4, -1, 1), 1) << "a frame without backdrops is free";
  EXPECT_EQ(table.testPointFree(&object, 100, 50, -1, 1), 1);
}

TEST_F(RunServicesTest, ControlBitsOfPlayersOneToFour) {
  header.controls[0] = 0x12;
  header.controls[3] = 0x78;
  const auto controls = header.services.getPlayerControlBits;
  EXPECT_EQ(controls(&object, 1), 0x12) << "the byte at 0x2C";
  EXPECT_EQ(controls(&object, 4), 0x78);
  EXPECT_EQ(controls(&object, 0), 0);
  EXPECT_EQ(controls(&object, 5), 0);
  EXPECT_EQ(controls(nullptr, 1), 0x12) << "the current run header";
}

TEST_F(RunServicesTest, DestroyingLaterMarksTheObjectsSlot) {
  RunHeaderState& state = State(header);
  object.number = 33;
  EXPECT_EQ(header.services.destroyObjectLater(&object, 0, 0), 0);
  EXPECT_EQ(state.destroyLater[1], 0x2u);
  EXPECT_EQ(state.destroyLaterPending, 1);
  object.number = 33;
  header.services.destroyObjectLater(&object, 0, 0);
  EXPECT_EQ(state.destroyLater[1], 0x2u) << "marked once";

  state.destroyLaterPending = 0;
  for (std::int16_t number : {std::int16_t{-1}, std::int16_t{100}, std::int16_t{32767}}) {
    object.number = number;
    header.services.destroyObjectLater(&object, 0, 0);
  }
  EXPECT_EQ(state.destroyLaterPending, 0) << "numbers outside the table are ignored";
  EXPECT_EQ(state.destroyLater[3], 0u);
}

TEST_F(RunServicesTest, RedrawingTheFrameAsksTheNextDisplayPassForEverything) {
  RunHeader other{};
  RunHeaderState otherState{};
  other.state = &otherState;
  ObjectHeader elsewhere{};
  elsewhere.runHeader = &other;
  EXPECT_EQ(header.services.redrawFrame(&elsewhere, 0, 0), 0);
  EXPECT_EQ(otherState.redrawFlags, kRedrawLayers | kRedrawEverything) << "the object's run header";
  EXPECT_EQ(State(header).redrawFlags, 0);

  header.services.redrawFrame(nullptr, 0, 0);
  EXPECT_EQ(State(header).redrawFlags, kRedrawLayers | kRedrawEverything) << "the current run header";
}

}  // namespace
}  // namespace qvx::player
