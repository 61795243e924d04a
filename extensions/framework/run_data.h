// The start of every plug-in object's run data: the runtime's ObjectHeader
// and the optional parts that the object's flags give it. The plug-in's own
// fields follow, the address of its parameter reader first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/expression_reader.h"
#include "qvx/extension_run_data.h"
#include "qvx/object_header.h"

namespace qvx::extension {

template <std::uint32_t ObjectFlags>
struct RuntimeObjectParts {
  ObjectHeader header;
  std::byte parts[ExtensionOwnFieldsOffset(ObjectFlags) - sizeof(ObjectHeader)];
};

// The head of the runtime's motion part, which follows ObjectHeader in an
// object with a movement, up to the changed flag that plug-ins set to have
// the object redisplayed.
struct ObjectMotionHead {
  std::int32_t animationPartOffset;
  std::int32_t spritePartOffset;
  void* movementRoutine;
  void* animationRoutine;
  std::int32_t player;
  std::int32_t movementType;
  void* movementInstance;
  void* sprite;
  std::int32_t animationRequest;
  std::int32_t image;
  float scaleX;
  float scaleY;
  float angle;
  std::int32_t direction;
  std::int32_t speed;
  std::int32_t minimumSpeed;
  std::int32_t maximumSpeed;
  std::int32_t changed;
};

QVX_ASSERT_OFFSET_I686(ObjectMotionHead, changed, 0xFC - 0xB8);

// The changed flag of an object whose flags give it the motion part.
inline std::int32_t& MotionChangedFlag(ObjectHeader* runData) {
  return reinterpret_cast<ObjectMotionHead*>(reinterpret_cast<std::byte*>(runData) + sizeof(ObjectHeader))->changed;
}

}  // namespace qvx::extension
