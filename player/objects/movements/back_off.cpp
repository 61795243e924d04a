/*
 * Moves an object to a place it may occupy while a collision or play-area event of its own is
 * being handled. The public functions hand the work to AnswerEvent, which picks the answer from
 * the event's condition. A touch tries nearby offsets, preceded in the precise variant by a search
 * back along the path of the last step, and may end at the state before that step. Leaving the
 * play area aligns the object with the border instead. Position changes go through MoveTo, which
 * also marks the motion as changed.
 */
#include "objects/movements/back_off.h"

#include <array>
#include <cstdint>

#include "objects/movements/movement_tables.h"
#include "objects/movements/play_area.h"
#include "objects/movements/position_tests.h"
#include "qvx/object_parts.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

struct Offset {
  std::int8_t x;
  std::int8_t y;
};

// By direction group (direction / 4), tried in order.
constexpr std::array<std::array<Offset, 8>, 8> kBackOffOffsets = {{
    {{{0, -2}, {0, 2}, {0, -4}, {0, 4}, {0, -8}, {0, 8}, {-4, 0}, {-8, 0}}},
    {{{-2, -2}, {2, 2}, {-4, -4}, {4, 4}, {-8, -8}, {8, 8}, {-4, 4}, {-8, 8}}},
    {{{-2, 0}, {2, 0}, {-4, 0}, {4, 0}, {-8, 0}, {8, 0}, {0, 4}, {0, 8}}},
    {{{-2, 2}, {2, -2}, {-4, 4}, {4, -4}, {-8, 8}, {8, -8}, {4, 4}, {8, 8}}},
    {{{0, 2}, {0, -2}, {0, 4}, {0, -4}, {0, 8}, {0, -8}, {4, 0}, {8, 0}}},
    {{{2, 2}, {-2, -2}, {4, 4}, {-4, -4}, {8, 8}, {-8, -8}, {4, -4}, {8, -8}}},
    {{{2, 0}, {-2, 0}, {4, 0}, {-4, 0}, {8, 0}, {-8, 0}, {0, -4}, {0, -8}}},
    {{{2, -2}, {-2, 2}, {4, -4}, {-4, 4}, {8, -8}, {-8, 8}, {-4, -4}, {-8, -8}}},
}};

void MoveTo(ObjectHeader* object, std::int32_t x, std::int32_t y) {
  object->x = x;
  object->y = y;
  MotionOf(object)->changed = 1;
}

// The first offset of the direction's group where the object may stand;
// false when none.
bool TryOffsets(ObjectHeader* object) {
  // The cast to unsigned and the modulo keep the row index between 0 and 7 whatever the stored
  // direction is. Direction 13 gives 13 % 32 / 4 = 3, the fourth row.
  const auto& offsets = kBackOffOffsets[static_cast<std::uint32_t>(MotionOf(object)->direction) % kDirections / 4];
  for (const Offset offset : offsets) {
    const std::int32_t x = object->x + offset.x;
    const std::int32_t y = object->y + offset.y;
    // The candidates don't add up: the object keeps its place until one passes, so every offset
    // counts from the same start.
    if (TestPositionFreeForBackOff(object, x, y, false)) {
      MoveTo(object, x, y);
      return true;
    }
  }
  return false;
}

// Image and angle go back together with the position, because the old place was held with that
// shape. The place isn't tested again here.
void RestoreBeforeStep(ObjectHeader* object) {
  ObjectMotion& motion = *MotionOf(object);
  motion.image = motion.previousImage;
  motion.angle = motion.previousAngle;
  MoveTo(object, motion.previousX, motion.previousY);
}

// Works from the hot spot, since x and y locate it and not the top left corner. With an area 640
// wide, an object 32 wide and hotSpotX 10, the right side gives 640 + 10 - 32 = 618, so the object
// spans 608 to 640. Right is tested before left and bottom before top, so an object reported
// outside on both goes to the right or bottom border.
void PutInsidePlayArea(ObjectHeader* object) {
  const RunHeader& header = *object->runHeader;
  const std::uint32_t sides = ObjectOutOfPlayArea(*object, object->x, object->y);
  std::int32_t x = object->x;
  std::int32_t y = object->y;
  if (sides & kSideRight) {
    x = PlayAreaWidth(header) + object->hotSpotX - object->width;
  } else if (sides & kSideLeft) {
    x = object->hotSpotX;
  }
  if (sides & kSideBottom) {
    y = PlayAreaHeight(header) + object->hotSpotY - object->height;
  } else if (sides & kSideTop) {
    y = object->hotSpotY;
  }
  MoveTo(object, x, y);
}

// Collisions with a backdrop or another object get `touched`; leaving the
// play area puts the object back inside; other events nothing.
template <typename Touched>
void AnswerEvent(ObjectHeader* object, Touched&& touched) {
  switch (ConditionOfEvent(object)) {
    case kTouchedObject:
    case kTouchedBackdrop:
      touched();
      break;
    case kLeftPlayArea:
      PutInsidePlayArea(object);
      break;
    default:
      break;
  }
}

}  // namespace

void BackOffAfterCollision(ObjectHeader* object, bool precise) {
  if (precise) {
    // Returns at once because BackOffPrecisely does its own choice by event.
    BackOffPrecisely(object, false);
    return;
  }
  AnswerEvent(object, [object] {
    if (!TryOffsets(object)) RestoreBeforeStep(object);
  });
}

void BackOffPrecisely(ObjectHeader* object, bool ignoreOwnDefinition) {
  AnswerEvent(object, [object, ignoreOwnDefinition] {
    const RunHeader& header = *object->runHeader;
    const ObjectMotion& motion = *MotionOf(object);
    std::int32_t x = 0;
    std::int32_t y = 0;
    // The search takes both ends of the path, and gives its result, relative to the display
    // origin, so the origin is subtracted here and added back before the move.
    if (FindLastFreePositionForBackOff(object, object->x - header.displayOriginX, object->y - header.displayOriginY,
                                       motion.previousX - header.displayOriginX,
                                       motion.previousY - header.displayOriginY, ignoreOwnDefinition, x, y)) {
      // With ignoreOwnDefinition set, an object that finds no free place stays where it is instead
      // of returning to its previous state.
      MoveTo(object, x + header.displayOriginX, y + header.displayOriginY);
    } else if (!TryOffsets(object) && !ignoreOwnDefinition) {
      RestoreBeforeStep(object);
    }
  });
}

}  // namespace qvx::player
