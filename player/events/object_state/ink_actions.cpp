/*
 * Changes how an object's sprite is blended by rewriting the ink word and the ink parameter of its
 * sprite part, then handing both to the library sprite. The parameter may be a semi-transparency,
 * a coefficient or a pointer to an effect object, so the ink's effect bits must be read before the
 * parameter is used. An action that makes a change ends in RefreshSpriteInk. Setting an effect by
 * name converts the current blend to the new form, while setting an ink by code discards it.
 */
#include "events/object_state/ink_actions.h"

#include <algorithm>

#include "events/common/common_actions.h"
#include "events/common/common_records.h"
#include "events/expressions/value_conversions.h"
#include "objects/display/effects.h"
#include "objects/object_display_support.h"
#include "qvx/effect.h"
#include "qvx/object_parts.h"
#include "qvx/sprites.h"
#include "objects/images/image_replacement.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

// The half of the ink word that an ink code replaces. It includes the coefficient bit, so
// SetLowHalf also clears that bit unless the new value carries it; the flags in the upper half
// survive.
constexpr std::uint32_t kLowHalf = 0xFFFF;
constexpr std::uint32_t kColourBits = 0x00FFFFFF;
constexpr std::uint32_t kAlphaBits = 0xFF000000;
// Opaque white, alpha 255 with full colour: the coefficient that leaves the picture unchanged,
// used to mean that there is no blend to carry over.
constexpr std::uint32_t kNoCoefficient = 0xFFFFFFFF;
constexpr std::int32_t kInvisible = 128;

std::uint32_t EffectOfInk(const ObjectSprite& sprite) { return sprite.ink & kInkEffectBits; }

// The parameter is a pointer only while the ink names the effect object; under any other ink its
// bits are a number and must not be followed, hence the null.
CEffectEx* EffectObjectOf(const ObjectSprite& sprite) {
  return EffectOfInk(sprite) == static_cast<std::uint32_t>(kInkEffectObject)
             ? reinterpret_cast<CEffectEx*>(sprite.inkParameter)
             : nullptr;
}

// Each object holds an effect object of its own, so replacing the effect
// deletes it.
void DropEffectObject(ObjectSprite& sprite) {
  // Must run while the ink still names the effect object, since EffectObjectOf looks at the ink to
  // find it. Clearing the parameter and the ownership bit leaves no trace of the deleted object.
  DeleteEffect(EffectObjectOf(sprite));
  sprite.inkParameter = 0;
  sprite.visibility &= static_cast<std::uint16_t>(~kVisibleOwnsEffect);
}

void SetLowHalf(ObjectSprite& sprite, std::uint32_t low) { sprite.ink = (sprite.ink & ~kLowHalf) | (low & kLowHalf); }

// Cuts the pointer-sized field to 32 bits, so it suits semi-transparencies and coefficients but
// not the effect object's address.
std::uint32_t Parameter(const ObjectSprite& sprite) { return static_cast<std::uint32_t>(sprite.inkParameter); }
void SetParameter(ObjectSprite& sprite, std::uint32_t value) { sprite.inkParameter = value; }

std::int32_t SemiTransparencyOf(const ObjectSprite& sprite) {
  return std::clamp(static_cast<std::int32_t>(Parameter(sprite)), 0, kInvisible);
}

// Swaps the red and blue bytes: an event colour 0x00BBGGRR to the
// coefficient's 0x00RRGGBB.

// An ink without a coefficient takes an opaque white one first.
void EnsureCoefficient(ObjectSprite& sprite, std::uint32_t blank) {
  // An existing coefficient is kept, so an alpha set earlier survives a change of colour and the
  // reverse.
  if (sprite.ink & kInkCoefficientBit) return;
  sprite.ink |= kInkCoefficientBit;
  SetParameter(sprite, blank);
}

// The action's object with a sprite part, or null.
ObjectSprite* InkOf(ObjectHeader* object) { return object ? SpriteOf(object) : nullptr; }

// The effect object that 64 and 67 act on, with the index of the named
// parameter; null when there is none or the name is not the effect's.
CEffectEx* NamedParameter(RunHeader& header, std::byte* record, ObjectSprite& sprite, std::int32_t& index) {
  CEffectEx* effect = EffectObjectOf(sprite);
  if (!effect) return nullptr;
  index = EffectParameterIndex(*effect, ParameterText(header, ActionParameter(record, 0)));
  return index < 0 ? nullptr : effect;
}

}  // namespace

// Call this after the ink or its parameter has changed. The redisplay flag is set for any object
// with a motion part, even if there is no library sprite to update.
void RefreshSpriteInk(ObjectHeader& object) {
  if (!(object.flags & kObjectHasMotion)) return;
  ObjectMotion& motion = *MotionOf(&object);
  motion.changed = 1;
  const ObjectSprite* sprite = SpriteOf(&object);
  if (sprite && motion.sprite && object.runHeader) {
    // The parameter goes over as a Word rather than 32 bits because it may be the address of an
    // effect object.
    SetSpriteInk(WindowOf(object), motion.sprite, sprite->ink, static_cast<Word>(sprite->inkParameter));
  }
}

void ActionSetInkEffect(RunHeader& header, std::byte* record) {
  ObjectHeader* object = BeginObjectAction(header, record);
  ObjectSprite* sprite = InkOf(object);
  if (!sprite) return;
  // The parameter holds two 16-bit values, the ink code and its argument. It is checked before
  // anything is dropped, so a short one leaves the old ink whole.
  const std::byte* data = ParameterData(ActionParameter(record, 0), 2 * sizeof(std::int16_t));
  if (!data) return;
  const auto code = Load<std::int16_t>(data);
  const auto parameter = Load<std::int16_t>(data + sizeof(std::int16_t));
  if (EffectOfInk(*sprite) == static_cast<std::uint32_t>(kInkEffectObject)) DropEffectObject(*sprite);
  // The code replaces the low half only: a negative one must not reach
  // the library's flags above it.
  SetLowHalf(*sprite, static_cast<std::uint16_t>(code));
  // Only the blend ink takes the argument; for any other code the parameter is zeroed so that an
  // old coefficient or semi-transparency is not misread.
  SetParameter(*sprite, code == kInkBlend ? static_cast<std::uint32_t>(std::int32_t{parameter}) : 0);
  RefreshSpriteInk(*object);
}

void SetSemiTransparency(ObjectHeader& object, std::int32_t value) {
  ObjectSprite* sprite = InkOf(&object);
  if (!sprite) return;
  const std::int32_t e = std::clamp(value, 0, kInvisible);
  // A value of 50 gives alpha 255 - 100 = 155, so 0x9B000000 once shifted to the top byte.
  const std::uint32_t alpha = AlphaOfSemiTransparency(e) << 24;
  const bool driver = DisplayDriverDraws();
  const std::uint32_t effect = EffectOfInk(*sprite);
  if (effect == static_cast<std::uint32_t>(kInkBlend)) {
    if (driver) {
      // With a drawing display driver, a blend becomes effect 0 with a coefficient: white plus the
      // new alpha. For a value of 50 the parameter is 0x9BFFFFFF.
      SetLowHalf(*sprite, kInkCoefficientBit);
      SetParameter(*sprite, alpha | kColourBits);
    } else {
      SetParameter(*sprite, static_cast<std::uint32_t>(e));
    }
  } else if (effect == static_cast<std::uint32_t>(kInkEffectObject)) {
    if (CEffectEx* effectObject = EffectObjectOf(*sprite)) {
      // An effect object keeps its own coefficient, so the alpha is changed there and the colour
      // stays.
      effectObject->SetRGBACoefficient((effectObject->GetRGBACoefficient() & kColourBits) | alpha);
    }
  } else if (driver) {
    EnsureCoefficient(*sprite, kColourBits);
    SetParameter(*sprite, (Parameter(*sprite) & kColourBits) | alpha);
  } else {
    // Without the driver a plain ink turns into the blend ink, which also clears its coefficient
    // bit, because the parameter now holds 0 to 128.
    SetLowHalf(*sprite, static_cast<std::uint32_t>(kInkBlend));
    SetParameter(*sprite, static_cast<std::uint32_t>(e));
  }
  RefreshSpriteInk(object);
}

void ActionSetSemiTransparency(RunHeader& header, std::byte* record) {
  ObjectHeader* object = BeginObjectAction(header, record);
  if (object) SetSemiTransparency(*object, ParameterInteger(header, ActionParameter(record, 0)));
}

void ActionSetEffect(RunHeader& header, std::byte* record) {
  ObjectHeader* object = BeginObjectAction(header, record);
  ObjectSprite* sprite = InkOf(object);
  if (!sprite || !header.application) return;
  std::int32_t code = 0;
  CEffectEx* made = nullptr;
  if (!ResolveInkEffectName(*header.application, ParameterText(header, ActionParameter(record, 0)), code, made)) {
    return;
  }
  // An effect of the bank that could not be made leaves the ink as it was.
  if (code == kInkEffectObject && !made) return;
  // The blend the object shows now, as a coefficient.
  std::uint32_t coefficient = kNoCoefficient;
  // The old blend has to be read here, before the effect object is deleted and the low half of the
  // ink is replaced.
  const std::uint32_t effect = EffectOfInk(*sprite);
  if (effect == static_cast<std::uint32_t>(kInkBlend)) {
    coefficient = AlphaOfSemiTransparency(SemiTransparencyOf(*sprite)) << 24 | kColourBits;
  } else if (effect == static_cast<std::uint32_t>(kInkEffectObject)) {
    if (CEffectEx* old = EffectObjectOf(*sprite)) coefficient = old->GetRGBACoefficient();
    DropEffectObject(*sprite);
  } else if (sprite->ink & kInkCoefficientBit) {
    coefficient = Parameter(*sprite);
  }
  SetLowHalf(*sprite, static_cast<std::uint32_t>(code));
  if (code == kInkBlend) {
    // Turns alpha back into a semi-transparency: alpha 155 halves to 77, and 77 XOR 127 is 50.
    // With alpha 0 the coefficient is at most kColourBits, and the formula would give 127, so 128
    // is chosen instead.
    SetParameter(*sprite, coefficient > kColourBits ? (coefficient >> 25) ^ 0x7F : kInvisible);
  } else if (code == kInkEffectObject) {
    // The new effect inherits the old blend, and the sprite part takes ownership of it; the bit
    // set below records that.
    made->SetRGBACoefficient(coefficient);
    sprite->inkParameter = reinterpret_cast<std::uintptr_t>(made);
    sprite->visibility |= kVisibleOwnsEffect;
  } else if (coefficient == kNoCoefficient) {
    // Opaque white needs no coefficient, and SetLowHalf has already replaced the bit that would
    // announce one.
    SetParameter(*sprite, 0);
  } else {
    sprite->ink |= kInkCoefficientBit;
    SetParameter(*sprite, coefficient);
  }
  RefreshSpriteInk(*object);
}

void ActionSetEffectParameter(RunHeader& header, std::byte* record) {
  ObjectHeader* object = BeginObjectAction(header, record);
  ObjectSprite* sprite = InkOf(object);
  if (!sprite) return;
  std::int32_t index = -1;
  CEffectEx* effect = NamedParameter(header, record, *sprite, index);
  if (!effect) return;
  SetEffectParameterValue(*effect, index, ParameterNumber(header, ActionParameter(record, 1)));
  RefreshSpriteInk(*object);
}

namespace {

// Writes `bits` into one part of the ink's coefficient (alpha or colour),
// keeping the other part; a blend takes `blendOther` for the other part.
void SetCoefficientPart(ObjectSprite& sprite, std::uint32_t keep, std::uint32_t bits, std::uint32_t blendOther) {
  const std::uint32_t effect = EffectOfInk(sprite);
  if (effect == static_cast<std::uint32_t>(kInkBlend)) {
    // The blend ink has no room for a colour, so it is changed to effect 0 with a coefficient
    // built from the new part and blendOther.
    SetLowHalf(sprite, kInkCoefficientBit);
    SetParameter(sprite, blendOther | bits);
  } else if (effect == static_cast<std::uint32_t>(kInkEffectObject)) {
    if (CEffectEx* effectObject = EffectObjectOf(sprite)) {
      effectObject->SetRGBACoefficient((effectObject->GetRGBACoefficient() & keep) | bits);
    }
  } else {
    // For an ink without a coefficient, the part to keep starts with all bits set: white when
    // alpha is written, opaque when colour is written.
    EnsureCoefficient(sprite, keep);
    SetParameter(sprite, (Parameter(sprite) & keep) | bits);
  }
}

}  // namespace

void ActionSetAlphaCoefficient(RunHeader& header, std::byte* record) {
  ObjectHeader* object = BeginObjectAction(header, record);
  ObjectSprite* sprite = InkOf(object);
  if (!sprite) return;
  const std::int32_t v = std::clamp(ParameterInteger(header, ActionParameter(record, 0)), 0, 255);
  // The event value runs the other way from alpha: 0 is opaque and 255 invisible. A value of 55
  // gives alpha 200, or 0xC8000000.
  const std::uint32_t alpha = static_cast<std::uint32_t>(255 - v) << 24;
  SetCoefficientPart(*sprite, kColourBits, alpha, kColourBits);
  RefreshSpriteInk(*object);
}

void ActionSetColourCoefficient(RunHeader& header, std::byte* record) {
  ObjectHeader* object = BeginObjectAction(header, record);
  ObjectSprite* sprite = InkOf(object);
  if (!sprite) return;
  // Red and blue change places: an event colour of 0x000000FF, pure red, becomes 0x00FF0000.
  const std::uint32_t colour =
      CoefficientColourOf(static_cast<std::uint32_t>(ParameterInteger(header, ActionParameter(record, 0)))) &
      kColourBits;
  // Used only if the ink is the blend, so that its present semi-transparency lives on as alpha
  // beside the new colour.
  const std::uint32_t blendAlpha = AlphaOfSemiTransparency(SemiTransparencyOf(*sprite)) << 24;
  SetCoefficientPart(*sprite, kAlphaBits, colour, blendAlpha);
  RefreshSpriteInk(*object);
}

void ActionSetEffectImage(RunHeader& header, std::byte* record) {
  ObjectHeader* object = BeginObjectAction(header, record);
  ObjectSprite* sprite = InkOf(object);
  if (!sprite) return;
  std::int32_t index = -1;
  CEffectEx* effect = NamedParameter(header, record, *sprite, index);
  if (!effect) return;
  // A file that gives no image leaves the effect's parameter unchanged, so no refresh is needed.
  if (!SetEffectParameterImage(*effect, index, ParameterText(header, ActionParameter(record, 1)), header.mediaApp)) {
    return;
  }
  RefreshSpriteInk(*object);
}

void SetEffectParameterValue(CEffectEx& effect, std::int32_t index, const RunValue& value) {
  if (value.type == kRunValueInteger) {
    effect.SetParamInt(index, value.integer);
  } else {
    effect.SetParamFloat(index, static_cast<float>(ValueAsDouble(value)));
  }
}

bool SetEffectParameterImage(CEffectEx& effect, std::int32_t index, const wchar_t* file, MediaApp* application) {
  std::uint16_t image = 0;
  ImageFileParameters points{};
  points.size = kImageFileParametersSize;
  // Loading comes first, so that a failure returns before the effect is touched.
  if (!ReplaceImageFromFile(&image, file, &points)) return false;
  // The effect keeps the application object as a 32-bit value.
  effect.SetParamInt(kEffectExtraValue, static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(application)));
  effect.SetParamTexture(index, image);
  return true;
}

}  // namespace qvx::player
