// The two walks of the frame's object table: the live object with a given
// Fixed Value, and whether an address is still one of the frame's live
// objects. Neither tests what kind of object it finds.
#pragma once

#include <cstdint>

#include "qvx/object_header.h"

namespace qvx::extension {

// Null for a value that names no live object, 0 included.
ObjectHeader* FindObjectByFixedValue(std::int32_t fixedValue, const ObjectHeader* runData);
// Compares addresses only: an object created later at a freed address counts.
bool IsObjectInFrame(const ObjectHeader* object, const ObjectHeader* runData);

}  // namespace qvx::extension
