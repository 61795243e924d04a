// Objects of the built-in movement types over the movement fixture: one
// definition per movement record, game cycles as the cycle runs the
// objects' steps (the cycle number and the movement-step counter advance,
// then the step), the player's controls, and the events the checks raise
// scripted by the test: obstacles, and stop or bounce rows run from a
// check as a collision event's actions run them.
#pragma once

#include <functional>
#include <vector>

#include "appdata/definition_chunks.h"
#include "events/object_info.h"
#include "objects/movements/movement_types.h"
#include "player/objects/movements/movement_fixture.h"
#include "qvx/movement_states.h"

namespace qvx::test {

inline constexpr std::uint8_t kUp = 0x01;
inline constexpr std::uint8_t kDown = 0x02;
inline constexpr std::uint8_t kLeft = 0x04;
inline constexpr std::uint8_t kRight = 0x08;
inline constexpr std::uint8_t kFire1 = 0x10;
inline constexpr std::uint8_t kFire2 = 0x20;
// ObjectInfo event flags: the play-area sides and backdrops stop the object.
inline constexpr std::uint16_t kTestBackdrops = 0x0010;

inline tools::MovementSpec BuiltIn(std::uint16_t type, std::vector<std::uint8_t> body, std::uint16_t player = 1,
                                   std::uint8_t movingAtStart = 1) {
  tools::MovementSpec movement;
  movement.type = type;
  movement.body = std::move(body);
  movement.player = player;
  movement.movingAtStart = movingAtStart;
  return movement;
}

class BuiltinFixture : public MovementFixture {
 protected:
  // The records below are written with wide names.
  BuiltinFixture() { application.wideStrings = 1; }

  // A definition whose movement 0 is the record.
  void Define(std::uint16_t handle, const tools::MovementSpec& movement, std::uint32_t flags = kMover,
              std::vector<std::uint8_t> animations = {}) {
    AddMover(handle, flags, tools::EncodeMovements(tools::StringWidth::Wide, {movement}), std::move(animations));
  }

  // An object of the definition at (x, y) facing the direction.
  ObjectHeader* Make(std::int16_t handle, std::int32_t x, std::int32_t y, std::int32_t direction = 0) {
    if (!frame.runHeader) StartRun();
    const std::int32_t number =
        player::CreateObjectInstance(*frame.runHeader, -1, handle, x, y, direction, 0, 0, -1);
    EXPECT_GE(number, 0);
    checks.checked.clear();
    return number >= 0 ? Object(number) : nullptr;
  }

  // One game cycle of the object: the cycle number and the movement-step
  // counter advance, then its step runs.
  void Cycle(ObjectHeader* object, std::uint8_t controls = 0) {
    RunHeader& header = *frame.runHeader;
    header.controls[0] = controls;
    ++State().cycleCounter;
    ++State().cycleStamp;
    MotionOf(object)->movementRoutine(object);
  }

  void Row(ObjectHeader* object, player::MovementRow row, std::int32_t value = 0) {
    player::RunMovementRow(object, row, value);
  }

  // The event being handled: condition (-12, -13, -14) of the object.
  void HandleEvent(ObjectHeader* object, std::int16_t condition) {
    State().eventCode =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(condition) << 16 | static_cast<std::uint16_t>(object->kind));
  }

  // Backdrop obstacles, which the object's own tests see.
  void Obstacles(std::int16_t handle, std::function<bool(std::int32_t, std::int32_t)> obstacle) {
    Info(handle)->eventFlags |= kTestBackdrops;
    checks.obstacle = std::move(obstacle);
  }

  // A check that finds the object on an obstacle runs the row, as the
  // object's background-collision event would.
  void OnObstacleRun(player::MovementRow row) {
    checks.onCheck = [this, row](ObjectHeader& object, int) {
      if (checks.obstacle && checks.obstacle(object.x, object.y)) {
        HandleEvent(&object, -13);
        Row(&object, row);
      }
    };
  }

  template <typename State>
  State& StateOf(ObjectHeader* object) {
    return *MovementStateOf<State>(object);
  }
};

// 1/8 pixel in a position's fraction.
inline constexpr std::uint32_t kEighth = 0x20000000;

}  // namespace qvx::test
