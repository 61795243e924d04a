// The sprite part as creation fills it: how the library is to treat the
// object's sprite, decided once from the object, its definition and how it
// is created.
#include "objects/display/effects.h"
#include "objects/display_flags.h"
#include "objects/object_display_support.h"
#include "objects/object_instances.h"
#include "objects/object_sprites.h"
#include "qvx/object_definition.h"
#include "qvx/object_parts.h"
#include "runner/banks/bank_usage.h"

namespace qvx::player {

namespace {

// Bits of the property block's second flag word that shape the sprite.
constexpr std::uint16_t kPropertiesNoSave = 0x01;
constexpr std::uint16_t kPropertiesFillErase = 0x02;
constexpr std::uint16_t kPropertiesRectCollision = 0x04;

constexpr std::int32_t kStaticMovement = 0;

}  // namespace

std::int32_t InitObjectSprite(ObjectHeader* object, const ObjectCreateParams& params) {
  ObjectSprite* part = SpriteOf(object);
  if (!part) return 1;
  const ObjectMotion* motion = MotionOf(object);
  const std::uint16_t definitionFlags = SecondPropertyFlags(*object);

  std::uint32_t flags = 0;
  if (object->infoFlags & kInfoSpriteTests) flags |= kSpriteCollidable;
  if (!(object->flags & kObjectSavesBackground) || (definitionFlags & kPropertiesNoSave)) {
    object->flags &= ~kObjectSavesBackground;
    flags |= kSpriteNoSave;
    if (definitionFlags & kPropertiesFillErase) flags |= kSpriteFillErase;
  }
  if (object->flags & kObjectOwnBackground) flags |= kSpriteOwnerSaves;
  if (definitionFlags & kPropertiesRectCollision) flags |= kSpriteRectCollision;

  std::uint16_t visibility = 0;
  if (params.creationFlags & kCreateHidden) {
    flags |= kSpriteInactive;
    visibility = kVisibleHidden;
    if (object->kind == kKindText) object->state |= kStateCreatedHidden;
  } else {
    visibility = kVisibleFlashPhase;
  }
  if (motion->movementType == kStaticMovement) {
    flags |= kSpriteRetained;
    visibility |= kVisibleStatic;
  }

  part->flashInterval = 0;
  part->flashCountdown = 0;
  part->layer = params.layer;
  part->zOrder = params.zOrder;
  part->spriteFlags = flags;
  part->savedFlags = static_cast<std::uint16_t>(flags);
  part->visibility = visibility;
  // The definition keeps its ink parameter in the word after the ink. An
  // effect of the application's effect bank (13) is drawn through an
  // effect object of the object's own, built from the definition's effect
  // record (none when the definition has no record).
  const ObjectDefinition* definition = params.definition;
  part->ink = definition ? definition->stored.inkEffect : 0;
  part->inkParameter = definition ? definition->stored.unread12 : 0;
  if (definition && IsBankInkEffect(part->ink)) {
    const std::optional<StoredEffectRecord> record = DefinitionEffectRecord(*definition);
    const ApplicationRecord* application = object->runHeader->application;
    part->inkParameter = record && application ? reinterpret_cast<std::uintptr_t>(CreateEffectWithParameters(
                                                     *application, *record, definition->stored.unread12))
                                               : 0;
  }
  part->backgroundColour = 0;
  return 1;
}

}  // namespace qvx::player
