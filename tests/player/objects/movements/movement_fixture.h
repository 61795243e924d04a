// Objects that move, over the object fixture: definitions with movement
// lists and animation blocks, and moved-object checks of the test's own
// that record every check, answer obstacles and collisions from the test's
// rules and can stop the move from a check, as a collision event's stop
// action does.
#pragma once

#include <functional>
#include <vector>

#include "events/moved_object_checks.h"
#include "player/objects/object_fixture.h"
#include "qvx/object_parts.h"
#include "runner/header/run_header_state.h"
#include "runner/header/run_services.h"

namespace qvx::test {

struct CheckedPlace {
  std::int32_t x;
  std::uint32_t xFraction;
  std::int32_t y;
  std::uint32_t yFraction;
  bool operator==(const CheckedPlace&) const = default;
};

class RecordingChecks : public player::MovedObjectChecks {
 public:
  void CheckMovedObject(ObjectHeader& object) override {
    checked.push_back({object.x, object.xFraction, object.y, object.yFraction});
    if (onCheck) onCheck(object, static_cast<int>(checked.size()));
  }
  std::uint32_t TestObstacleCollision(ObjectHeader& object, std::int32_t, float, float, float, std::int32_t x,
                                      std::int32_t y, std::int32_t, std::int32_t) override {
    ++obstacleTests;
    return obstacle && obstacle(x, y) ? 0xFFF30000u | static_cast<std::uint16_t>(object.kind) : 0;
  }
  std::int32_t CollectObjectCollisions(ObjectHeader& object, std::int32_t, float, float, float, std::int32_t x,
                                       std::int32_t y, player::CollisionEntry*& end,
                                       const std::uint16_t*) override {
    auto* list = reinterpret_cast<player::CollisionEntry*>(object.runHeader->state->scratchPosition);
    std::int32_t count = 0;
    if (touching) {
      for (ObjectHeader* other : touching(x, y)) list[count++] = {1, other};
    }
    list[count] = {0, nullptr};
    end = list + count + 1;
    return count;
  }

  std::vector<CheckedPlace> checked;
  int obstacleTests = 0;
  // Called after each check is recorded, with the check's number from 1.
  std::function<void(ObjectHeader&, int)> onCheck;
  // Whether a backdrop obstacle lies at (x, y).
  std::function<bool(std::int32_t, std::int32_t)> obstacle;
  // The objects touched at (x, y).
  std::function<std::vector<ObjectHeader*>(std::int32_t, std::int32_t)> touching;
};

class MovementFixture : public ObjectFixture {
 protected:
  static constexpr std::uint32_t kMover = kObjectHasMovement;            // a motion and movement part
  static constexpr std::uint32_t kAnimated = kObjectHasMovement | kObjectHasAnimations;

  MovementFixture() : scoped_(checks) {}

  // A definition of active objects with those parts.
  ObjectDefinition& AddMover(std::uint16_t handle, std::uint32_t flags, std::vector<std::uint8_t> movements = {},
                             std::vector<std::uint8_t> animations = {}) {
    DefinitionSpec spec;
    spec.handle = handle;
    spec.objectFlags = flags;
    spec.movements = std::move(movements);
    spec.animations = std::move(animations);
    return AddDefinition(spec);
  }

  // The run header, with its service table, as extensions see it.
  RunHeader& StartRun() {
    RunHeader& header = ObjectFixture::StartRun();
    player::FillServiceTable(header.services);
    return header;
  }

  ObjectMotion& Motion(std::int32_t number) { return *MotionOf(Object(number)); }
  ObjectMovement& Movement(std::int32_t number) { return *MovementOf(Object(number)); }
  RunHeaderState& State() { return *frame.runHeader->state; }

  RecordingChecks checks;

 private:
  player::ScopedMovedObjectChecks scoped_;
};

// The movement flag that stops a moving object at backdrop obstacles.
inline constexpr std::uint16_t kStopAtBackdrops = 0x10;

}  // namespace qvx::test
