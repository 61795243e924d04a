// Destroying objects: at once, at the end of the game cycle for those
// marked, and all of them as the frame ends; and freeing their records,
// which owner-draw sprites and the redraw list may hold on to after the
// object is gone.
#include <bit>

#include "events/event_engine.h"
#include "objects/window_paint.h"
#include "objects/display_flags.h"
#include "objects/extension_slots.h"
#include "objects/free_slots.h"
#include "objects/movements/movement_framework.h"
#include "objects/movements/types/launched_movement.h"
#include "objects/object_instances.h"
#include "objects/object_kinds.h"
#include "objects/object_sprites.h"
#include "objects/object_walk.h"
#include "qvx/effect.h"
#include "qvx/memory.h"
#include "qvx/object_parts.h"
#include "qvx/play_windows.h"
#include "runner/banks/bank_usage.h"
#include "runner/definitions/object_definitions.h"
#include "runner/header/run_header_state.h"
#include "runner/frames/frame_record.h"

namespace qvx::player {

namespace {

constexpr std::uint16_t kInkEffectObject = 13;
// The last-instance condition every kind has.
constexpr std::int16_t kConditionLastInstanceDestroyed = -33;
// The physics engine object: destroyed after every other as a frame ends.
constexpr std::uint32_t kPhysicsEngineIdentifier = 0x42324547;

bool IsPhysicsEngine(const ObjectHeader& object) {
  return object.kind >= kFirstExtensionKind && object.identifier == kPhysicsEngineIdentifier;
}

// The destruction list: what the parts of an object need undone first.
void RunDestructionList(ObjectHeader* object, bool fast) {
  if (object->flags & kObjectHasSprite) DeleteObjectSprite(object, fast ? 1 : 0);
}

void CallDestroyRoutine(RunHeader& header, ObjectHeader* object, bool fast) {
  if (object->kind < kFirstExtensionKind) {
    const KindRoutines* kind = KindRoutinesOf(object->kind);
    if (kind && kind->destroy) kind->destroy(object, fast);
  } else if (const ExtensionRunRoutines* routines = ExtensionRoutinesOfKind(*header.application, object->kind)) {
    if (routines->destroyRunObject) routines->destroyRunObject(object, fast ? 1 : 0);
  }
}

void DeleteInkEffectObject(ObjectHeader* object) {
  ObjectSprite* sprite = SpriteOf(object);
  if (!sprite || (sprite->ink & 0xFFFF) != kInkEffectObject) return;
  DeleteEffect(reinterpret_cast<CEffectEx*>(sprite->inkParameter));
  sprite->inkParameter = 0;
}

// Whether the record can go as the object is destroyed, or must wait for
// the library's kill callback or the next redraw-list pass to free it.
bool FreedAtOnce(ObjectHeader* object, bool fast) {
  if (!(object->flags & kObjectHasSprite)) return true;
  if (fast) {
    KillObjectBackground(object);
    return true;
  }
  if (object->flags & kObjectInRedrawList) {
    if (object->redrawLink == -1 || object->redrawLink == -2) {
      object->redrawLink = -1;
      AddToRedrawList(object);
    }
    return false;
  }
  const ObjectSprite* sprite = SpriteOf(object);
  return !sprite || !(sprite->spriteFlags & kSpriteOwnerDrawn) || (sprite->visibility & kVisibleInactive);
}

}  // namespace

void FreeObjectRecord(RunHeader& header, ObjectHeader* object) {
  const std::int32_t number = object->number;
  if (ObjectInSlot(header, number) == object) {
    header.objects[number] = ObjectSlot{};
    ReleaseSlot(header, number);
    --header.liveObjects;
  }
  FreeBlock(object);
}

void MarkObjectForDestruction(RunHeader& header, std::int32_t number) {
  if (number < 0 || number >= header.objectCapacity) return;
  RunHeaderState& state = *header.state;
  state.destroyLater[number / 32] |= 1u << (number % 32);
  state.destroyLaterPending = 1;
}

void DestroyObject(RunHeader& header, std::int32_t number, bool fast) {
  ObjectHeader* object = ObjectInSlot(header, number);
  if (!object) return;
  RunHeaderState& state = *header.state;
  if (state.currentObject == object) state.currentObject = nullptr;
  if (!IsAlive(*object)) {
    // Destroyed already, its record waiting for its sprite or the redraw
    // list: only the frame's end frees it here; destroying it again would
    // undo its parts twice.
    if (fast) FreeObjectRecord(header, object);
    return;
  }

  LaunchPendingShots(object);
  FreeObjectMovement(object);
  if (object->flags & kObjectHasValues) FreeObjectValues(object);
  if ((object->flags & kObjectFocusBits) == kObjectFocusBits) --state.focusObjects;
  RunDestructionList(object, fast);
  CallDestroyRoutine(header, object, fast);
  DeleteInkEffectObject(object);
  UnlinkObjectInstance(header, object);
  if (header.frame && (header.frame->flags & kFrameLoadsOnDemand))
    SelectDefinitionByHandle(*header.application, static_cast<std::uint16_t>(object->definitionHandle));

  const bool freeNow = FreedAtOnce(object, fast);
  object->creationNumber = 0;
  // A mark left for the end of the cycle would fall on the slot's next object.
  state.destroyLater[number / 32] &= ~(1u << (number % 32));
  header.objects[number].frameRoutine = nullptr;
  if (freeNow) {
    if (object->flags & kObjectInRedrawList) RemoveFromRedrawList(object);
    FreeObjectRecord(header, object);
  }
}

void DestroyMarkedObjects(RunHeader& header) {
  RunHeaderState& state = *header.state;
  if (!state.destroyLaterPending) return;
  state.destroyLaterPending = 0;
  const std::int32_t words = (header.objectCapacity + 31) / 32;
  for (std::int32_t word = 0; word < words; ++word) {
    std::uint32_t bits = state.destroyLater[word];
    if (!bits) continue;
    state.destroyLater[word] = 0;
    for (; bits; bits &= bits - 1) {
      const std::int32_t number = word * 32 + std::countr_zero(bits);
      ObjectHeader* object = ObjectInSlot(header, number);
      if (!object || !IsAlive(*object)) continue;
      if (object->objectInfo && object->objectInfo->instanceCount == 1)
        Events().RaiseObjectCondition(header, *object, kConditionLastInstanceDestroyed);
      DestroyObject(header, number, false);
    }
  }
}

void DestroyAllObjects(RunHeader& header) {
  const WindowPaintSuspended paint(header.framePlayWindow);
  for (const bool engines : {false, true}) {
    for (std::int32_t number = 0; number < header.objectCapacity; ++number) {
      const ObjectHeader* object = header.objects[number].object;
      if (object && IsPhysicsEngine(*object) == engines) DestroyObject(header, number, true);
    }
  }
  header.state->redrawLists[0] = header.state->redrawLists[1] = kEmptyRedrawList;
}

}  // namespace qvx::player
