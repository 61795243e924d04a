#include "events/moved_object_checks.h"

#include "events/selection/scratch_pool.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

NoMovedObjectChecks g_noChecks;
MovedObjectChecks* g_checks = &g_noChecks;

}  // namespace

std::int32_t NoMovedObjectChecks::CollectObjectCollisions(ObjectHeader& object, std::int32_t, float, float, float,
                                                          std::int32_t, std::int32_t, CollisionEntry*& end,
                                                          const std::uint16_t*) {
  auto* list = reinterpret_cast<CollisionEntry*>(MakeScratchRoom(*object.runHeader->state, sizeof(CollisionEntry)));
  end = list;
  if (!list) return 0;
  list->word = 0;
  list->object = nullptr;
  end = list + 1;
  return 0;
}

MovedObjectChecks& MovedChecks() { return *g_checks; }

ScopedMovedObjectChecks::ScopedMovedObjectChecks(MovedObjectChecks& checks) : previous_(g_checks) {
  g_checks = &checks;
}

ScopedMovedObjectChecks::~ScopedMovedObjectChecks() { g_checks = previous_; }

}  // namespace qvx::player
