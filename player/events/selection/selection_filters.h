// Selections narrowed by place, and objects counted or picked by rank. Each
// passes over the objects being destroyed, and counts the selection of an
// ObjectInfo touched in this event, else all its instances (touching it),
// else nothing while the alternative-failed flag is set.
#pragma once

#include <cstdint>

#include "qvx/run_header.h"

namespace qvx::player {

// A zone of the events: four i16, the left and top inclusive, the right
// and bottom exclusive.
struct EventZone {
  std::int16_t left;
  std::int16_t top;
  std::int16_t right;
  std::int16_t bottom;
};

// Every kind (the kind filter's 0).
inline constexpr std::int16_t kAnyKind = 0;

// Whether the segment crosses the object's box (its position less its hot
// spot, its width and height), tested along the longer axis: where the
// segment's line meets the box's nearer and farther edges.
bool SegmentCrossesBox(const ObjectHeader& object, double x1, double y1, double x2, double y2);

// Every ObjectInfo keeps only the objects whose box the segment crosses;
// the number kept.
std::int32_t SelectObjectsOnLine(RunHeader& header, double x1, double y1, double x2, double y2);
// Every ObjectInfo (of the kind, or of any) keeps only the objects whose
// position lies in the zone; the number kept.
std::int32_t SelectObjectsInRectangle(RunHeader& header, const EventZone& zone, std::int16_t kind);

// The object of rank n (from 0) of a list, of every ObjectInfo (of a kind),
// or of those with a nonzero size whose position lies in the zone; null
// when there are not so many (n = -1 only counts). `counter` receives how
// many were counted: all of them, or n + 1 when the walk found rank n and
// stopped there (a pick follows a count, which touched everything).
ObjectHeader* PickNthListObject(RunHeader& header, std::int16_t reference, std::int32_t n, std::int32_t& counter);
ObjectHeader* PickNthObject(RunHeader& header, std::int16_t kind, std::int32_t n, std::int32_t& counter);
ObjectHeader* PickNthObjectInRectangle(RunHeader& header, const EventZone& zone, std::int32_t n, std::int16_t kind,
                                       std::int32_t& counter);
// The number of objects of the list whose position lies in the zone, also
// in `counter`.
std::int32_t CountListObjectsInRectangle(RunHeader& header, std::int16_t reference, const EventZone& zone,
                                         std::int32_t& counter);

}  // namespace qvx::player
