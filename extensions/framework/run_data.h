// The start of every plug-in object's run data: the runtime's ObjectHeader
// and the optional parts that the object's flags give it. The plug-in's own
// fields follow, the address of its parameter reader first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/extension_run_data.h"
#include "qvx/object_header.h"

namespace qvx::extension {

template <std::uint32_t ObjectFlags>
struct RuntimeObjectParts {
  ObjectHeader header;
  std::byte parts[ExtensionOwnFieldsOffset(ObjectFlags) - sizeof(ObjectHeader)];
};

}  // namespace qvx::extension
