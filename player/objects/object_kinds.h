// The routines of the built-in object kinds (2 to 9), by kind. A null entry
// means the kind has none for that step; kinds whose own work is not built
// yet have none at all, so that their definitions make no objects (their
// record size is 0). Pausing, continuing and the background steps have no
// routine for any built-in kind, so they have no table.
#pragma once

#include <cstdint>

#include "qvx/object_create_params.h"
#include "qvx/object_header.h"

namespace qvx::player {

// The record bytes of an object of the kind, from its property block.
using KindSizeRoutine = std::int32_t (*)(const std::uint8_t* properties);
// 16-bit nonzero: the object could not be made.
using KindCreateRoutine = std::int32_t (*)(ObjectHeader* object, const std::uint8_t* properties,
                                           ObjectCreateParams* params);
using KindDestroyRoutine = void (*)(ObjectHeader* object, bool fast);

struct KindRoutines {
  KindSizeRoutine size = nullptr;
  KindCreateRoutine create = nullptr;
  ObjectRoutine handler = nullptr;  // per frame
  ObjectRoutine display = nullptr;
  KindDestroyRoutine destroy = nullptr;
  ObjectRoutine measure = nullptr;  // sets the object's width and height
};

// Kinds 0 to 9 (0 and 1, the backdrop kinds, never become objects).
inline constexpr std::int32_t kBuiltInKinds = 10;

// The routines of a kind below kBuiltInKinds; null for any other kind.
const KindRoutines* KindRoutinesOf(std::int32_t kind);

}  // namespace qvx::player
