// What a movement asks of the event engine after it moved an object or
// before it lets it stand somewhere: the play-area, background and object
// checks that raise the collision events, the background obstacle test,
// and the collection of the objects an object would overlap. The checks
// in force are the collision events' own (events/collisions/); tests and
// benchmarks put theirs in place.
#pragma once

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/object_header.h"

namespace qvx::player {

// One entry of a collision list: the other object's library sprite, or 1
// for an object found by its box; a zero word ends the list.
struct CollisionEntry {
  Word word;
  ObjectHeader* object;
};
QVX_ASSERT_SIZE_I686(CollisionEntry, 8);

class MovedObjectChecks {
 public:
  virtual ~MovedObjectChecks() = default;

  // After every movement step: the play-area, background and object
  // events of the object's new place.
  virtual void CheckMovedObject(ObjectHeader& object) = 0;
  // Whether the object, shown with that image, angle and scale at (x, y)
  // in frame coordinates, touches a backdrop obstacle: the event code of
  // its background-collision condition, or 0.
  virtual std::uint32_t TestObstacleCollision(ObjectHeader& object, std::int32_t image, float angle, float scaleX,
                                              float scaleY, std::int32_t x, std::int32_t y, std::int32_t bottomRows,
                                              std::int32_t obstacleType) = 0;
  // Writes at the run header's scratch position the list of the objects
  // the object would touch at (x, y), ended by a zero word; `end` receives
  // the address after that word. `partners` is the ObjectInfo's
  // collision-partner list or null. The number of entries.
  virtual std::int32_t CollectObjectCollisions(ObjectHeader& object, std::int32_t image, float angle, float scaleX,
                                               float scaleY, std::int32_t x, std::int32_t y, CollisionEntry*& end,
                                               const std::uint16_t* partners) = 0;
};

// The collision events (events/collisions/). In force by default.
class CollisionEventChecks : public MovedObjectChecks {
 public:
  void CheckMovedObject(ObjectHeader& object) override;
  std::uint32_t TestObstacleCollision(ObjectHeader& object, std::int32_t image, float angle, float scaleX,
                                      float scaleY, std::int32_t x, std::int32_t y, std::int32_t bottomRows,
                                      std::int32_t obstacleType) override;
  std::int32_t CollectObjectCollisions(ObjectHeader& object, std::int32_t image, float angle, float scaleX,
                                       float scaleY, std::int32_t x, std::int32_t y, CollisionEntry*& end,
                                       const std::uint16_t* partners) override;
};

MovedObjectChecks& MovedChecks();

// The background test of the checks for objects of the platform movement
// (type 9), in place of the plain one: from its feet, through the
// platforms it rises through; it raises the background collision itself.
void CheckPlatformObstacle(ObjectHeader& object);

// Puts other checks in force until it goes out of scope.
class ScopedMovedObjectChecks {
 public:
  explicit ScopedMovedObjectChecks(MovedObjectChecks& checks);
  ~ScopedMovedObjectChecks();
  ScopedMovedObjectChecks(const ScopedMovedObjectChecks&) = delete;
  ScopedMovedObjectChecks& operator=(const ScopedMovedObjectChecks&) = delete;

 private:
  MovedObjectChecks* previous_;
};

}  // namespace qvx::player
