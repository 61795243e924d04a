#include <gtest/gtest.h>

#include <cstdint>

#include "player/runner/header/run_header_fixture.h"
#include "qvx/run_service_table.h"

#if defined(__i386__)
// Pushes the words as a call does (the first one last), calls the routine
// and answers how many bytes of them the routine removed itself: all of
// them for the system's API convention, none for the C convention.
extern "C" std::int32_t BytesRemovedByRoutine(const void* routine, const std::uint32_t* words, std::int32_t count);
__asm__(R"(
    .text
    .globl _BytesRemovedByRoutine
_BytesRemovedByRoutine:
    pushl %ebp
    movl %esp, %ebp
    pushl %esi
    pushl %edi
    pushl %ebx
    movl 12(%ebp), %esi
    movl 16(%ebp), %ecx
    movl %esp, %edi
1:  testl %ecx, %ecx
    jz 2f
    pushl -4(%esi,%ecx,4)
    decl %ecx
    jmp 1b
2:  movl %esp, %ebx
    call *8(%ebp)
    movl %esp, %eax
    subl %ebx, %eax
    movl %edi, %esp
    popl %ebx
    popl %edi
    popl %esi
    popl %ebp
    ret
)");
#endif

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

enum class Convention { kCalleeRemoves, kCallerRemoves, kNull };

struct SlotForm {
  int first;
  int last;
  Convention convention;
  std::int32_t words;
};

// Slots 0 to 27 take three words and remove them, 28 one; 32 to 40 leave
// theirs to the caller.
constexpr SlotForm kSlotForms[] = {
    {0, 15, Convention::kCalleeRemoves, 3}, {16, 16, Convention::kNull, 0},
    {17, 17, Convention::kCalleeRemoves, 3}, {18, 18, Convention::kNull, 0},
    {19, 27, Convention::kCalleeRemoves, 3}, {28, 28, Convention::kCalleeRemoves, 1},
    {29, 31, Convention::kNull, 0},         {32, 40, Convention::kCallerRemoves, 9},
};

TEST_F(RunServicesTest, EverySlotIsFilledButTheFiveUnused) {
  for (const SlotForm& form : kSlotForms) {
    for (int slot = form.first; slot <= form.last; ++slot) {
      EXPECT_EQ(Slot(slot) == nullptr, form.convention == Convention::kNull) << "slot " << slot;
    }
  }
}

TEST_F(RunServicesTest, EverySlotRemovesTheArgumentsItsConventionSays) {
#if defined(__i386__)
  // Zero words everywhere but the object: every built service then answers
  // as a pending one does, and no pointer argument is followed.
  const std::uint32_t words[9] = {static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&object))};
  for (const SlotForm& form : kSlotForms) {
    if (form.convention == Convention::kNull) continue;
    for (int slot = form.first; slot <= form.last; ++slot) {
      const std::int32_t removed = BytesRemovedByRoutine(Slot(slot), words, form.words);
      EXPECT_EQ(removed, form.convention == Convention::kCalleeRemoves ? form.words * 4 : 0) << "slot " << slot;
    }
  }
#else
  GTEST_SKIP() << "one calling convention on this target";
#endif
}

// Pending services answer 0; with these arguments the built ones do too.
TEST_F(RunServicesTest, EverySlotAnswersThroughItsDeclaredType) {
  const RunServiceTable& table = header.services;
  const auto* threeWords = reinterpret_cast<const ServiceRoutine*>(&table);
  for (int slot = 0; slot <= 27; ++slot) {
    if (!threeWords[slot]) continue;
    EXPECT_EQ(threeWords[slot](&object, 0, 0), 0) << "slot " << slot;
  }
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
  EXPECT_EQ(table.testRectangleFree(&object, 1, 2, 3, 4, -1, 1), 0);
  EXPECT_EQ(table.testPointFree(&object, 100, 50, -1, 1), 0);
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
