/*
 * Decides whether an object may stand at a point and searches a segment for the last such point.
 * TestPositionFree asks about the play-area sides, then the backdrops, then the stop-and-bounce
 * partners, and the first that blocks settles it. Both searches run the same halving loop over
 * this test and differ in the arguments they give it. The tests take frame coordinates while the
 * searches work relative to the display origin, so the origin is added before each test. The
 * partner test overwrites the scratch pool in the run header's state.
 */
#include "objects/movements/position_tests.h"

#include "events/moved_object_checks.h"
#include "events/selection/scratch_pool.h"
#include "events/object_info.h"
#include "objects/movements/play_area.h"
#include "qvx/object_parts.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

// Event-flag bits of the tests: the play-area sides, and the backdrops.
constexpr std::uint16_t kTestSides = 0x000F;
constexpr std::uint16_t kTestBackdrops = 0x0010;
constexpr std::uint16_t kEndOfPartners = 0xFFFF;

// The equality is what tells Halve that a segment cannot be divided further.
struct Point {
  std::int32_t x;
  std::int32_t y;
  bool operator==(const Point&) const = default;
};

// The sum is made in 64 bits so that two large coordinates do not overflow. Division rounds toward
// zero: 4 and 5 give 4, but -5 and -4 give -4, so between neighbours the middle may fall on either
// end.
Point Middle(Point a, Point b) {
  return {static_cast<std::int32_t>((std::int64_t{a.x} + b.x) / 2), static_cast<std::int32_t>((std::int64_t{a.y} + b.y) / 2)};
}

// The stop-and-bounce partner list of the object's ObjectInfo, or null.
const std::uint16_t* StopBouncePartners(const RunHeader& header, const ObjectInfo& info) {
  // The stored value is an offset in 16-bit words into the shared lists; a negative one means the
  // object has no list.
  const std::uint16_t* lists = header.state->partnerLists;
  return lists && info.stopBouncePartners >= 0 ? lists + info.stopBouncePartners : nullptr;
}

// The list must end with 0xFFFF, as no length is passed. The signed number is compared as 16
// unsigned bits; -1 would equal the end mark and so is not found.
bool InPartnerList(const std::uint16_t* partners, std::int16_t number) {
  for (; *partners != kEndOfPartners; ++partners) {
    if (*partners == static_cast<std::uint16_t>(number)) return true;
  }
  return false;
}

bool BlocksAtSides(ObjectHeader* object, std::int32_t x, std::int32_t y, std::uint16_t sides) {
  return (ObjectOutOfPlayArea(*object, x, y) & sides) != 0;
}

// Collects the objects the moved object would overlap at (x, y) and looks up each one's definition
// in the partner list. The object itself stays where it is.
bool BlockedByPartner(ObjectHeader* object, std::int32_t x, std::int32_t y, const std::uint16_t* partners,
                      bool ignoreOwnDefinition) {
  RunHeader& header = *object->runHeader;
  // Room for one entry per live object and one more, as the list may be closed by an entry whose
  // word is 0.
  const std::size_t entries = static_cast<std::size_t>(header.liveObjects) + 1;
  // Without room the test cannot be made, and the position counts as blocked.
  if (!MakeScratchRoom(*header.state, entries * sizeof(CollisionEntry))) return true;
  const ObjectMotion& motion = *MotionOf(object);
  CollisionEntry* end = nullptr;
  const std::int32_t found = MovedChecks().CollectObjectCollisions(
      *object, motion.image, motion.angle, motion.scaleX, motion.scaleY, x, y, end, object->objectInfo->collisionPartners);
  const auto* list = reinterpret_cast<const CollisionEntry*>(header.state->scratchPosition);
  for (std::int32_t i = 0; i < found && list[i].word; ++i) {
    const ObjectHeader* other = list[i].object;
    // The handle is compared, not the pointer, so this skips other instances of the same
    // definition too.
    if (!other || (ignoreOwnDefinition && other->definitionHandle == object->definitionHandle)) continue;
    if (InPartnerList(partners, other->definitionHandle)) return true;
  }
  return false;
}

// The halving search of FindLastFreePosition; `free` tests a position
// relative to the display origin.
// Each round halves the segment: 32-bit coordinates need fewer rounds
// than this, which only bounds the loop.
constexpr int kMostHalvings = 70;

// Assumes blocked points lie toward nearEnd and free ones toward farEnd: a free middle becomes the
// far end, a blocked one the near end. From 0 to 10 with 4 and up free, it tests 5, 2, 3, 4 and 3,
// then the far end 4, which is the result. If free and blocked stretches alternate, it finds one
// border, not necessarily the nearest.
template <typename Free>
bool Halve(Point nearEnd, Point farEnd, Free&& free, std::int32_t& x, std::int32_t& y) {
  Point middle = Middle(nearEnd, farEnd);
  for (int round = 0; round < kMostHalvings; ++round) {
    if (free(middle)) {
      const Point next = Middle(nearEnd, middle);
      farEnd = middle;
      if (next == middle) {
        // Rounding can leave the near end untested: from 1 to 0 the middle is 0, so 1 gets its own
        // test before 0 is accepted.
        const Point result = nearEnd != middle && free(nearEnd) ? nearEnd : middle;
        x = result.x;
        y = result.y;
        return true;
      }
      middle = next;
    } else {
      const Point next = Middle(middle, farEnd);
      nearEnd = middle;
      if (next == middle) {
        // The far end was not tested at the start. From 0 to 10 with just 10 free, the middles 5,
        // 7, 8 and 9 fail and 10 is found here.
        if (farEnd != middle && free(farEnd)) {
          x = farEnd.x;
          y = farEnd.y;
          return true;
        }
        x = middle.x;
        y = middle.y;
        return false;
      }
      middle = next;
    }
  }
  x = middle.x;
  y = middle.y;
  return false;
}

}  // namespace

std::int16_t ConditionOfEvent(const ObjectHeader* object) {
  // The shift is done unsigned and the result read as signed: 0xFFF30002 gives 0xFFF3, which is
  // -13, a touched backdrop.
  return static_cast<std::int16_t>(static_cast<std::uint32_t>(object->runHeader->state->eventCode) >> 16);
}

// The object needs a motion part as soon as backdrops or partners are tested, since image, angle
// and scale come from it. Without an ObjectInfo nothing can block, and the position is free.
bool TestPositionFree(ObjectHeader* object, std::int32_t x, std::int32_t y, std::int32_t bottomRows,
                      std::int32_t obstacleType, bool ignoreOwnDefinition) {
  const ObjectInfo* info = object->objectInfo;
  if (!info) return true;
  const std::uint16_t flags = info->eventFlags;
  if ((flags & kTestSides) && BlocksAtSides(object, x, y, flags & kTestSides)) return false;
  if (flags & kTestBackdrops) {
    const ObjectMotion& motion = *MotionOf(object);
    if (MovedChecks().TestObstacleCollision(*object, motion.image, motion.angle, motion.scaleX, motion.scaleY, x, y,
                                            bottomRows, obstacleType))
      return false;
  }
  const std::uint16_t* partners = StopBouncePartners(*object->runHeader, *info);
  if (!partners) return true;
  return !BlockedByPartner(object, x, y, partners, ignoreOwnDefinition);
}

bool TestPositionFreeForBackOff(ObjectHeader* object, std::int32_t x, std::int32_t y, bool ignoreOwnDefinition) {
  return TestPositionFree(object, x, y, 0, kObstaclesOnly, ignoreOwnDefinition);
}

bool FindLastFreePosition(ObjectHeader* object, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                          std::int32_t bottomRows, std::int32_t obstacleType, std::int32_t& x, std::int32_t& y) {
  const RunHeader& header = *object->runHeader;
  return Halve(
      {x0, y0}, {x1, y1},
      [&](Point at) {
        // The origin is read from the header for each test, and the object's own x and y play no
        // part.
        return TestPositionFree(object, at.x + header.displayOriginX, at.y + header.displayOriginY, bottomRows,
                                obstacleType, false);
      },
      x, y);
}

bool FindLastFreePositionForBackOff(ObjectHeader* object, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                                    std::int32_t y1, bool ignoreOwnDefinition, std::int32_t& x, std::int32_t& y) {
  const RunHeader& header = *object->runHeader;
  return Halve(
      {x0, y0}, {x1, y1},
      [&](Point at) {
        return TestPositionFreeForBackOff(object, at.x + header.displayOriginX, at.y + header.displayOriginY,
                                          ignoreOwnDefinition);
      },
      x, y);
}

Word QVX_CDECL TestPositionFreeService(ObjectHeader* object, std::int32_t x, std::int32_t y, std::int32_t bottomRows,
                                       std::int32_t obstacleType, Bool32 ignoreOwnDefinition) {
  // An object without a motion part counts as free, because the test would otherwise read a part
  // it does not have.
  if (!object || !(object->flags & kObjectHasMotion)) return 1;
  return TestPositionFree(object, x, y, bottomRows, obstacleType, ignoreOwnDefinition != 0) ? 1 : 0;
}

Word QVX_CDECL FindFreePositionOnSegment(ObjectHeader* object, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                                         std::int32_t y1, std::int32_t bottomRows, std::int32_t obstacleType,
                                         std::int32_t* x, std::int32_t* y) {
  // On this early return the outputs, if given, are left unwritten. After a search they are
  // written even when nothing was found, and the result alone tells the two apart.
  if (!object || !(object->flags & kObjectHasMotion) || !x || !y) return 0;
  const RunHeader& header = *object->runHeader;
  // Frame coordinates lose the display origin here and get it back below. With an origin of 100,
  // an x0 of 150 is searched as 50, and a result of 60 is returned as 160.
  const bool found = FindLastFreePosition(object, x0 - header.displayOriginX, y0 - header.displayOriginY,
                                          x1 - header.displayOriginX, y1 - header.displayOriginY, bottomRows,
                                          obstacleType, *x, *y);
  *x += header.displayOriginX;
  *y += header.displayOriginY;
  return found ? 1 : 0;
}

}  // namespace qvx::player
