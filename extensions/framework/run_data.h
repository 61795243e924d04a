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

// The run data of a plug-in whose own fields after the reader are not laid
// out yet: `ReleaseSize` bytes in all on the release target, as its
// GetRunObjectDataSize reports. A plug-in replaces it with its own record
// when its work lands.
template <std::uint32_t ObjectFlags, std::size_t ReleaseSize>
struct PendingRunData {
  RuntimeObjectParts<ObjectFlags> runtime;
  ExpressionParameterReader* reader;
  std::byte pendingFields[ReleaseSize - ReleaseOwnFieldsOffset(ObjectFlags) - 4];
};

}  // namespace qvx::extension
