// What the platform movement's step, its stop routine and its obstacle
// test share: the foot point, ladders, and the state's direction tables.
#pragma once

#include <cstdint>

#include "qvx/movement_states.h"

namespace qvx::player {

// Measures the current image (after its angle and scales) into the foot
// point offsets and the depth of the platform test.
void ComputeFootPoint(ObjectHeader* object);

// Whether a ladder (a zone of the object's layer) holds the window point.
bool LadderAt(ObjectHeader* object, std::int32_t x, std::int32_t y);
// A ladder at the foot point moved down by `dy` window pixels.
bool LadderAtFoot(ObjectHeader* object, std::int32_t dy = 0);

// Where ladders are looked up: the layers' zones, unless a test put its
// own rule in place.
using LadderRule = bool (*)(ObjectHeader* object, std::int32_t x, std::int32_t y);
class ScopedLadderRule {
 public:
  explicit ScopedLadderRule(LadderRule rule);
  ~ScopedLadderRule();
  ScopedLadderRule(const ScopedLadderRule&) = delete;
  ScopedLadderRule& operator=(const ScopedLadderRule&) = delete;

 private:
  LadderRule previous_;
};

}  // namespace qvx::player
