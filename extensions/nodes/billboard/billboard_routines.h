// Routines of the billboard that has no rotation and no scale.
#pragma once

#include "qvx/abi.h"
#include "qvx/object_header.h"

namespace qvx::nodes::billboard {

// Every rotation and scale expression: 0.0, marked as a float.
Word QVX_STDCALL ZeroFloatExpression(ObjectHeader* runData, Word p);

}  // namespace qvx::nodes::billboard
