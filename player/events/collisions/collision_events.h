// The events a move raises at once: entering and leaving the play area,
// touching the background and touching other objects. Each object is
// tested only for what its events ask (its info flags, set as the frame's
// events are prepared), so an object no event names costs nothing here.
#pragma once

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/object_header.h"

namespace qvx::player {

// Info flags of an object (ObjectHeader::infoFlags) that select the tests.
inline constexpr std::uint16_t kTestsObjectCollisions = 0x0080;
inline constexpr std::uint16_t kTakesPartInSpriteTests = 0x0100;
inline constexpr std::uint16_t kTestsBackground = 0x0200;
inline constexpr std::uint16_t kTestsPlayArea = 0x0400;
inline constexpr std::uint16_t kTestsByBox = 0x1000;

// State bits of an object the library draws (an image or owner-drawn
// sprite), which its sprite's mask answers for.
inline constexpr std::uint16_t kDrawnAsSprite = kStateSpriteExists | kStateOwnerDraw;

// ObjectMovement::playAreaEvents.
inline constexpr std::int32_t kPlayAreaEnteredFlag = 0x1;
inline constexpr std::int32_t kPlayAreaLeftFlag = 0x2;

// After a movement step: the play area (entered, wrapped, left), then the
// background, then the other objects, each raising the object's condition.
void CheckMovedObject(ObjectHeader& object);

// Service slot 36 (object), caller-removed: an object its extension moved
// itself is checked as after a step, under a movement-step number of its own.
Word QVX_CDECL CheckObjectNow(ObjectHeader* object);

}  // namespace qvx::player
