// Making an object: its record with the parts its flags select, its slot
// and identity, its links to its definition's ObjectInfo, its routines, and
// the kind's or the extension's own creation step.
#include "objects/display/layer_geometry.h"
#include "objects/display_flags.h"
#include "objects/extension_slots.h"
#include "objects/free_slots.h"
#include "objects/animations/animation_routines.h"
#include "objects/movements/movement_framework.h"
#include "objects/object_instances.h"
#include "objects/object_kinds.h"
#include "objects/object_layout.h"
#include "objects/object_sprites.h"
#include "objects/display/surface_display.h"
#include "qvx/frame_instance.h"
#include "qvx/memory.h"
#include "qvx/object_create_params.h"
#include "qvx/object_definition.h"
#include "runner/frames/frame_loader.h"
#include "runner/definitions/object_definitions.h"
#include "runner/header/run_header_state.h"
#include "runner/data/unaligned.h"
#include "shell/pending_steps.h"

namespace qvx::player {

namespace {

// What FindDefinition hands to the creation steps. The pointers are borrowed, and a null extension
// marks a built-in kind, which is how the later steps choose between the two.
struct Definition {
  ObjectDefinition* definition = nullptr;
  std::uint8_t* properties = nullptr;
  std::int16_t kind = 0;
  const ExtensionRunRoutines* extension = nullptr;  // for extension kinds
  std::uint8_t* editData = nullptr;                 // for extension kinds
};

// The definition, loaded, of a kind that makes objects; an extension kind
// only while its extension is loaded.
bool FindDefinition(RunHeader& header, std::int16_t handle, Definition& found) {
  ObjectDefinition* definition = FindDefinitionByHandle(*header.application, static_cast<std::uint16_t>(handle));
  if (!definition || !definition->properties) return false;
  found.definition = definition;
  found.properties = definition->properties;
  found.kind = static_cast<std::int16_t>(definition->stored.kind);
  if (found.kind < kFirstExtensionKind) return found.kind >= kKindActive;
  found.extension = ExtensionRoutinesOfKind(*header.application, found.kind);
  found.editData = ExtensionEditData(found.properties);
  // CallCreateRoutine calls createRunObject without testing it, so an extension lacking it is
  // refused here.
  return found.extension && found.extension->createRunObject && found.editData;
}

// The slot asked for, or the first free one; -1 when it cannot be had. A
// slot that holds an object is refused rather than taken over.
std::int32_t TakeObjectSlot(RunHeader& header, std::int32_t slot) {
  if (slot < 0) return TakeFirstFreeSlot(header);
  if (!IsSlotFree(header, slot)) return -1;
  TakeSlot(header, slot);
  return slot;
}

// Skips 0 when the counter wraps, so 65535 is followed by 1: DestroyObject writes 0 into the
// record of an object that is gone.
std::uint16_t NextCreationNumber(RunHeaderState& state) {
  if (++state.creationCounter == 0) state.creationCounter = 1;
  return state.creationCounter;
}


// The extension's DisplayRunObject, whose result is a word.
std::int32_t QVX_STDCALL DisplayExtensionObject(ObjectHeader* object) {
  // Looked up again at each display, so an extension no longer found draws nothing and gives 0.
  const ExtensionRunRoutines* extension = ExtensionRoutinesOfKind(*object->runHeader->application, object->kind);
  return extension && extension->displayRunObject ? static_cast<std::int32_t>(extension->displayRunObject(object))
                                                  : 0;
}

// An extension that can hand over a surface is displayed through it, even when it also has a
// display routine. The background flag overrides whatever was chosen, so the object's flags must
// be set before this runs.
void ChooseRoutines(ObjectHeader& object, const Definition& definition) {
  ObjectRoutine display = nullptr;
  if (const ExtensionRunRoutines* extension = definition.extension) {
    object.handler = extension->handleRunObject;
    display = extension->getRunObjectSurface ? DisplaySurfaceObject
              : extension->displayRunObject  ? DisplayExtensionObject
                                             : nullptr;
  } else if (const KindRoutines* kind = KindRoutinesOf(definition.kind)) {
    object.handler = kind->handler;
    display = kind->display;
  }
  if (object.flags & kObjectBackground) display = RequestBackgroundRedraw;
  object.display = object.firstDisplay = display;
  SetObjectFrameRoutine(&object);
}

// Layout values are byte offsets into the record, with 0 for a part the object lacks. Movement,
// animation and sprite are set up only along with a motion part, whose offsets are filled in
// before the routines that set those parts up are called.
void PlaceParts(ObjectHeader& object, const ObjectPartsLayout& layout, const ObjectCreateParams& params,
                const std::uint8_t* properties) {
  if (layout.motion) {
    ObjectMotion& motion = *MotionOf(&object);
    SetUpObjectMotion(motion);
    motion.animationOffset = static_cast<std::int32_t>(layout.animation);
    motion.spriteOffset = static_cast<std::int32_t>(layout.sprite);
    if (layout.movement && !(params.creationFlags & kCreateWithoutMovement))
      SetObjectMovement(0, &object, properties, &params);
    if (layout.animation) InitObjectAnimation(&object);
    if (layout.sprite) InitObjectSprite(&object, params);
  }
  if (layout.values) {
    object.valuesOffset = static_cast<std::int32_t>(layout.values);
    CreateObjectValues(&object, properties);
  }
}

// Passes on the routine's raw result, where 0 in the low word means success; a built-in kind with
// no creation step succeeds too.
std::int32_t CallCreateRoutine(ObjectHeader& object, const Definition& definition, ObjectCreateParams& params) {
  if (definition.extension) return definition.extension->createRunObject(&object, definition.editData, &params);
  const KindRoutines* kind = KindRoutinesOf(definition.kind);
  return kind && kind->create ? kind->create(&object, definition.properties, &params) : 0;
}

}  // namespace

// 0 means the size cannot be told, and CreateObjectInstance then refuses the object.
std::int32_t GetObjectRecordSize(RunHeader& header, std::int16_t kind, const std::uint8_t* properties) {
  if (kind < kFirstExtensionKind) {
    const KindRoutines* routines = KindRoutinesOf(kind);
    return routines && routines->size ? routines->size(properties) : 0;
  }
  const ExtensionRunRoutines* routines = ExtensionRoutinesOfKind(*header.application, kind);
  const std::uint8_t* editData = ExtensionEditData(const_cast<std::uint8_t*>(properties));
  if (!routines || !routines->getRunObjectDataSize || !editData) return 0;
  // Only the low word counts, so an extension's record has at most 65535 bytes.
  return static_cast<std::uint16_t>(routines->getRunObjectDataSize(&header, editData));
}

// Returns the slot number, or -1. The plain refusals come first, while the header's counts and
// slots are untouched; after them come count, slot, identity, routines, position, parts and the
// kind's own step, and a failure there has to be undone.
std::int32_t CreateObjectInstance(RunHeader& header, std::int32_t frameInstance, std::int16_t definitionHandle,
                                  std::int32_t x, std::int32_t y, std::int32_t direction, std::uint16_t creationFlags,
                                  std::int32_t layer, std::int32_t slot) {
  RunHeaderState& state = *header.state;
  Definition definition;
  if (!header.application || !FindDefinition(header, definitionHandle, definition)) return -1;
  // Objects are only made for definitions the frame's object-info array lists.
  if (!FindObjectInfo(header, definitionHandle)) return -1;
  FrameInstance* instance = frameInstance >= 0 && header.frame ? FindFrameInstance(*header.frame, frameInstance) : nullptr;
  // Adds to the caller's flags: a definition not visible at start hides the object even if the
  // caller did not ask for it.
  if (!(Load<std::uint16_t>(definition.properties + kPropertySecondFlags) & kPropertiesVisibleAtStart))
    creationFlags |= kCreateHidden;

  // With fewer live objects than the capacity a slot is still free, which the search in
  // TakeObjectSlot relies on below.
  if (header.liveObjects >= header.objectCapacity) return -1;
  const std::uint32_t flags = Load<std::uint32_t>(definition.properties + kPropertyObjectFlags);
  const ObjectPartsLayout layout = PartsLayoutOf(flags);
  const std::int32_t size = GetObjectRecordSize(header, definition.kind, definition.properties);
  // A record too small for its own parts would be written past its end.
  if (size <= 0 || static_cast<std::size_t>(size) < layout.end) return -1;
  // Tested before the allocation, so that a refusal leaves no record to free.
  if (slot >= 0 && !IsSlotFree(header, slot)) return -1;
  std::uint8_t* record = nullptr;
  if (!AllocateBlock(static_cast<std::size_t>(size), record)) return -1;
  auto* object = reinterpret_cast<ObjectHeader*>(record);
  object->recordSize = size;

  // From here on the object is counted, and giving up means going through DestroyObject, whose
  // FreeObjectRecord takes back the count, the slot and the record.
  ++header.liveObjects;
  const std::int32_t number = TakeObjectSlot(header, slot);
  header.objects[number].object = object;
  object->identifier = Load<std::uint32_t>(definition.properties + kPropertyIdentifier);
  object->flags = flags;
  // With the loop at slot 5, an object put into slot 8 raises the correction and one put into slot
  // 3 does not.
  const bool aheadOfLoop = number > state.loopSlot;
  if (aheadOfLoop) ++state.loopCorrection;

  object->number = static_cast<std::int16_t>(number);
  object->creationNumber = NextCreationNumber(state);
  object->definitionHandle = definitionHandle;
  object->frameInstance = static_cast<std::int16_t>(frameInstance);
  object->kind = definition.kind;
  object->runHeader = &header;
  LinkObjectInstance(header, object);
  object->self = object;
  ChooseObjectActivation(*object, header.frame);
  ChooseRoutines(*object, definition);
  EnsureDefinitionResources(*header.application, *definition.definition);

  object->properties = reinterpret_cast<ObjectProperties*>(definition.properties);
  // Each coordinate falls back on its own, to the frame instance's or, without one, to 0. A layer
  // of -1 stays -1 when there is no instance.
  object->x = x == kUseInstanceCoordinate ? (instance ? instance->x : 0) : x;
  object->y = y == kUseInstanceCoordinate ? (instance ? instance->y : 0) : y;
  object->layer = layer == -1 && instance ? instance->layer : layer;
  ObjectCreateParams params{};
  params.frameInstance = instance;
  params.creationFlags = creationFlags;
  params.x = object->x;
  params.y = object->y;
  params.direction = direction;
  params.layer = object->layer;
  params.zOrder = header.frame ? NextLayerZOrder(*header.frame, object->layer) : 0;
  params.recordSize = size;
  params.creationFlags32 = creationFlags;
  params.definition = definition.definition;
  params.definitionHandle = static_cast<std::uint16_t>(definitionHandle);
  params.frameInstanceNumber = static_cast<std::uint16_t>(object->frameInstance);

  // Comes before the creation routine, so that the routine finds the parts set up.
  PlaceParts(*object, layout, params, definition.properties);
  if (flags & kObjectTakesFocus) ++state.focusObjects;
  // Any nonzero low word is a failure; 0x10000 would pass as success.
  if (CallCreateRoutine(*object, definition, params) & 0xFFFF) {
    if (aheadOfLoop) --state.loopCorrection;
    // Destruction takes the focus count back only for objects with both
    // focus bits; a half-made object was never counted.
    if ((flags & kObjectFocusBits) != kObjectFocusBits && (flags & kObjectTakesFocus)) --state.focusObjects;
    // The fast form frees the record at once instead of leaving it to the redraw list or the
    // sprite's callback.
    DestroyObject(header, number, true);
    return -1;
  }
  // Waits for the creation routine's success, so a failed object gets no display.
  if (flags & kObjectHasSprite) CreateObjectDisplay(object);
  return number;
}

// Objects whose events test them against the background (in a frame that
// masks with margins), sprites or points, or the play area stay active.
void ChooseObjectActivation(ObjectHeader& object, const FrameRecord* frame) {
  // Objects with this flag keep whatever activation they have. For the others the bit is cleared
  // and worked out afresh, so a repeated call can also take it away.
  if (object.flags & kObjectKeepsActivation) return;
  object.flags &= ~kObjectAlwaysActive;
  const bool masks = frame && (frame->flags & kFrameMasksWithMargins);
  // Without a frame, only the sprite and play area bits can keep the object active.
  if (((object.infoFlags & kInfoBackgroundCollision) && masks) || (object.infoFlags & (kInfoSpriteTests | kInfoPlayArea)))
    object.flags |= kObjectAlwaysActive;
}

}  // namespace qvx::player
