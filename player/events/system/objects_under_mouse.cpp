#include "events/system/objects_under_mouse.h"

#include <algorithm>
#include <span>

#include "events/collisions/object_box.h"
#include "events/selection/condition_walk.h"
#include "objects/object_walk.h"
#include "qvx/memory.h"
#include "qvx/object_header.h"
#include "qvx/sprite_collisions.h"
#include "qvx/sprites.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kAnyLayer = -1;

// Room for every live object and one more, kept in the event state so
// that evaluations after the first allocate nothing.
ObjectHeader** Room(RunHeader& header, std::size_t room) {
  EventState& state = header.state->events;
  if (state.underMouseRoom >= room) return state.underMouse;
  ObjectHeader** grown = state.underMouse;
  if (!(grown ? ReallocateBlock(room, grown) : AllocateBlock(room, grown, false))) return nullptr;
  state.underMouse = grown;
  state.underMouseRoom = room;
  return grown;
}

// The objects under the mouse: the library's sprites at its window point
// first, in the library's order, then the objects without a sprite whose
// box holds it (boxes and the mouse both in frame coordinates).
std::span<ObjectHeader*> Collect(RunHeader& header, ObjectHeader** room, std::size_t size) {
  const POINT mouse = header.state->mouseFrame;
  const std::int32_t x = mouse.x - header.displayOriginX;
  const std::int32_t y = mouse.y - header.displayOriginY;
  std::size_t count = 0;
  bool spritesEnded = true;
  if (PlayWindow* window = header.framePlayWindow) {
    for (Sprite* sprite = FindSpriteAtPoint(window, nullptr, kAnyLayer, x, y, 0); sprite;
         sprite = FindSpriteAtPoint(window, sprite, kAnyLayer, x, y, 0)) {
      if (count == size) {
        spritesEnded = false;
        break;
      }
      auto* object = reinterpret_cast<ObjectHeader*>(GetSpriteUserData(window, sprite));
      if (object && !(object->state & kStateDestroying)) room[count++] = object;
    }
  }
  if (spritesEnded) {
    ForEachObjectUntil(header, [&](ObjectHeader& object) {
      if (count == size) return true;
      const bool drawnByBox = IsAlive(object) && !(object.state & (kStateSpriteExists | kStateCreatedHidden));
      if (drawnByBox && BoxHoldsPoint(CurrentBox(object), mouse.x, mouse.y)) room[count++] = &object;
      return false;
    });
  }
  return {room, count};
}

}  // namespace

bool SelectObjectsUnderMouse(RunHeader& header, std::int16_t reference, bool negate) {
  std::int32_t count = 0;
  if (!GetFirstConditionObject(header, reference, count)) return negate;
  const auto live = static_cast<std::size_t>(std::max(header.liveObjects, 0));
  ObjectHeader** room = Room(header, live + 1);
  if (!room) return negate;
  const std::span<ObjectHeader*> under = Collect(header, room, live + 1);
  if (under.empty()) return negate;
  auto isUnder = [&](const ObjectHeader* object) { return std::find(under.begin(), under.end(), object) != under.end(); };

  ObjectHeader* object = GetFirstConditionObject(header, reference, count);
  if (negate) {
    for (; object; object = GetNextConditionObject(header)) {
      if (isUnder(object)) return false;
    }
    return true;
  }
  for (; object; object = GetNextConditionObject(header)) {
    if (!isUnder(object)) {
      RemoveConditionObject(header);
      --count;
    }
  }
  return count > 0;
}

}  // namespace qvx::player
