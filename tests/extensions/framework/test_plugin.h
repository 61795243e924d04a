// The plug-in definition that the framework's routines run against inside
// the test program, and expressions that read their parameters the way the
// plug-ins' expressions do.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"
#include "qvx/object_header.h"
#include "qvx/run_object_infos.h"

namespace qvx::test {

inline constexpr std::uint32_t kTestObjectFlags = 0x901;
inline constexpr std::uint32_t kTestIdentifier = 0x54455354;  // "TEST"
// The run data of a test object: the runtime's parts, then the reader.
std::size_t TestRunDataSize();

// Integer a + b.
extern const ExpressionRoutine kSum;
// 7, reading nothing.
extern const ExpressionRoutine kSeven;
// The float argument halved, as a float.
extern const ExpressionRoutine kHalf;
// The text argument, as a text.
extern const ExpressionRoutine kEcho;
// Reads a, raises condition 5 of its object, reads b: a + b.
extern const ExpressionRoutine kSumAroundEvent;

}  // namespace qvx::test
