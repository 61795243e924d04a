// Parameters of the running action or condition, read in parameter order,
// one service call each. Colours are not read: they arrive as p1 or p2;
// comparisons are not read: the condition returns the value to compare.
#pragma once

#include <cstdint>

#include "qvx/object_header.h"

namespace qvx::extension {

// A number as a 32-bit integer: a float value truncated toward zero.
std::int32_t ReadIntegerParameter(ObjectHeader* runData);
// A number as a 32-bit float: an integer value converted.
float ReadFloatParameter(ObjectHeader* runData);
// The selected object, or null when none is selected.
ObjectHeader* ReadObjectParameter(ObjectHeader* runData);
// A text or file name: 8-bit text valid until the end of the game cycle.
const char* ReadTextParameter(ObjectHeader* runData);

}  // namespace qvx::extension
