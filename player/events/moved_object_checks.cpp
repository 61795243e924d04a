/*
 * Holds the checks that movements call, behind one pointer that starts at the default collision
 * checks. Movements reach them through MovedChecks, and the default object forwards each call to
 * the collision function of the same name. ScopedMovedObjectChecks swaps the pointer for a while
 * and puts the earlier one back.
 */
#include "events/moved_object_checks.h"

#include "events/collisions/collision_events.h"
#include "events/collisions/object_collisions.h"
#include "events/collisions/obstacle_collision.h"

namespace qvx::player {

namespace {

CollisionEventChecks g_collisionEvents;
MovedObjectChecks* g_checks = &g_collisionEvents;

}  // namespace

void CollisionEventChecks::CheckMovedObject(ObjectHeader& object) { qvx::player::CheckMovedObject(object); }

std::uint32_t CollisionEventChecks::TestObstacleCollision(ObjectHeader& object, std::int32_t image, float angle,
                                                          float scaleX, float scaleY, std::int32_t x, std::int32_t y,
                                                          std::int32_t bottomRows, std::int32_t obstacleType) {
  return qvx::player::TestObstacleCollision(object, image, angle, scaleX, scaleY, x, y, bottomRows, obstacleType);
}

std::int32_t CollisionEventChecks::CollectObjectCollisions(ObjectHeader& object, std::int32_t image, float angle,
                                                           float scaleX, float scaleY, std::int32_t x, std::int32_t y,
                                                           CollisionEntry*& end, const std::uint16_t* partners) {
  return qvx::player::CollectObjectCollisions(object, image, angle, scaleX, scaleY, x, y, end, partners);
}

MovedObjectChecks& MovedChecks() { return *g_checks; }

// The old pointer is saved before the body replaces it, so scopes can nest if they end in reverse
// order. The given checks are not owned and must outlive the scope.
ScopedMovedObjectChecks::ScopedMovedObjectChecks(MovedObjectChecks& checks) : previous_(g_checks) {
  g_checks = &checks;
}

ScopedMovedObjectChecks::~ScopedMovedObjectChecks() { g_checks = previous_; }

}  // namespace qvx::player
