/*
 * Pins the layout of the two virtual tables through which the runtime and a movement plug-in call
 * each other. SlotOf reads the table index out of a pointer to a virtual member, and the tests
 * compare it with literal slot numbers. Adding, removing or reordering a virtual member shifts the
 * slots after it and fails here. No plug-in is loaded and no member is called.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "qvx/movement_plugins.h"

namespace qvx::player {
namespace {

// The virtual slot a member function is called through: the compiler's
// pointer to a virtual member holds its byte offset in the table plus one.
template <typename Member>
std::ptrdiff_t SlotOf(Member member) {
  // Two words: the encoded table offset, and the adjustment of the this pointer, which the result
  // does not use.
  struct Representation {
    std::ptrdiff_t pointer;
    std::ptrdiff_t adjustment;
  } representation;
  // Stops the build where member pointers have another size, since the copy below would then read
  // the wrong bytes.
  static_assert(sizeof member == sizeof representation);
  std::memcpy(&representation, &member, sizeof representation);
  // With 8-byte pointers a member in slot 2 is held as 17, and (17 - 1) / 8 gives 2.
  return (representation.pointer - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

TEST(MovementPluginInterface, PluginOperationsSitAtTheirSlots) {
  EXPECT_EQ(SlotOf(&CMovementPlugin::DeletingDestructor), 0);
  EXPECT_EQ(SlotOf(&CMovementPlugin::Release), 2);
  EXPECT_EQ(SlotOf(&CMovementPlugin::LoadData), 23);
  EXPECT_EQ(SlotOf(&CMovementPlugin::NewInstance), 25);
}

// Slots 0, 20, 29 and 30 have no row, so a change confined to them goes unnoticed here.
TEST(MovementPluginInterface, InstanceOperationsSitAtTheirSlots) {
  struct Expected {
    std::ptrdiff_t slot;
    std::ptrdiff_t actual;
  } const expected[] = {
      {1, SlotOf(&CMovementInstance::Init)},
      {2, SlotOf(&CMovementInstance::Release)},
      {3, SlotOf(&CMovementInstance::DirectionMode)},
      {4, SlotOf(&CMovementInstance::Move)},
      {5, SlotOf(&CMovementInstance::SetPosition)},
      {6, SlotOf(&CMovementInstance::SetX)},
      {7, SlotOf(&CMovementInstance::SetY)},
      {8, SlotOf(&CMovementInstance::Stop)},
      {9, SlotOf(&CMovementInstance::Bounce)},
      {10, SlotOf(&CMovementInstance::Reverse)},
      {11, SlotOf(&CMovementInstance::Start)},
      {12, SlotOf(&CMovementInstance::SetSpeed)},
      {13, SlotOf(&CMovementInstance::SetMaxSpeed)},
      {14, SlotOf(&CMovementInstance::SetDirection)},
      {15, SlotOf(&CMovementInstance::SetAcceleration)},
      {16, SlotOf(&CMovementInstance::SetDeceleration)},
      {17, SlotOf(&CMovementInstance::SetRotationSpeed)},
      {18, SlotOf(&CMovementInstance::SetDirections)},
      {19, SlotOf(&CMovementInstance::SetGravity)},
      {21, SlotOf(&CMovementInstance::Command)},
      {22, SlotOf(&CMovementInstance::GetSpeed)},
      {23, SlotOf(&CMovementInstance::GetAcceleration)},
      {24, SlotOf(&CMovementInstance::GetDeceleration)},
      {25, SlotOf(&CMovementInstance::GetGravity)},
      {26, SlotOf(&CMovementInstance::GetDirection)},
      {27, SlotOf(&CMovementInstance::LinkToPhysics)},
      {28, SlotOf(&CMovementInstance::FinishPhysicsLink)},
      {31, SlotOf(&CMovementInstance::StartPhysics)},
  };
  // A failure prints only the two numbers; the expected slot tells which row it was.
  for (const Expected& e : expected) EXPECT_EQ(e.actual, e.slot);
}

}  // namespace
}  // namespace qvx::player
