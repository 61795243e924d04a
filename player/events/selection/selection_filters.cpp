#include "events/selection/selection_filters.h"

#include <cmath>
#include <cstdlib>

#include "events/selection/object_lists.h"
#include "events/selection/one_pass_narrowing.h"

namespace qvx::player {

namespace {

bool OfKind(std::int16_t kind, const ObjectInfo& info) { return kind == kAnyKind || info.kind == kind; }

bool InZone(const EventZone& zone, const ObjectHeader& object) {
  return object.x >= zone.left && object.x < zone.right && object.y >= zone.top && object.y < zone.bottom;
}

// Where the line through the segment crosses `at` on one axis, truncated
// toward zero, lies in [low, high) on the other.
bool CrossesAt(double at, double from, double to, double slope, double low, double high) {
  const double crossing = std::trunc((at - from) * slope + to);
  return crossing >= low && crossing < high;
}

// Keeps in the ObjectInfo's selection the objects that pass `test`; the
// number kept. An ObjectInfo not yet touched starts a selection of its
// instances that pass.
template <typename Test>
std::int32_t Keep(RunHeader& header, ObjectInfo& info, Test test) {
  EventState& state = header.state->events;
  std::int32_t kept = 0;
  if (TouchedInThisEvent(state, info)) {
    std::int16_t* link = &info.selectionHead;
    while (ObjectHeader* object = LinkedObject(header, *link)) {
      if (IsPassedOver(*object) || test(*object)) {
        if (!IsPassedOver(*object)) ++kept;
        link = &object->nextSelected;
      } else {
        *link = object->nextSelected;
        --info.selectedCount;
      }
    }
    return kept;
  }
  EmptySelection(state, info);
  if (state.alternativeFailed) return 0;
  std::int16_t* link = &info.selectionHead;
  ForEachInstance(header, info, [&](ObjectHeader& object) {
    if (IsPassedOver(object) || !test(object)) return;
    *link = object.number;
    link = &object.nextSelected;
    ++kept;
  });
  *link = kEmptySelection;
  info.selectedCount = kept;
  return kept;
}

template <typename Test>
std::int32_t KeepInEveryInfo(RunHeader& header, std::int16_t kind, Test test) {
  std::int32_t kept = 0;
  ForEachObjectInfo(header, [&](ObjectInfo& info) {
    if (OfKind(kind, info)) kept += Keep(header, info, test);
    return true;
  });
  return kept;
}

// The objects an ObjectInfo counts, in order, touching it first, while
// `visit` asks to go on; whether the walk went to the end. Counting
// touches the ObjectInfo and keeps every object: an ObjectInfo not yet
// touched has the touch's links made as it is walked, whole.
template <typename Visit>
bool ForEachCountedWhile(RunHeader& header, ObjectInfo& info, Visit visit) {
  if (!TouchedInThisEvent(header.state->events, info)) {
    bool going = true;
    one_pass::NarrowInfo(header, info, [&](ObjectHeader& object) {
      if (going && !IsPassedOver(object)) going = visit(object);
      return true;
    });
    return going;
  }
  for (ObjectHeader* object = LinkedObject(header, info.selectionHead); object;
       object = LinkedObject(header, object->nextSelected)) {
    if (!IsPassedOver(*object) && !visit(*object)) return false;
  }
  return true;
}

template <typename Visit>
bool ForEachCountedInListWhile(RunHeader& header, std::int16_t reference, Visit visit) {
  const ObjectList list = ResolveObjectList(header, reference);
  if (list.info) return ForEachCountedWhile(header, *list.info, visit);
  for (const QualifierMember* member = list.first; member < list.last; ++member) {
    ObjectInfo* info = MemberInfo(header, *member);
    if (info && !ForEachCountedWhile(header, *info, visit)) return false;
  }
  return true;
}

template <typename Visit>
void ForEachCountedInList(RunHeader& header, std::int16_t reference, Visit visit) {
  ForEachCountedInListWhile(header, reference, [&](ObjectHeader& object) {
    visit(object);
    return true;
  });
}

// Counts what it is given until the object of rank n, which it keeps and
// stops at; with n = -1 it counts everything.
struct RankCounter {
  std::int32_t n;
  std::int32_t counted = 0;
  ObjectHeader* picked = nullptr;

  bool operator()(ObjectHeader& object) {
    if (counted++ != n) return true;
    picked = &object;
    return false;
  }
};

}  // namespace

bool SegmentCrossesBox(const ObjectHeader& object, double x1, double y1, double x2, double y2) {
  const double left = object.x - object.hotSpotX;
  const double top = object.y - object.hotSpotY;
  const double right = left + object.width;
  const double bottom = top + object.height;
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  // Along the longer axis, whichever way the segment runs.
  if (std::abs(dx) > std::abs(dy)) {
    const bool reaches = x2 > x1 ? x1 <= right && left < x2 : x2 <= right && left < x1;
    if (!reaches) return false;
    const double slope = dy / dx;
    return CrossesAt(left, x1, y1, slope, top, bottom) || CrossesAt(right, x1, y1, slope, top, bottom);
  }
  const bool reaches = y2 > y1 ? y1 <= bottom && top < y2 : y2 <= bottom && top < y1;
  if (!reaches || dy == 0) return false;
  const double slope = dx / dy;
  return CrossesAt(top, y1, x1, slope, left, right) || CrossesAt(bottom, y1, x1, slope, left, right);
}

std::int32_t SelectObjectsOnLine(RunHeader& header, double x1, double y1, double x2, double y2) {
  return KeepInEveryInfo(header, kAnyKind,
                         [&](const ObjectHeader& object) { return SegmentCrossesBox(object, x1, y1, x2, y2); });
}

std::int32_t SelectObjectsInRectangle(RunHeader& header, const EventZone& zone, std::int16_t kind) {
  return KeepInEveryInfo(header, kind, [&](const ObjectHeader& object) { return InZone(zone, object); });
}

ObjectHeader* PickNthListObject(RunHeader& header, std::int16_t reference, std::int32_t n, std::int32_t& counter) {
  RankCounter rank{n};
  ForEachCountedInListWhile(header, reference, [&](ObjectHeader& object) { return rank(object); });
  counter = rank.counted;
  return rank.picked;
}

ObjectHeader* PickNthObject(RunHeader& header, std::int16_t kind, std::int32_t n, std::int32_t& counter) {
  RankCounter rank{n};
  ForEachObjectInfo(header, [&](ObjectInfo& info) {
    return !OfKind(kind, info) || ForEachCountedWhile(header, info, [&](ObjectHeader& object) { return rank(object); });
  });
  counter = rank.counted;
  return rank.picked;
}

ObjectHeader* PickNthObjectInRectangle(RunHeader& header, const EventZone& zone, std::int32_t n, std::int16_t kind,
                                       std::int32_t& counter) {
  RankCounter rank{n};
  ForEachObjectInfo(header, [&](ObjectInfo& info) {
    return !OfKind(kind, info) || ForEachCountedWhile(header, info, [&](ObjectHeader& object) {
      return object.width == 0 || object.height == 0 || !InZone(zone, object) || rank(object);
    });
  });
  counter = rank.counted;
  return rank.picked;
}

std::int32_t CountListObjectsInRectangle(RunHeader& header, std::int16_t reference, const EventZone& zone,
                                         std::int32_t& counter) {
  counter = 0;
  ForEachCountedInList(header, reference, [&](ObjectHeader& object) {
    if (InZone(zone, object)) ++counter;
  });
  return counter;
}

}  // namespace qvx::player
