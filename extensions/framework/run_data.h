// The start of every plug-in object's run data: the runtime's ObjectHeader
// and the optional parts that the object's flags give it. The plug-in's own
// fields follow, the address of its parameter reader first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/expression_reader.h"
#include "qvx/extension_run_data.h"
#include "qvx/object_header.h"
#include "qvx/object_parts.h"

namespace qvx::extension {

template <std::uint32_t ObjectFlags>
struct RuntimeObjectParts {
  ObjectHeader header;
  std::byte parts[ExtensionOwnFieldsOffset(ObjectFlags) - sizeof(ObjectHeader)];
};

// The changed flag of the motion part, which follows ObjectHeader in an
// object with a movement; plug-ins set it to have the object redisplayed.
inline std::int32_t& MotionChangedFlag(ObjectHeader* runData) {
  return reinterpret_cast<ObjectMotion*>(reinterpret_cast<std::byte*>(runData) + sizeof(ObjectHeader))->changed;
}

}  // namespace qvx::extension
