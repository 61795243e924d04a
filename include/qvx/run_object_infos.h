// What an extension's GetRunObjectInfos hands the runtime: its three routine
// tables with their counts and the constants of its object kind. The runtime
// keeps the record inside its per-extension storage, cleared before the call.
#pragma once

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/object_header.h"

namespace qvx {

// Routines of an extension's tables. Actions and conditions get the values of
// their first two parameters (0 when absent); an action returns 0, a
// condition non-zero for true or the value to compare. An expression gets a
// word it passes on to the parameter services unchanged, and returns an
// integer, a float's bits or a text address as its state bits say.
using ActionRoutine = Word(QVX_STDCALL*)(ObjectHeader* object, Word p1, Word p2);
using ConditionRoutine = Word(QVX_STDCALL*)(ObjectHeader* object, Word p1, Word p2);
using ExpressionRoutine = Word(QVX_STDCALL*)(ObjectHeader* object, Word p);

// The constant at byte 24: the priority of a WindowProc frame hook.
inline constexpr std::uint8_t kHookPriority = 100;

}  // namespace qvx

// 34 bytes on the release target: packed, so that the runtime's copy inside
// its per-extension storage ends where the plug-in stops writing.
#pragma pack(push, 2)
struct RunObjectInfos {
  const qvx::ConditionRoutine* conditions;  // each table ends with a null entry
  const qvx::ActionRoutine* actions;
  const qvx::ExpressionRoutine* expressions;
  std::uint16_t conditionCount;
  std::uint16_t actionCount;
  std::uint16_t expressionCount;
  std::uint16_t editDataSize;
  std::uint32_t objectFlags;  // 0x80: the WindowProc export is a frame hook
  std::uint8_t hookPriority;
  std::uint8_t reserved25;    // never written by the plug-ins
  std::uint16_t unread26;     // written 0, not read
  std::uint32_t identifier;   // four characters; written ahead of the object's block in position files
  std::uint16_t editVersion;  // edit data of an older version is converted at load
};
#pragma pack(pop)

QVX_ASSERT_SIZE_I686(RunObjectInfos, 34);
QVX_ASSERT_OFFSET_I686(RunObjectInfos, conditions, 0);
QVX_ASSERT_OFFSET_I686(RunObjectInfos, actions, 4);
QVX_ASSERT_OFFSET_I686(RunObjectInfos, expressions, 8);
QVX_ASSERT_OFFSET_I686(RunObjectInfos, conditionCount, 12);
QVX_ASSERT_OFFSET_I686(RunObjectInfos, actionCount, 14);
QVX_ASSERT_OFFSET_I686(RunObjectInfos, expressionCount, 16);
QVX_ASSERT_OFFSET_I686(RunObjectInfos, editDataSize, 18);
QVX_ASSERT_OFFSET_I686(RunObjectInfos, objectFlags, 20);
QVX_ASSERT_OFFSET_I686(RunObjectInfos, hookPriority, 24);
QVX_ASSERT_OFFSET_I686(RunObjectInfos, reserved25, 25);
QVX_ASSERT_OFFSET_I686(RunObjectInfos, unread26, 26);
QVX_ASSERT_OFFSET_I686(RunObjectInfos, identifier, 28);
QVX_ASSERT_OFFSET_I686(RunObjectInfos, editVersion, 32);
// Everything after the three table addresses moves with the pointer size.
static_assert(offsetof(RunObjectInfos, conditionCount) == 3 * sizeof(void*));
static_assert(sizeof(RunObjectInfos) == 3 * sizeof(void*) + 22);
