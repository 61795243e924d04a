/*
 * Tests a condition's object against the object of its parameter and narrows both selections. A
 * first pass walks the condition's list and has MarkPartners note, in a scratch array indexed by
 * object number, which partners each instance touches. A second pass walks the parameter's list
 * and drops partners according to those marks. The order matters, since the second pass reads
 * marks that the first has to complete.
 */
#include "events/common/object_overlap.h"

#include <array>
#include <cstring>

#include "events/common/common_records.h"
#include "events/common/instance_walks.h"
#include "events/moved_object_checks.h"
#include "events/selection/condition_walk.h"
#include "events/selection/object_lists.h"
#include "events/selection/scratch_pool.h"
#include "qvx/object_parts.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

constexpr std::size_t kObjectParameterInfo = 2;

// The objects the instance overlaps at its place, as the checks list them:
// the live ones get their mark; whether there was one.
bool MarkPartners(RunHeader& header, ObjectHeader& object, const std::uint16_t* filter, std::uint8_t* marks) {
  std::int32_t image = 0;
  float angle = 0.0f, scaleX = 1.0f, scaleY = 1.0f;
  if (object.flags & kObjectHasMotion) {
    const ObjectMotion& motion = *MotionOf(&object);
    image = motion.image;
    angle = motion.angle;
    scaleX = motion.scaleX;
    scaleY = motion.scaleY;
  }
  CollisionEntry* end = nullptr;
  const std::int32_t count =
      MovedChecks().CollectObjectCollisions(object, image, angle, scaleX, scaleY, object.x, object.y, end, filter);
  if (!end || count <= 0) return false;
  bool any = false;
  // The wanted entries end just before the last one: with a count of 3 they are end - 4, end - 3
  // and end - 2, and end - 1 is left out.
  for (const CollisionEntry* entry = end - 1 - count; entry != end - 1; ++entry) {
    ObjectHeader* partner = entry->object;
    if (!partner || IsPassedOver(*partner)) continue;
    if (partner->number >= 0 && partner->number < header.objectCapacity) marks[partner->number] = 1;
    any = true;
  }
  return any;
}

}  // namespace

bool TestObjectOverlap(RunHeader& header, std::byte* record) {
  EventState& state = header.state->events;
  // Four bytes are asked for because both the list at offset 0 and the ObjectInfo at offset 2 are
  // read from this pointer.
  const std::byte* data = ParameterData(ConditionParameter(record, 0), 2 * sizeof(std::int16_t));
  const std::int16_t partnerList = data ? Load<std::int16_t>(data) : kNoObjectList;
  std::int32_t count = 0;
  if (state.alternativeFailed) {
    GetFirstConditionObject(header, RecordList(record), count);
    GetFirstConditionObject(header, partnerList, count);
    return false;
  }
  const bool negated = IsNegated(record);
  // With no instance in the condition's list nothing can overlap, so the plain form fails and the
  // negated form holds.
  if (!GetFirstConditionObject(header, RecordList(record), count)) return negated;

  // One mark per object slot, in the pool, which grows rather than fail.
  const auto slots = static_cast<std::size_t>(header.objectCapacity > 0 ? header.objectCapacity : 0);
  // The extra byte keeps the request above zero when the capacity is 0.
  auto* marks = TakeScratch(*header.state, slots + 1);
  if (!marks) return false;
  std::memset(marks, 0, slots + 1);

  // The filter: the parameter's qualifier members, or its one ObjectInfo.
  const ObjectList list = ResolveObjectList(header, partnerList);
  std::array<std::uint16_t, 3> single{};
  const std::uint16_t* filter = nullptr;
  if (list.qualifier) {
    filter = reinterpret_cast<const std::uint16_t*>(list.first);
  } else if (list.info) {
    single = {static_cast<std::uint16_t>(Load<std::int16_t>(data + kObjectParameterInfo)),
              static_cast<std::uint16_t>(partnerList), 0xFFFF};
    filter = single.data();
  }

  bool removed = false;
  const bool left = KeepMatchingInstances(header, record, [&](ObjectHeader& object) {
    const bool overlaps = filter && MarkPartners(header, object, filter, marks);
    const bool keep = overlaps != negated;
    removed |= !keep;
    return keep;
  });
  // Leaving here keeps the parameter's list as it was; only the condition's list has been
  // narrowed.
  if (negated ? removed : !left) return false;

  std::int32_t partners = 0;
  for (ObjectHeader* object = GetFirstConditionObject(header, partnerList, partners); object;
       object = GetNextConditionObject(header)) {
    const bool marked = object->number >= 0 && static_cast<std::size_t>(object->number) < slots && marks[object->number];
    // In the plain form the unmarked partners go: of 5 partners with 2 marked, 3 are removed and
    // the test holds.
    if (marked == negated) {
      RemoveConditionObject(header);
      --partners;
    }
  }
  return partners > 0;
}

}  // namespace qvx::player
