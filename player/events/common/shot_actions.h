// Shooting: an object of the shot's definition created where the shot's
// position block says, launched in a direction with the shot's speed,
// while the shooter plays its shooting animation once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/object_header.h"
#include "qvx/run_header.h"

namespace qvx::player {

// Offsets in a shot's data after its position block, and the bytes that
// name the shot (its frame instance and definition).
inline constexpr std::size_t kShotFrameInstance = 22;
inline constexpr std::size_t kShotDefinition = 24;
inline constexpr std::size_t kShotSpeed = 30;
inline constexpr std::size_t kShotNamedBytes = kShotDefinition + 2;

// The shot of the record's first parameter, created at (x, y) facing the
// direction: its object number, or the negative result of the creation
// (nothing shot). A parameter too short to name the shot shoots nothing.
std::int32_t ShootObject(RunHeader& header, const std::byte* record, ObjectHeader* shooter, std::int32_t x,
                         std::int32_t y, std::int32_t direction);

void ActionShoot(RunHeader& header, std::byte* record);        // 29
void ActionShootToward(RunHeader& header, std::byte* record);  // 30

}  // namespace qvx::player
