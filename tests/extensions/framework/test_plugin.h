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

// What the test plug-in's run-object hooks saw: whether the object had its
// parameter reader when its own create and destroy parts ran.
struct HookRecord {
  int creates = 0;
  int destroys = 0;
  bool readerAtCreate = false;
  bool readerAtDestroy = false;
};
extern HookRecord hookRecord;
// The create part fails with the byte at 20 of the edit data when it is not 0.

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
