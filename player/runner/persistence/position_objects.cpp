// Objects in a position file. Nothing that points leaves or enters as an
// address: launched targets and platform links are object numbers, path
// places and path targets are node numbers, animations are offsets in the definition's
// property block; every number read is checked against the running frame
// before it is used, and an object whose block fails is destroyed again.
#include <algorithm>
#include <cstring>
#include <vector>

#include "events/object_info.h"
#include "events/selection/scratch_pool.h"
#include "objects/animations/animation_block.h"
#include "objects/animations/animation_routines.h"
#include "objects/display/effects.h"
#include "objects/extension_slots.h"
#include "objects/kinds/kind_state.h"
#include "objects/kinds/text_object.h"
#include "objects/movements/movement_framework.h"
#include "objects/movements/movement_list.h"
#include "objects/movements/movement_types.h"
#include "objects/movements/plugin_movement.h"
#include "objects/movements/types/path_movement.h"
#include "objects/movements/types/path_nodes.h"
#include "objects/rtf/rich_text_object.h"
#include "objects/object_instances.h"
#include "objects/object_layout.h"
#include "objects/object_sprites.h"
#include "objects/object_transitions.h"
#include "objects/object_walk.h"
#include "qvx/movement_states.h"
#include "qvx/object_definition.h"
#include "qvx/sprites.h"
#include "runner/data/unaligned.h"
#include "runner/persistence/position_blocks.h"
#include "runner/persistence/position_sections.h"
#include "runner/transitions/transition_calls.h"
#include "runner/transitions/transition_instances.h"

namespace qvx::player {

namespace {

// Every movement type takes exactly this many bytes in the file, whatever its state needs, so
// LoadTypeBytes can read the block before it looks at the type.
constexpr std::size_t kTypeBytes = 80;
constexpr std::size_t kKindDataBytes = 80;
constexpr std::uint32_t kMovementSaveCommand = 0x1010;
constexpr std::uint32_t kMovementLoadCommand = 0x1011;
// The flags on which a stored object and the one made from its definition must agree in LoadOne.
constexpr std::uint32_t kAllPartFlags = kObjectHasMotion | kObjectHasValues;
// Files older than kPositionVersionOfValueCounts carry no count before the values; they hold this
// many for each object with values.
constexpr std::int32_t kStoredValuesOfOldFiles = 26;
// These bits describe the sprite and transitions of the object just made, so LoadOne takes them
// from that object and not from the file.
constexpr std::uint16_t kStateKeptOnLoad = kStateSpriteExists | kStateAppearing | kStateDisappearing;
// The built-in kinds whose own state follows the parts.
constexpr std::int16_t kFirstKindWithData = 3;
constexpr std::int16_t kLastKindWithData = 7;

// What is linked once every object exists: a launched shot's shooter or
// a platform mover's platform, by object number.
struct PendingLink {
  // The object that waits for its link; type is its movement type and tells LinkTargets which
  // pointer to fill.
  std::int16_t object;
  std::int32_t type;
  std::int32_t target;
};

std::int32_t ProgressOf(void* instance) {
  auto* running = static_cast<TransitionInstance*>(instance);
  // The progress is raised by one so that 0 can mean that no transition runs: a transition at its
  // very start is stored as 1.
  return running && running->object ? TransitionProgress(running->object) + 1 : 0;
}

void SetProgressOf(void* instance, std::int32_t stored) {
  auto* running = static_cast<TransitionInstance*>(instance);
  // Takes the one off again: a stored 5 sets progress 4. Zero, a negative number or a missing
  // transition changes nothing.
  if (running && running->object && stored > 0) SetTransitionProgress(running->object, stored - 1);
}

bool IsAnimationOf(const AnimationBlock& block, std::int32_t offset) {
  // Offset 0 stands for no animation and is valid.
  if (offset == 0) return true;
  for (std::int32_t i = 0; i < block.count(); ++i) {
    if (block.AnimationAt(i) == offset) return true;
  }
  return false;
}

// Reads the direction table at the given animation offset, so that offset must have passed
// IsAnimationOf first. Entries of 0 or less name no record and are skipped.
bool IsDirectionRecordOf(const AnimationBlock& block, std::int32_t animation, std::int32_t record) {
  if (animation == 0) return false;
  for (std::int32_t d = 0; d < kAnimationDirections; ++d) {
    const std::int16_t entry = block.DirectionEntry(animation, d);
    if (entry > 0 && block.RecordAt(animation, entry) == record) return true;
  }
  return false;
}

// ---- saving -------------------------------------------------------------

void SavePendingEvents(PositionWriter& out, ObjectHeader& object) {
  // The list ends with a 0. No list at all is stored as a byte count of 0, while an empty list is
  // stored as 4 bytes holding just the terminator. Three entries give 16 bytes. A list beyond
  // 16382 entries is cut there, since 16383 words make 65532 bytes, the most whole words a u16 can
  // count.
  const std::uint32_t* list = object.currentHandled;
  std::size_t count = 0;
  // A u16 byte count holds the list and its terminator.
  constexpr std::size_t kMostEntries = 0xFFFF / 4 - 1;
  while (list && count < kMostEntries && list[count]) ++count;
  out.U16(list ? static_cast<std::uint16_t>((count + 1) * 4) : 0);
  for (std::size_t i = 0; list && i < count; ++i) out.U32(list[i]);
  if (list) out.U32(0);
}

void SaveMotion(PositionWriter& out, ObjectHeader& object) {
  ObjectMotion& motion = *MotionOf(&object);
  // The routines are function addresses, so only small codes for the ones that matter are written.
  // LoadBlocks turns them back into a running appearance or disappearance.
  out.U16(motion.movementRoutine == AnimateDisappearingOnly ? 1 : 0);
  out.U16(motion.animationRoutine == AnimateAppearing ? 1 : motion.animationRoutine == AnimateDisappearingOnly ? 2 : 0);
  // Saving and loading pass through the same transfer function with a different side, which keeps
  // the order of the fields equal in both directions.
  SavingSide side{out};
  TransferMotionWords(side, motion);
  out.I32(ProgressOf(motion.appearTransition));
  out.I32(ProgressOf(motion.disappearTransition));
}

std::int32_t NumberOrZero(const ObjectHeader* object) { return object ? object->number : 0; }

// The type's 80 bytes as the release target lays them out.
void SaveTypeBytes(PositionWriter& out, ObjectHeader& object, std::int32_t type) {
  // Each branch must write kTypeBytes in all, because the loader picks words by fixed offsets. The
  // launched branch, for example, writes two words and 72 zeros. When a field is added, the
  // padding has to shrink by the same amount.
  const std::uint8_t* area = MovementOf(&object)->typeArea;
  if (type == kLaunchedMovement) {
    const LaunchedState& state = *MovementStateOf<LaunchedState>(&object);
    out.I32(state.waiting);
    out.I32(state.waiting ? NumberOrZero(state.shooter) : 0);
    out.Zeros(kTypeBytes - 8);  // the engine's body is made again
  } else if (type == kPathMovement) {
    const PathState& state = *MovementStateOf<PathState>(&object);
    // The copy stops at the first pointer, whose size differs between targets. From there on each
    // field is written by itself at the place it has in the 80 bytes, with backwards at 0x28 and
    // distance at 0x30.
    out.Bytes(area, offsetof(PathState, node));
    out.I32(state.node && state.path ? static_cast<std::int32_t>(state.node - state.path) : 0);
    out.I32(state.backwards);
    out.I32(0);
    out.U32(state.distance), out.I32(state.originX), out.I32(state.originY), out.I32(state.pauseLeft);
    // The target's name is a node's: its number + 1 stands for it.
    out.I32(PathTargetNode(&object) + 1);
    out.I32(state.nodeCount);
    out.Zeros(kTypeBytes - 0x48);
  } else if (type == kPlatformMovement) {
    const PlatformMovementState& state = *MovementStateOf<PlatformMovementState>(&object);
    out.Bytes(area, offsetof(PlatformMovementState, platform));
    // The number is raised by one because object 0 is a valid platform: platform 7 is stored as 8,
    // and 0 means none.
    out.I32(state.platform ? state.platform->number + 1 : 0);
    out.I32(state.platformX), out.I32(state.platformY), out.I32(state.jumpLock);
    out.Zeros(kTypeBytes - 0x44);
  } else if (type == kPluginMovement) {
    out.Zeros(kTypeBytes);
  } else {
    // The other types hold no pointers: the same bytes on every target.
    out.Bytes(area, kTypeBytes);
  }
}

void SaveMovement(PositionWriter& out, ObjectHeader& object) {
  ObjectMovement& part = *MovementOf(&object);
  const std::int32_t type = MotionOf(&object)->movementType;
  out.I32(part.acceleration), out.I32(part.deceleration);
  out.I32(part.stopped), out.I32(part.accelerationPerCycle), out.I32(part.decelerationPerCycle);
  out.U16(static_cast<std::uint16_t>(part.playAreaEvents)), out.U16(0);
  out.I32(part.reversing), out.I32(part.bounced);
  // A launched movement has no entry in the definition's list, so it is stored as -1 and known
  // again by its type.
  out.I32(type == kLaunchedMovement ? -1 : part.index);
  SaveTypeBytes(out, object, type);
  // The plugin writes to the file itself. What the writer still holds must be flushed first, or
  // the plugin's bytes would land ahead of it.
  if (type == kPluginMovement && out.Flush()) {
    MovementPluginCall(&object, kMovementSaveCommand, reinterpret_cast<Word>(out.File()));
  }
}

void SaveSprite(PositionWriter& out, ObjectHeader& object) {
  const ObjectSprite& part = *SpriteOf(&object);
  // inkParameter is either a plain number or the address of an effect object, and the ink bits
  // tell which. For an effect the number is written as 0 and the effect's contents follow the part
  // as a block of their own.
  const bool effect = (part.ink & kSpriteInkEffect) == static_cast<std::uint32_t>(kInkEffectObject);
  out.I32(part.flashInterval), out.I32(part.flashCountdown), out.I32(part.layer), out.I32(part.zOrder);
  out.U32(effect ? part.spriteFlags & ~kSpriteChanged : part.spriteFlags);
  out.U32(part.backgroundColour), out.U32(part.ink);
  out.U32(effect ? 0 : static_cast<std::uint32_t>(part.inkParameter));
  out.U16(part.visibility), out.U16(part.savedFlags);
  if (effect) SaveEffectBlock(out, reinterpret_cast<CEffectEx*>(part.inkParameter));
}

void SaveValues(PositionWriter& out, ObjectHeader& object) {
  const ObjectValues& part = *ValuesOf(&object);
  // Without a value array, or with a negative count, 0 is stored and the strings follow at once.
  const std::int32_t count = part.values ? std::max(part.valueCount, 0) : 0;
  out.U32(static_cast<std::uint32_t>(count));
  for (std::int32_t i = 0; i < count; ++i) out.Value(part.values[i]);
  for (const wchar_t* text : part.strings) out.String(text);
  out.U32(part.alterableFlags);
}

// The built-in kinds' 80 bytes past the parts; what the record does not
// hold is written as 0.
void SaveKindData(PositionWriter& out, ObjectHeader& object) {
  // No tag or length precedes this block. The loader chooses its branch from the kind of the
  // object it made, so the branches here and in LoadKindData must read and write the same things
  // in the same order.
  const std::int16_t kind = object.kind;
  if (kind == kKindSubApplication) {
    SaveSubApplicationKindData(out, object);
    return;
  }
  if (kind >= kFirstKindWithData && kind <= kLastKindWithData) {
    std::uint8_t bytes[kKindDataBytes] = {};
    const std::size_t end = PartsLayoutOf(object.flags).end;
    const std::size_t size = static_cast<std::size_t>(std::max(object.recordSize, 0));
    // Copies what the record really has past its parts, at most 80 bytes. With a record of 300
    // bytes and parts ending at 260, 40 bytes are copied and 40 stay 0; a record that ends with
    // its parts gives 80 zeros.
    if (size > end) std::memcpy(bytes, reinterpret_cast<const std::uint8_t*>(&object) + end, std::min(kKindDataBytes, size - end));
    // The block holds the address of the text, which means nothing in a file. It is blanked and
    // the text itself follows as a string.
    if (kind == kKindText) BlankSavedTextAddress(object, bytes, sizeof bytes);
    out.Bytes(bytes, sizeof bytes);
    if (kind == kKindText) out.String(TextOf(object).ownText);
    return;
  }
  if (kind == kKindRichText) {
    // Nothing without a document: the object made again at the load has
    // its definition's document or none alike.
    std::uint8_t state[kRichTextStateBytes];
    // SaveRichTextState fills the buffer and returns how many of its bytes are to be written.
    out.Bytes(state, SaveRichTextState(&object, state, sizeof state));
    return;
  }
  if (kind < kFirstExtensionKind) return;
  const ExtensionRunRoutines* routines = ExtensionRoutinesOfKind(*object.runHeader->application, kind);
  // The identifier lets the loader see that the same extension stands behind this kind number. The
  // byte after it says whether the extension's own data follows, because its length is not stored.
  out.U32(routines ? routines->infos.identifier : 0);
  const bool saves = routines && routines->saveRunObject;
  out.U8(saves ? 1 : 0);
  // The extension writes to the file directly, hence the flush before the call. If it reports
  // failure, the whole save is marked as failed.
  if (saves && out.Flush() && !routines->saveRunObject(&object, out.File())) out.Fail();
}

void SaveObject(PositionWriter& out, ObjectHeader& object) {
  // LoadOne reads this head in the same order, and the blocks after it follow the order in
  // LoadBlocks. Since parts are present only when their flag is set and carry no length, a change
  // on one side alone would shift everything behind it.
  out.U16(static_cast<std::uint16_t>(object.number));
  out.U16(static_cast<std::uint16_t>(object.frameInstance));
  out.U16(static_cast<std::uint16_t>(object.definitionHandle));
  out.U16(object.creationNumber);
  SavingSide side{out};
  TransferObjectPlace(side, object);
  out.U32(object.flags);
  out.U16(object.state), out.U16(0);
  out.I32(object.layer);
  out.U32(object.identifier);
  // A spare word that the loader reads and drops, like the upper half written after state.
  out.U32(0);
  SavePendingEvents(out, object);
  if (object.flags & kObjectHasMotion) SaveMotion(out, object);
  if (object.flags & kObjectHasMovement) SaveMovement(out, object);
  if (object.flags & kObjectHasAnimations) {
    TransferAnimation(side, *AnimationOf(&object));
  }
  if (object.flags & kObjectHasSprite) SaveSprite(out, object);
  if (object.flags & kObjectHasValues) SaveValues(out, object);
  SaveKindData(out, object);
}

// ---- loading ------------------------------------------------------------

class ObjectLoader {
 public:
  explicit ObjectLoader(PositionLoad& load) : load_(load), in_(load.in), header_(load.header) {}

  bool LoadAll();

 private:
  bool LoadOne();
  bool LoadBlocks(ObjectHeader& object, std::uint16_t creation);
  bool LoadPendingEvents(ObjectHeader& object);
  bool LoadMotion(ObjectHeader& object);
  bool LoadMovement(ObjectHeader& object);
  bool LoadTypeBytes(ObjectHeader& object, std::int32_t type);
  bool LoadAnimation(ObjectHeader& object);
  bool LoadSprite(ObjectHeader& object);
  bool LoadValues(ObjectHeader& object);
  bool LoadKindData(ObjectHeader& object);
  void LinkTargets();

  PositionLoad& load_;
  PositionReader& in_;
  RunHeader& header_;
  // Gathered over all objects, since a target may stand later in the file than the object that
  // needs it.
  std::vector<PendingLink> links_;
  // This field and the three below hold what LoadMotion read for the current object, until
  // LoadMovement and LoadBlocks use it. They are not reset between objects; each object with
  // motion overwrites them.
  std::int32_t movementType_ = kNoMovement;
  std::int32_t appearProgress_ = 0;
  std::int32_t disappearProgress_ = 0;
  std::uint16_t routineCodes_[2] = {};
};

bool ObjectLoader::LoadAll() {
  const std::uint32_t count = in_.U32();
  // The running frame limits the count: more objects than it has slots for cannot be right, and a
  // negative capacity counts as none.
  if (!in_.Good() || count > static_cast<std::uint32_t>(std::max(header_.objectCapacity, 0))) return false;
  // Creation numbers are the file's: the counter read with the run state
  // is kept past the objects made here.
  const std::uint16_t counter = header_.state->creationCounter;
  bool good = true;
  for (std::uint32_t i = 0; good && i < count; ++i) good = LoadOne();
  header_.state->creationCounter = counter;
  // Also runs after a failure. Objects loaded before the failing one stay in the frame, so their
  // links are still made.
  LinkTargets();
  return good;
}

bool ObjectLoader::LoadOne() {
  // The whole head is read into locals and a temporary header first, so nothing in the frame
  // changes until it has been checked.
  const std::uint16_t number = in_.U16();
  const auto frameInstance = static_cast<std::int16_t>(in_.U16());
  const auto handle = static_cast<std::int16_t>(in_.U16());
  const std::uint16_t creation = in_.U16();
  ObjectHeader place{};
  LoadingSide side{in_};
  TransferObjectPlace(side, place);
  const std::uint32_t flags = in_.U32();
  place.state = in_.U16();
  in_.U16();
  place.layer = in_.I32();
  const std::uint32_t identifier = in_.U32();
  in_.U32();
  // A creation number of 0 is refused, as is a slot outside the frame. A slot already taken is
  // refused too, which also catches the same object number occurring twice in the file.
  if (!in_.Good() || creation == 0 || number >= header_.objectCapacity || header_.objects[number].object) return false;
  if (place.layer < 0 || place.layer >= load_.frame.layerCount) return false;
  // The object is built from its definition in the wanted slot, so its memory, parts and sprite
  // come from the engine's usual path. The file then only fills in values.
  const std::int32_t made =
      CreateObjectInstance(header_, frameInstance, handle, place.x, place.y, 0, 0, place.layer, number);
  if (made < 0) return false;
  ObjectHeader& object = *header_.objects[made].object;
  // The definition decides the parts; a file that says otherwise is not
  // this definition's.
  if (made != number || (object.flags & kAllPartFlags) != (flags & kAllPartFlags) || object.identifier != identifier) {
    DestroyObject(header_, made, true);
    return false;
  }
  // Creation was given just the position and layer. The full place is set afterwards, so that the
  // file's fractions, size and display box replace what creation worked out.
  object.xFraction = place.xFraction, object.x = place.x, object.yFraction = place.yFraction, object.y = place.y;
  object.hotSpotX = place.hotSpotX, object.hotSpotY = place.hotSpotY;
  object.width = place.width, object.height = place.height;
  object.displayLeft = place.displayLeft, object.displayTop = place.displayTop;
  object.displayRight = place.displayRight, object.displayBottom = place.displayBottom;
  // Takes all bits from the file except the kept ones. If the file says kStateSpriteExists but the
  // new object has no sprite, the bit stays clear.
  object.state = static_cast<std::uint16_t>((place.state & ~kStateKeptOnLoad) | (object.state & kStateKeptOnLoad));
  if (!LoadBlocks(object, creation)) {
    DestroyObject(header_, made, true);
    return false;
  }
  return true;
}

// Reads the parts in the order SaveObject wrote them and returns at the first that fails; LoadOne
// then destroys the object. Transitions are resumed only after the last block, when all the parts
// they rely on hold their loaded values.
bool ObjectLoader::LoadBlocks(ObjectHeader& object, std::uint16_t creation) {
  object.creationNumber = creation;
  if (!LoadPendingEvents(object)) return false;
  if ((object.flags & kObjectHasMotion) && !LoadMotion(object)) return false;
  if ((object.flags & kObjectHasMovement) && !LoadMovement(object)) return false;
  if ((object.flags & kObjectHasAnimations) && !LoadAnimation(object)) return false;
  if ((object.flags & kObjectHasSprite) && !LoadSprite(object)) return false;
  if ((object.flags & kObjectHasValues) && !LoadValues(object)) return false;
  if (!LoadKindData(object)) return false;
  if (!(object.flags & kObjectHasMotion)) return true;
  ObjectMotion& motion = *MotionOf(&object);
  if (routineCodes_[1] == 1) motion.animationRoutine = AnimateAppearing;
  if (appearProgress_ > 0) {
    // Creation may already have started the appearance. If it has not, one is started here, as
    // long as the object has a sprite, and then moved on to the stored progress.
    if (!motion.appearTransition && (object.flags & kObjectHasSprite)) CreateTransitionSprite(&object, kAppearTransition);
    SetProgressOf(motion.appearTransition, appearProgress_);
  }
  // Either sign shows that the object was on its way out. The routine code covers the case where
  // no transition was running and the progress is therefore 0. Destruction is not started twice.
  if (disappearProgress_ > 0 || routineCodes_[0] == 1) {
    if (!(object.state & kStateDestroying)) StartObjectDestruction(&object);
    SetProgressOf(motion.disappearTransition, disappearProgress_);
  }
  // Loading the part only changed the flags in memory; the sprite itself has to be told whether it
  // is active.
  if (const ObjectSprite* part = SpriteOf(&object); part && motion.sprite && object.state & kStateSpriteExists) {
    SetSpriteActive(header_.framePlayWindow, motion.sprite, !(part->spriteFlags & kSpriteInactive));
  }
  motion.changed = 1;
  return true;
}

bool ObjectLoader::LoadPendingEvents(ObjectHeader& object) {
  const std::uint16_t bytes = in_.U16();
  // The count is in bytes and has to be whole words. Zero means that there was no list, and the
  // object keeps what it has.
  if (!in_.Good() || bytes % 4) return false;
  if (bytes == 0) return true;
  std::vector<std::uint32_t> list(bytes / 4);
  for (std::uint32_t& value : list) value = in_.U32();
  // Code that walks the list stops at the 0, as SavePendingEvents does, so a list without it at
  // the end would be read past its end.
  if (!in_.Good() || list.back() != 0) return false;
  // The list lives in the run state's scratch memory and not in the object. If there is no room,
  // the pending events are dropped and the object still loads.
  if (std::uint8_t* room = TakeScratch(*header_.state, bytes)) {
    std::memcpy(room, list.data(), bytes);
    object.currentHandled = reinterpret_cast<std::uint32_t*>(room);
  }
  return true;
}

bool ObjectLoader::LoadMotion(ObjectHeader& object) {
  // Starts as a copy of the object's own part and takes the file's words. The fields wanted are
  // then copied back one by one, so a failed read leaves the object's motion as it was.
  ObjectMotion stored = *MotionOf(&object);
  routineCodes_[0] = in_.U16();
  routineCodes_[1] = in_.U16();
  LoadingSide side{in_};
  TransferMotionWords(side, stored);
  appearProgress_ = in_.I32();
  disappearProgress_ = in_.I32();
  if (!in_.Good() || routineCodes_[0] > 1 || routineCodes_[1] > 2) return false;
  ObjectMotion& motion = *MotionOf(&object);
  // Kept for LoadMovement, which must set up the movement that the file names and not the one the
  // definition starts with.
  movementType_ = stored.movementType;
  // The movement's type is its own (the movement block sets it up again);
  // the player is the definition's.
  stored.movementType = motion.movementType;
  stored.player = std::clamp(stored.player, 0, 4);
  // Brings any number into the 32 directions: 35 becomes 3 and -1 becomes 31.
  stored.direction &= 31;
  stored.previousDirection &= 31;
  motion.player = stored.player;
  // Only the fields listed from here on are replaced. The sprite, the transitions and the routine
  // pointers stay those of the object just made.
  motion.animationRequest = stored.animationRequest, motion.image = stored.image;
  motion.scaleX = stored.scaleX, motion.scaleY = stored.scaleY, motion.angle = stored.angle;
  motion.direction = stored.direction, motion.speed = stored.speed;
  motion.minimumSpeed = stored.minimumSpeed, motion.maximumSpeed = stored.maximumSpeed;
  motion.previousX = stored.previousX, motion.previousY = stored.previousY, motion.previousImage = stored.previousImage;
  motion.previousAngle = stored.previousAngle, motion.previousDirection = stored.previousDirection;
  motion.previousLeft = stored.previousLeft, motion.previousTop = stored.previousTop;
  motion.previousRight = stored.previousRight;
  return true;
}

bool ObjectLoader::LoadMovement(ObjectHeader& object) {
  ObjectMovement stored{};
  stored.acceleration = in_.I32(), stored.deceleration = in_.I32();
  stored.stopped = in_.I32(), stored.accelerationPerCycle = in_.I32(), stored.decelerationPerCycle = in_.I32();
  stored.playAreaEvents = in_.U16();
  in_.U16();
  stored.reversing = in_.I32(), stored.bounced = in_.I32(), stored.index = in_.I32();
  if (!in_.Good()) return false;
  const auto* properties = reinterpret_cast<const std::uint8_t*>(object.properties);
  ObjectMovement& part = *MovementOf(&object);
  ObjectMotion& motion = *MotionOf(&object);
  // Set up again by type first: the launched movement, or the stored
  // entry of the definition's list.
  if (movementType_ == kLaunchedMovement) {
    if (motion.movementType != kLaunchedMovement) SetObjectMovement(-1, &object, properties, nullptr);
  } else if (stored.index != part.index || motion.movementType != movementType_) {
    // The index is checked against the definition's list before it is used to find an entry.
    if (stored.index < 0 || stored.index >= MovementCount(properties)) return false;
    SetObjectMovement(stored.index, &object, properties, nullptr);
  }
  // Catches an entry whose type is not the stored one. Otherwise the 80 type bytes would be taken
  // for the state of another movement.
  if (motion.movementType != movementType_) return false;
  // Copied after the set-up, so that the file's values have the last word over the starting values
  // of the movement.
  part.acceleration = stored.acceleration, part.deceleration = stored.deceleration;
  part.stopped = stored.stopped;
  part.accelerationPerCycle = stored.accelerationPerCycle, part.decelerationPerCycle = stored.decelerationPerCycle;
  part.playAreaEvents = stored.playAreaEvents;
  part.reversing = stored.reversing, part.bounced = stored.bounced;
  if (!LoadTypeBytes(object, movementType_)) return false;
  // Handover comes before the plugin gets the file, because the plugin goes on reading where the
  // reader's own data ends.
  if (movementType_ == kPluginMovement && in_.Handover()) {
    MovementPluginCall(&object, kMovementLoadCommand, reinterpret_cast<Word>(in_.File()));
  }
  return in_.Good();
}

bool ObjectLoader::LoadTypeBytes(ObjectHeader& object, std::int32_t type) {
  std::uint8_t bytes[kTypeBytes];
  ObjectMovement* part = MovementOf(&object);
  if (!part || !in_.Bytes(bytes, sizeof bytes)) return false;
  // Reads one 32-bit word at a byte offset in the stored block, whatever its alignment.
  auto word = [&](std::size_t at) { return Load<std::int32_t>(bytes + at); };
  if (type == kLaunchedMovement) {
    LaunchedState& state = *reinterpret_cast<LaunchedState*>(part->typeArea);
    state.waiting = word(0);
    // The shooter's number is stored without the added one: waiting already tells whether there is
    // a shooter to link.
    if (state.waiting) links_.push_back({object.number, type, word(4)});
  } else if (type == kPathMovement) {
    PathState& state = *reinterpret_cast<PathState*>(part->typeArea);
    // Taken from the path that the set-up gave this object, before the file's bytes are copied in,
    // so the node number is checked against the real path.
    const std::int32_t nodeCount = state.nodeCount;
    std::memcpy(&state, bytes, offsetof(PathState, node));
    // The place on the path follows from the node number, which must be
    // one of this path's.
    if (state.nodeIndex < 0 || state.nodeIndex > nodeCount || !state.path) return false;
    // The pointer is worked out again from the node number; the word stored at 0x24 is not read.
    state.node = NodeAt(state.path, state.nodeIndex);
    state.backwards = word(0x28);
    state.distance = static_cast<std::uint32_t>(word(0x30));
    state.originX = word(0x34), state.originY = word(0x38), state.pauseLeft = word(0x3C);
    // Stored as the node number plus one. A stored 4 selects node 3, and 0 passes -1 for no
    // target.
    const std::int32_t target = word(0x40);
    if (target < 0 || !SetPathTargetNode(&object, target - 1)) return false;
  } else if (type == kPlatformMovement) {
    PlatformMovementState& state = *reinterpret_cast<PlatformMovementState*>(part->typeArea);
    std::memcpy(&state, bytes, offsetof(PlatformMovementState, platform));
    // Stays null until LinkTargets finds the object. A stored 8 is queued as object 7; 0 queues
    // nothing, and the mover has no platform.
    state.platform = nullptr;
    if (word(0x34) > 0) links_.push_back({object.number, type, word(0x34) - 1});
    state.platformX = word(0x38), state.platformY = word(0x3C), state.jumpLock = word(0x40);
  } else if (type != kPluginMovement) {
    std::memcpy(part->typeArea, bytes, sizeof bytes);
  }
  return true;
}

bool ObjectLoader::LoadAnimation(ObjectHeader& object) {
  ObjectAnimation stored{};
  LoadingSide side{in_};
  TransferAnimation(side, stored);
  if (!in_.Good()) return false;
  // Offsets in the definition's block: one of its animations and one of
  // that animation's direction records, or none.
  const AnimationBlock block(reinterpret_cast<const std::uint8_t*>(object.properties));
  // The order of these two checks matters: the record check reads through the animation offset,
  // which must be known to be good by then. The part is replaced only when both pass.
  if (!IsAnimationOf(block, stored.animation)) return false;
  if (stored.directionRecord != 0 && !IsDirectionRecordOf(block, stored.animation, stored.directionRecord)) return false;
  *AnimationOf(&object) = stored;
  return true;
}

bool ObjectLoader::LoadSprite(ObjectHeader& object) {
  ObjectSprite stored{};
  stored.flashInterval = in_.I32(), stored.flashCountdown = in_.I32();
  stored.layer = in_.I32(), stored.zOrder = in_.I32();
  stored.spriteFlags = in_.U32(), stored.backgroundColour = in_.U32(), stored.ink = in_.U32();
  const std::uint32_t parameter = in_.U32();
  stored.visibility = in_.U16(), stored.savedFlags = in_.U16();
  // LoadOne has checked the object's layer against the frame, so the sprite's layer only needs to
  // equal it.
  if (!in_.Good() || stored.layer != object.layer) return false;
  ObjectSprite& part = *SpriteOf(&object);
  const bool effect = (stored.ink & kSpriteInkEffect) == static_cast<std::uint32_t>(kInkEffectObject);
  // The effect object that creation gave this object, or null if its ink is not an effect.
  CEffectEx* object13 = (part.ink & kSpriteInkEffect) == static_cast<std::uint32_t>(kInkEffectObject) ? reinterpret_cast<CEffectEx*>(part.inkParameter) : nullptr;
  if (effect && !LoadEffectBlock(load_, object13)) return false;
  // The effect object stays the one the object owns.
  stored.inkParameter = effect || object13 ? reinterpret_cast<std::uintptr_t>(object13) : parameter;
  // The file has a plain ink but the object owns an effect. The object's ink is kept so that it
  // still agrees with the pointer in inkParameter.
  if (!effect && object13) stored.ink = part.ink;
  part = stored;
  // The sprite keeps its ink apart from the part, so it has to be given the loaded one.
  if (MotionOf(&object)->sprite && (object.state & kStateSpriteExists)) {
    SetSpriteInk(header_.framePlayWindow, MotionOf(&object)->sprite, part.ink, static_cast<Word>(part.inkParameter));
  }
  return true;
}

bool ObjectLoader::LoadValues(ObjectHeader& object) {
  ObjectValues& part = *ValuesOf(&object);
  std::int32_t count = kStoredValuesOfOldFiles;
  if (load_.version >= kPositionVersionOfValueCounts) {
    const std::uint32_t stored = in_.U32();
    // A newer file must not hold more values than the object has room for.
    if (!in_.Good() || stored > static_cast<std::uint32_t>(std::max(part.valueCount, 0))) return false;
    count = static_cast<std::int32_t>(stored);
  }
  for (std::int32_t i = 0; i < count; ++i) {
    const RunValue value = in_.Value();
    if (!in_.Good()) return false;
    // Every stored value is read, to keep the place in the file, but only those that fit are kept.
    // An old file's 26 values for an object with 10 fill the 10, and the other 16 are dropped.
    if (part.values && i < part.valueCount) part.values[i] = value;
  }
  // Values that the file does not hold are reset, so nothing from the definition remains. With 3
  // stored and 5 present, values 3 and 4 are cleared.
  for (std::int32_t i = count; part.values && i < part.valueCount; ++i) part.values[i] = RunValue{};
  for (std::size_t i = 0; i < kAlterableStrings; ++i) {
    const std::wstring text = in_.String();
    if (!in_.Good()) return false;
    // An empty string is set as null, so an absent text and an empty one come back the same.
    SetAlterableString(&object, static_cast<std::int32_t>(i), text.empty() ? nullptr : text.c_str());
  }
  part.alterableFlags = in_.U32();
  return in_.Good();
}

bool ObjectLoader::LoadKindData(ObjectHeader& object) {
  const std::int16_t kind = object.kind;
  if (kind == kKindSubApplication) return LoadSubApplicationKindData(load_, object);
  if (kind >= kFirstKindWithData && kind <= kLastKindWithData) {
    // A question keeps nothing here.
    std::uint8_t bytes[kKindDataBytes];
    if (!in_.Bytes(bytes, sizeof bytes)) return false;
    const std::wstring text = kind == kKindText ? in_.String() : std::wstring();
    // Both the bytes and the text must have been read in full before any state is restored from
    // them.
    if (!in_.Good()) return false;
    if (kind == kKindText) RestoreTextState(object, bytes, sizeof bytes, text);
    if (kind >= kKindScore && kind <= kKindCounter) RestoreCounterState(object, bytes, sizeof bytes);
    return true;
  }
  if (kind == kKindRichText) {
    // Without a document SaveKindData wrote nothing here, so nothing may be read; the next bytes
    // belong to the next object.
    if (!RichTextFieldsOf(&object)->document) return true;
    std::uint8_t state[kRichTextStateBytes];
    return in_.Bytes(state, sizeof state) && LoadRichTextState(&object, state, sizeof state);
  }
  if (kind < kFirstExtensionKind) return true;
  const ExtensionRunRoutines* routines = ExtensionRoutinesOfKind(*header_.application, kind);
  const std::uint32_t identifier = in_.U32();
  const std::uint8_t saved = in_.U8();
  // The kind number alone is not enough: the extension must be present and have the identifier it
  // had when the file was saved.
  if (!in_.Good() || !routines || identifier != routines->infos.identifier || saved > 1) return false;
  if (!saved) return true;
  // Without a load routine the data cannot be skipped, because the file does not give its length,
  // so the load fails.
  if (!routines->loadRunObject || !in_.Handover()) return false;
  return routines->loadRunObject(&object, in_.File()) != 0;
}

void ObjectLoader::LinkTargets() {
  for (const PendingLink& link : links_) {
    ObjectHeader* object = ObjectInSlot(header_, link.object);
    ObjectHeader* target = ObjectInSlot(header_, link.target);
    // A link is dropped if either slot is empty, for instance after a failed load, if an object
    // names itself, or if the target is no longer alive. A platform mover then keeps its null
    // platform.
    if (!object || !target || target == object || !IsAlive(*target)) continue;
    if (link.type == kLaunchedMovement) MovementStateOf<LaunchedState>(object)->shooter = target;
    if (link.type == kPlatformMovement) MovementStateOf<PlatformMovementState>(object)->platform = target;
  }
}

}  // namespace

void SaveObjects(PositionWriter& out, RunHeader& header) {
  // The loader needs the count before the objects, so the live ones are walked twice. Both walks
  // must meet the same objects, and nothing called while saving may create or destroy one.
  std::uint32_t count = 0;
  ForEachLiveObject(header, [&](ObjectHeader&) { ++count; });
  out.U32(count);
  ForEachLiveObject(header, [&](ObjectHeader& object) { SaveObject(out, object); });
}

bool LoadObjects(PositionLoad& load) { return ObjectLoader(load).LoadAll(); }

}  // namespace qvx::player
