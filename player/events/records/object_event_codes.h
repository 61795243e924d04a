// Codes of the object conditions and actions that the engine itself looks
// for while it prepares and runs events, beside the routines that run them.
#pragma once

#include <cstdint>

namespace qvx::player {

// Conditions of every object kind: it leaves the play area, it meets the
// background, it meets another object.
inline constexpr std::int16_t kConditionLeavesPlayArea = -12;
inline constexpr std::int16_t kConditionBackgroundCollision = -13;
inline constexpr std::int16_t kConditionCollision = -14;

// Actions of every object kind: stop, bounce.
inline constexpr std::int16_t kActionStop = 4;
inline constexpr std::int16_t kActionBounce = 9;

}  // namespace qvx::player
