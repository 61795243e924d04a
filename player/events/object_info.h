// The run-time entry of one object definition in the running frame: the
// definition's side, filled when the frame's run state is reset, the list of
// its live instances, the selection the current event made of them, and the
// fields that event preparation fills. Internal to the runtime; plug-ins
// reach it only through ObjectHeader::objectInfo, never by field.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/object_header.h"

namespace qvx::player {

// The end of an instance or selection chain.
inline constexpr std::int16_t kNoInstance = static_cast<std::int16_t>(0x8000);
// An ObjectInfo index as an instance's back link: the first instance's.
inline constexpr std::uint16_t kObjectInfoLink = 0x8000;
// The object-info number of the entry that ends the array.
inline constexpr std::int16_t kObjectInfoEnd = -1;
inline constexpr int kObjectInfoQualifiers = 8;
inline constexpr int kObjectInfoNameLength = 23;

// ObjectInfo::eventFlags, which every object of the definition copies into
// its info flags: what its events test it for.
inline constexpr std::uint16_t kInfoStopsAtSides = 0x000F;  // left, right, top, bottom
inline constexpr std::uint16_t kInfoStopsAtBackground = 0x0010;
inline constexpr std::uint16_t kInfoCollides = 0x0080;  // named in a collision between objects
// Its library sprite takes part in collision and point tests.
inline constexpr std::uint16_t kInfoSpriteTests = 0x0100;
inline constexpr std::uint16_t kInfoBackgroundCollision = 0x0200;
inline constexpr std::uint16_t kInfoPlayArea = 0x0400;
inline constexpr std::uint16_t kInfoBoxTests = 0x1000;  // its kind's sprites are not the library's
inline constexpr std::uint16_t kInfoFromStopBounce = 0x8000;

}  // namespace qvx::player

struct ObjectInfo;

// The next step of an action iterator, chosen as the walk goes
// (events/selection/action_iterators.h).
using ActionStepRoutine = ObjectHeader* (*)(RunHeader& header, ObjectInfo& info);

struct ObjectInfo {
  // Selection (the chain head shares its offset with ObjectHeader's
  // next-selected link, so that either record can hold the link).
  std::int16_t number;         // the definition handle; kObjectInfoEnd ends the array
  std::int16_t selectionHead;  // negative: empty
  std::int16_t kind;
  std::int16_t firstInstance;  // kNoInstance: none
  std::int32_t instanceCount;
  std::int8_t actionMore;
  std::int32_t actionRunStamp;
  std::int32_t actionPassStamp;
  ActionStepRoutine actionNext;
  std::int32_t actionCurrent;
  std::int32_t actionFollowing;
  std::int32_t selectionStamp;
  std::int32_t selectedCount;
  std::int32_t orStamp;

  // The definition's side.
  std::uint32_t definitionFlags;
  std::uint32_t identifier;
  std::uint16_t qualifiers[qvx::player::kObjectInfoQualifiers];  // 0xFFFF ends
  wchar_t name[qvx::player::kObjectInfoNameLength + 1];
  // The frame instance that objects of this definition made without one
  // take (-1 none); for text and question objects the definition's instance.
  std::int16_t frameInstance;

  // What event preparation fills.
  std::uint32_t triggerTableOffset;  // bytes into the trigger-table block
  std::uint32_t triggerTableEntries;  // its kind's condition count + 81
  std::uint8_t wrapSides;
  std::uint16_t eventFlags;  // copied into each object's info flags
  std::int16_t stopBouncePartners;  // -1 none
  const std::uint16_t* collisionPartners;  // {number, index} pairs ended by -1, or null
};

static_assert(offsetof(ObjectInfo, selectionHead) == offsetof(ObjectHeader, nextSelected));
