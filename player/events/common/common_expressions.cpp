/*
 * Computes the values that event expressions read from an object, such as its position, speed, ink
 * coefficients, alterable values and pixels, and stores each as the current value of the
 * evaluator. Many go through PutInteger, which looks up the object of the current token and puts 0
 * when there is none. Expressions with arguments take the object first, because reading an
 * argument moves the shared token pointer on. They read their arguments even without an object, so
 * that the pointer ends in the same place either way.
 */
#include "events/common/common_expressions.h"

#include <bit>
#include <cmath>

#include "events/common/directions.h"
#include "events/common/instance_walks.h"
#include "events/expressions/expression_evaluator.h"
#include "events/expressions/value_conversions.h"
#include "events/object_info.h"
#include "events/selection/action_iterators.h"
#include "events/selection/object_lists.h"
#include "objects/display/effects.h"
#include "objects/movements/movement_framework.h"
#include "objects/movements/movement_types.h"
#include "objects/movements/plugin_movement.h"
#include "objects/movements/types/physics_bodies.h"
#include "qvx/application_record.h"
#include "qvx/effect.h"
#include "qvx/image_surfaces.h"
#include "qvx/images.h"
#include "qvx/movement_plugins.h"
#include "qvx/movement_states.h"
#include "qvx/object_definition.h"
#include "qvx/object_parts.h"
#include "qvx/surface_handle.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

constexpr std::size_t kTokenConstantIndex = 10;  // after the object token's fields
constexpr std::uint32_t kInkEffectMask = 0x0FFF;
constexpr std::uint32_t kInkCoefficient = 0x1000;
// Stands for a top byte of 0 in SemiTransparencyOfInk, and is the one blend amount
// AlphaCoefficientOfInk treats apart.
constexpr std::int32_t kHalfTransparent = 128;

void Put(RunHeader& header, RunValue value) { CurrentValue(EventsOf(header)) = value; }

// The next argument: the token pointer moves past the token before it
// (the object's token, or a separator) and its sub-expression is read.
RunValue NextArgument(RunHeader& header) {
  StepOverToken(EventsOf(header));
  return EvaluateExpression(header);
}
// Expressions with two arguments call this in separate statements. C++ leaves the order of
// evaluation within one call's argument list open, and each read moves the token pointer.
std::int32_t NextIntegerArgument(RunHeader& header) { return ValueAsInteger(NextArgument(header)); }

// An expression of one integer field, 0 without an object.
template <typename Read>
void PutInteger(RunHeader& header, Read&& read) {
  ObjectHeader* object = CurrentTokenObject(header);
  Put(header, IntegerValue(object ? read(*object) : 0));
}

// The object's movement plug-in instance while its movement is type 14.
CMovementInstance* PluginOf(ObjectHeader& object) {
  const ObjectMotion* motion = MotionIfAny(&object);
  return motion && MovementOf(&object) && motion->movementType == kPluginMovement ? PluginInstanceOf(&object) : nullptr;
}
// PluginOf returns null both for another movement type and for a plug-in movement without an
// instance. This test tells the two apart.
bool IsPluginMoved(ObjectHeader& object) {
  const ObjectMotion* motion = MotionIfAny(&object);
  return motion && MovementOf(&object) && motion->movementType == kPluginMovement;
}

// A movement word: the plug-in's answer for type 14 (0 without an
// instance), else the stored field.
template <typename Ask, typename Stored>
std::int32_t MovementWord(ObjectHeader& object, Ask&& ask, Stored&& stored) {
  // A plug-in movement without an instance gives 0 and does not fall back on the stored field.
  if (IsPluginMoved(object)) {
    CMovementInstance* instance = PluginOf(object);
    return instance ? static_cast<std::int32_t>(ask(*instance)) : 0;
  }
  const ObjectMovement* movement = MovementOf(&object);
  return movement ? stored(*movement) : 0;
}

// The coefficient of the ink's effect object, or -1 without one.
std::int64_t EffectCoefficient(std::uintptr_t parameter) {
  // For an effect ink the ink parameter is the address of the effect object. For other inks it is
  // a plain number, so callers check the ink first.
  auto* effect = reinterpret_cast<CEffectEx*>(parameter);
  return effect ? std::int64_t{effect->GetRGBACoefficient()} : -1;
}

// The action point of the current image less its hot spot, turned and
// scaled as the object is shown; nothing without an image.
bool ActionPointOffset(ObjectHeader& object, std::int32_t& dx, std::int32_t& dy) {
  ObjectMotion* motion = MotionIfAny(&object);
  // On failure dx and dy are left unwritten, and the action point expressions then answer with the
  // object's plain position.
  if (!motion || !AnimationOf(&object) || motion->image < 0 || !object.runHeader) return false;
  ImageInfo info{};
  // The angle and scales go into the query, so the two points come back already transformed and
  // only need subtracting.
  if (!object.runHeader->mediaApp || !GetTransformedImageInfo(object.runHeader->mediaApp, motion->image, motion->angle,
                                                               motion->scaleX, motion->scaleY, &info)) {
    return false;
  }
  dx = info.actionPointX - info.hotSpotX;
  dy = info.actionPointY - info.hotSpotY;
  return true;
}

// A value record copied, or integer 0 outside the values.
RunValue ValueAt(ObjectHeader* object, std::int64_t index) {
  const ObjectValues* values = object ? ValuesOf(object) : nullptr;
  // Both bounds are checked here, so the -1 that TokenConstantIndex gives for a short token ends
  // up as integer 0.
  if (!values || !values->values || index < 0 || index >= values->valueCount) return IntegerValue(0);
  return values->values[index];
}
const wchar_t* StringAt(ObjectHeader* object, std::int64_t index) {
  const ObjectValues* values = object ? ValuesOf(object) : nullptr;
  // An index outside 0 to 9 and a string not set both give the empty text, so callers get a usable
  // pointer in each case.
  if (!values || index < 0 || index > 9 || !values->strings[index]) return kEmptyText;
  return values->strings[index];
}
// The 16-bit index the token keeps after its object fields, or -1.
std::int32_t TokenConstantIndex(RunHeader& header) {
  // The offset constant counts from the start of the token but the data begins after its header,
  // so the header size is taken off. The added 2 covers the index itself.
  const std::byte* data = CurrentTokenData(EventsOf(header), kTokenConstantIndex - kTokenHeaderSize + 2);
  return data ? Load<std::int16_t>(data + kTokenConstantIndex - kTokenHeaderSize) : -1;
}

void PhysicsQuery(RunHeader& header, Word code, bool real) {
  ObjectHeader* object = CurrentTokenObject(header);
  Word answer = 0;
  // The command is sent only to a physics movement that has an instance. In all other cases the
  // answer stays 0, which reads as 0 or 0.0.
  if (object && IsPhysicsMovement(object)) {
    if (CMovementInstance* instance = PluginInstanceOf(object)) answer = instance->Command(object, code, 0);
  }
  if (real) {
    // A real answer comes back as the bit pattern of a float in the low 32 bits, so it is
    // reinterpreted and not converted: 0x3F800000 becomes 1.0, not 1065353216.
    Put(header, DoubleValue(std::bit_cast<float>(static_cast<std::uint32_t>(answer))));
  } else {
    Put(header, IntegerValue(static_cast<std::int32_t>(answer)));
  }
}

}  // namespace

std::int32_t AngleToPoint(std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY) {
  // Truncated first, then brought into a turn.
  auto degrees = static_cast<std::int32_t>(DegreesToward(fromX, fromY, toX, toY));
  if (degrees < 0) degrees += 360;
  return degrees;
}

std::int32_t SemiTransparencyOfInk(std::uint32_t ink, std::uintptr_t parameter) {
  const std::uint32_t effect = ink & kInkEffectMask;
  // A blend ink keeps the amount itself in its parameter, so it is returned as it is.
  if (effect == static_cast<std::uint32_t>(kInkBlend)) return static_cast<std::int32_t>(parameter);
  if (effect == static_cast<std::uint32_t>(kInkEffectObject)) {
    if (!parameter) return 0;
    const std::int64_t coefficient = EffectCoefficient(parameter);
    // A coefficient below 0x1000000 has a top byte of 0, which the formula below would turn into
    // 127 instead of 128.
    if (coefficient < 0x1000000) return kHalfTransparent;
    // The shift keeps the top byte halved, and the exclusive or turns it round: 0x40FFFFFF gives
    // 32 and then 95. A top byte of 255 gives 0.
    return static_cast<std::int32_t>((coefficient >> 25) ^ 0x7F);
  }
  if (!(ink & kInkCoefficient)) return 0;
  const auto top = static_cast<std::int32_t>(static_cast<std::uint32_t>(parameter) >> 24);
  // The same scale as for effect objects: a top byte of 64 gives 191 >> 1, which is 95.
  return top ? (255 - top) >> 1 : kHalfTransparent;
}

std::int32_t AlphaCoefficientOfInk(std::uint32_t ink, std::uintptr_t parameter) {
  const std::uint32_t effect = ink & kInkEffectMask;
  if (effect == static_cast<std::uint32_t>(kInkBlend)) {
    const auto s = static_cast<std::int32_t>(parameter);
    // This doubles the blend amount, so 0 gives 0 and 64 gives 128. The amount 128 would give 256,
    // so it is handled apart and gives 255.
    return 255 - (s == kHalfTransparent ? 0 : 255 - 2 * s);
  }
  if (effect == static_cast<std::uint32_t>(kInkEffectObject)) {
    if (!parameter) return 0;
    // The top byte is turned round, so 255 gives 0 and 64 gives 191. An ink with the coefficient
    // bit is treated the same way below.
    return 255 - static_cast<std::int32_t>(static_cast<std::uint32_t>(EffectCoefficient(parameter)) >> 24);
  }
  if (ink & kInkCoefficient) return 255 - static_cast<std::int32_t>(static_cast<std::uint32_t>(parameter) >> 24);
  return 0;
}

std::int32_t ColourCoefficientOfInk(std::uint32_t ink, std::uintptr_t parameter) {
  const std::uint32_t effect = ink & kInkEffectMask;
  std::uint32_t value = 0xFFFFFF;
  // A blend ink has no colour of its own and keeps the white set above.
  if (effect == static_cast<std::uint32_t>(kInkBlend)) {
  } else if (effect == static_cast<std::uint32_t>(kInkEffectObject)) {
    // Without an effect object the -1 turns into all bits set, so the result is white.
    value = static_cast<std::uint32_t>(EffectCoefficient(parameter));
  } else {
    value = (ink & kInkCoefficient) ? static_cast<std::uint32_t>(parameter) : 0xFFFFFFFFu;
  }
  if ((value & 0xFFFFFF) == 0xFFFFFF) return 0xFFFFFF;
  // The first and third bytes change places and the top byte is dropped: 0x112233 becomes
  // 0x332211.
  return static_cast<std::int32_t>((value & 0xFF) << 16 | (value & 0xFF00) | (value >> 16 & 0xFF));
}

void ExpressionY(RunHeader& header) {
  PutInteger(header, [](ObjectHeader& o) { return o.y; });
}
void ExpressionX(RunHeader& header) {
  PutInteger(header, [](ObjectHeader& o) { return o.x; });
}
void ExpressionAnimationFrame(RunHeader& header) {
  PutInteger(header, [](ObjectHeader& o) {
    // An object without a motion part answers 0 before its animation is asked for. The current
    // animation number is read in the same way.
    const ObjectAnimation* animation = MotionIfAny(&o) ? AnimationOf(&o) : nullptr;
    return animation ? animation->frame : 0;
  });
}
void ExpressionCurrentAnimation(RunHeader& header) {
  PutInteger(header, [](ObjectHeader& o) {
    const ObjectAnimation* animation = MotionIfAny(&o) ? AnimationOf(&o) : nullptr;
    return animation ? animation->animationNumber : 0;
  });
}
void ExpressionSpeed(RunHeader& header) {
  PutInteger(header, [](ObjectHeader& o) {
    // MovementWord does not fit here because the stored speed is in the motion part and not in the
    // movement. The plug-in case still follows the same rule.
    if (IsPluginMoved(o)) {
      CMovementInstance* instance = PluginOf(o);
      return instance ? static_cast<std::int32_t>(instance->GetSpeed(&o)) : 0;
    }
    const ObjectMotion* motion = MotionIfAny(&o);
    return motion ? motion->speed : 0;
  });
}
void ExpressionAcceleration(RunHeader& header) {
  PutInteger(header, [](ObjectHeader& o) {
    // The object is captured because the plug-in's getter needs it as an argument, while the
    // stored field needs only the movement.
    return MovementWord(o, [&](CMovementInstance& i) { return i.GetAcceleration(&o); },
                        [](const ObjectMovement& m) { return m.acceleration; });
  });
}
void ExpressionDeceleration(RunHeader& header) {
  PutInteger(header, [](ObjectHeader& o) {
    return MovementWord(o, [&](CMovementInstance& i) { return i.GetDeceleration(&o); },
                        [](const ObjectMovement& m) { return m.deceleration; });
  });
}
void ExpressionDirection(RunHeader& header) {
  PutInteger(header, [](ObjectHeader& o) {
    const ObjectMotion* motion = MotionIfAny(&o);
    if (!motion) return 0;
    if (IsPluginMoved(o)) {
      CMovementInstance* instance = PluginOf(o);
      // The plug-in's direction counts only when its direction mode is 2 or more. Otherwise, or
      // without an instance, the direction stored in the motion part is used.
      if (instance && instance->DirectionMode() >= 2) return static_cast<std::int32_t>(instance->GetDirection(&o));
    }
    return motion->direction;
  });
}
void ExpressionLeftEdge(RunHeader& header) {
  PutInteger(header, [](ObjectHeader& o) { return o.x - o.hotSpotX; });
}
void ExpressionRightEdge(RunHeader& header) {
  // The edge is exclusive. With x 100, hot spot 10 and width 32, the left edge is 90 and the right
  // edge 122, the first column past the object. The bottom edge works alike.
  PutInteger(header, [](ObjectHeader& o) { return o.x - o.hotSpotX + o.width; });
}
void ExpressionTopEdge(RunHeader& header) {
  PutInteger(header, [](ObjectHeader& o) { return o.y - o.hotSpotY; });
}
void ExpressionBottomEdge(RunHeader& header) {
  PutInteger(header, [](ObjectHeader& o) { return o.y - o.hotSpotY + o.height; });
}
void ExpressionFixedValue(RunHeader& header) {
  PutInteger(header, [](ObjectHeader& o) { return FixedValueOf(o); });
}
void ExpressionFlag(RunHeader& header) {
  ObjectHeader* object = CurrentTokenObject(header);
  const std::int32_t n = NextIntegerArgument(header);
  const ObjectValues* values = object ? ValuesOf(object) : nullptr;
  // The number wraps at 32 as in the flag conditions, so 33 reads flag 1. Without an object or its
  // values the result is 0.
  Put(header, IntegerValue(values && (values->alterableFlags >> (n & 31) & 1u) ? 1 : 0));
}
void ExpressionInstanceCount(RunHeader& header) {
  const EventState& state = EventsOf(header);
  // No object is needed: the list reference is read from the token itself, so an empty list still
  // gives its count.
  const std::byte* data = CurrentTokenData(state, kObjectTokenSize - kTokenHeaderSize);
  Put(header, IntegerValue(data ? InstanceCountOfList(header, Load<std::int16_t>(data + 2)) : 0));
}
void ExpressionValueAtConstantIndex(RunHeader& header) {
  ObjectHeader* object = CurrentTokenObject(header);
  Put(header, ValueAt(object, TokenConstantIndex(header)));
}
void ExpressionStringAtConstantIndex(RunHeader& header) {
  ObjectHeader* object = CurrentTokenObject(header);
  Put(header, TextValue(StringAt(object, TokenConstantIndex(header))));
}
void ExpressionValueAtIndex(RunHeader& header) {
  ObjectHeader* object = CurrentTokenObject(header);
  // Here the index is a sub-expression that follows the object token. The constant index forms
  // above read it from the token and leave the pointer where it is.
  const std::int32_t n = NextIntegerArgument(header);
  Put(header, ValueAt(object, n));
}
void ExpressionStringAtIndex(RunHeader& header) {
  ObjectHeader* object = CurrentTokenObject(header);
  const std::int32_t n = NextIntegerArgument(header);
  Put(header, TextValue(StringAt(object, n)));
}
void ExpressionSemiTransparency(RunHeader& header) {
  PutInteger(header, [](ObjectHeader& o) {
    const ObjectSprite* sprite = SpriteOf(&o);
    return sprite ? SemiTransparencyOfInk(sprite->ink, sprite->inkParameter) : 0;
  });
}
void ExpressionAlphaCoefficient(RunHeader& header) {
  PutInteger(header, [](ObjectHeader& o) {
    const ObjectSprite* sprite = SpriteOf(&o);
    return sprite ? AlphaCoefficientOfInk(sprite->ink, sprite->inkParameter) : 0;
  });
}
void ExpressionColourCoefficient(RunHeader& header) {
  PutInteger(header, [](ObjectHeader& o) {
    const ObjectSprite* sprite = SpriteOf(&o);
    // Ink 0 with parameter 0 comes out as white, so an object without a sprite part reads as
    // uncoloured and not as 0, which would be black.
    return sprite ? ColourCoefficientOfInk(sprite->ink, sprite->inkParameter) : ColourCoefficientOfInk(0, 0);
  });
}
void ExpressionEffectParameter(RunHeader& header) {
  ObjectHeader* object = CurrentTokenObject(header);
  const RunValue name = NextArgument(header);
  const ObjectSprite* sprite = object ? SpriteOf(object) : nullptr;
  // The ink must be checked before the cast, because only an effect ink keeps an address in its
  // parameter.
  auto* effect = sprite && (sprite->ink & kInkEffectMask) == static_cast<std::uint32_t>(kInkEffectObject)
                     ? reinterpret_cast<CEffectEx*>(sprite->inkParameter)
                     : nullptr;
  // A name that is not text counts as not found. The check below then answers 0 before the effect
  // is used, which also covers a missing effect.
  const std::int32_t index = effect && IsText(name) ? EffectParameterIndex(*effect, name.text) : -1;
  if (index < 0) return Put(header, IntegerValue(0));
  // The parameter's type decides both the getter and the kind of result: float gives a double, and
  // all other types go through the integer getter.
  if (effect->GetParamType(index) == kEffectParameterFloat) {
    return Put(header, DoubleValue(effect->GetParamFloat(index)));
  }
  Put(header, IntegerValue(effect->GetParamInt(index)));
}
void ExpressionMovementNumber(RunHeader& header) {
  PutInteger(header, [](ObjectHeader& o) {
    const ObjectMovement* movement = MotionIfAny(&o) ? MovementOf(&o) : nullptr;
    return movement ? movement->index : 0;
  });
}
void ExpressionLayer(RunHeader& header) {
  // Layers are stored from 0 and counted from 1 in expressions, so layer 0 reads as 1.
  PutInteger(header, [](ObjectHeader& o) { return o.layer + 1; });
}
void ExpressionGravity(RunHeader& header) {
  PutInteger(header, [](ObjectHeader& o) -> std::int32_t {
    const ObjectMotion* motion = MotionIfAny(&o);
    ObjectMovement* movement = motion ? MovementOf(&o) : nullptr;
    if (!movement) return 0;
    if (motion->movementType == kPlatformMovement) {
      // The movement state may be read as a platform state only after the type check, since the
      // template takes the caller's word for the type.
      return MovementStateOf<PlatformMovementState>(&o)->gravity;
    }
    if (motion->movementType == kPluginMovement) {
      CMovementInstance* instance = PluginOf(o);
      return instance ? static_cast<std::int32_t>(instance->GetGravity(&o)) : 0;
    }
    return 0;
  });
}
void ExpressionActionPointX(RunHeader& header) {
  PutInteger(header, [](ObjectHeader& o) {
    std::int32_t dx = 0, dy = 0;
    return ActionPointOffset(o, dx, dy) ? o.x + dx : o.x;
  });
}
void ExpressionActionPointY(RunHeader& header) {
  PutInteger(header, [](ObjectHeader& o) {
    std::int32_t dx = 0, dy = 0;
    return ActionPointOffset(o, dx, dy) ? o.y + dy : o.y;
  });
}
void ExpressionDistanceToPoint(RunHeader& header) {
  ObjectHeader* object = CurrentTokenObject(header);
  const std::int32_t x = NextIntegerArgument(header);
  const std::int32_t y = NextIntegerArgument(header);
  // This check comes after both arguments have been read, so that the token pointer has passed
  // them even without an object.
  if (!object) return Put(header, IntegerValue(0));
  // The subtraction is done in doubles, so far apart points do not overflow an integer.
  const double dx = static_cast<double>(x) - object->x;
  const double dy = static_cast<double>(y) - object->y;
  // The fraction is cut off: a point 10 across and 10 down is 14.14 away and gives 14.
  Put(header, IntegerValue(TruncateToInteger(std::sqrt(dy * dy + dx * dx))));
}
void ExpressionAngleToPoint(RunHeader& header) {
  ObjectHeader* object = CurrentTokenObject(header);
  const std::int32_t x = NextIntegerArgument(header);
  const std::int32_t y = NextIntegerArgument(header);
  Put(header, IntegerValue(object ? AngleToPoint(object->x, object->y, x, y) : 0));
}
// The last argument of these queries must fit the kind of answer to the command: false reads it as
// an integer, true as the bits of a float.
void ExpressionPhysics2300(RunHeader& header) { PhysicsQuery(header, 0x2300, false); }
void ExpressionPhysics2400(RunHeader& header) { PhysicsQuery(header, 0x2400, false); }
void ExpressionPhysics2500(RunHeader& header) { PhysicsQuery(header, 0x2500, false); }
void ExpressionPhysics2600(RunHeader& header) { PhysicsQuery(header, 0x2600, true); }
void ExpressionPhysics2700(RunHeader& header) { PhysicsQuery(header, 0x2700, true); }
void ExpressionPhysics2A00(RunHeader& header) { PhysicsQuery(header, 0x2A00, true); }
void ExpressionPhysics2B00(RunHeader& header) { PhysicsQuery(header, 0x2B00, true); }
void ExpressionWidth(RunHeader& header) {
  PutInteger(header, [](ObjectHeader& o) { return o.width; });
}
void ExpressionHeight(RunHeader& header) {
  PutInteger(header, [](ObjectHeader& o) { return o.height; });
}
void ExpressionObjectName(RunHeader& header) {
  ObjectHeader* object = CurrentTokenObject(header);
  const wchar_t* name = kEmptyText;
  if (object && header.application) {
    const ApplicationRecord& application = *header.application;
    const std::int32_t handle = object->definitionHandle;
    // The handle is checked against the definition table before it is used as an index. Any failed
    // step leaves the empty text.
    if (application.definitions && handle >= 0 && handle < application.definitionCount) {
      const ObjectDefinition* definition = application.definitions[handle];
      if (definition && definition->name) name = definition->name;
    }
  }
  Put(header, TextValue(name));
}

// The active kind's.
void ExpressionPixelColour(RunHeader& header) {
  ObjectHeader* object = CurrentTokenObject(header);
  const std::int32_t x = NextIntegerArgument(header);
  const std::int32_t y = NextIntegerArgument(header);
  const ObjectMotion* motion = object ? MotionIfAny(object) : nullptr;
  COLORREF32 colour = 0;
  // The pixel comes from the image as stored, so x and y are image coordinates and the object's
  // angle, scale and hot spot play no part.
  if (motion && motion->image >= 0 && object->runHeader && object->runHeader->mediaApp) {
    cSurfaceHandle image;
    if (GetImageSurface(object->runHeader->mediaApp, motion->image, &image, kImageSurfaceUncompressed) &&
        image.IsValid() && !image.GetPixel(x, y, &colour)) {
      colour = 0;
    }
    // The release runs whether or not the surface was obtained, so a new way out of this block
    // must not skip it.
    ReleaseImageSurface(&image);
  }
  Put(header, IntegerValue(static_cast<std::int32_t>(colour)));
}
void ExpressionScaleX(RunHeader& header) {
  ObjectHeader* object = CurrentTokenObject(header);
  const ObjectMotion* motion = object ? MotionIfAny(object) : nullptr;
  // Without a motion part the scale reads as 0.0 and not as 1.0. The result is a double even for
  // whole scales.
  Put(header, DoubleValue(motion ? motion->scaleX : 0.0));
}
void ExpressionScaleY(RunHeader& header) {
  ObjectHeader* object = CurrentTokenObject(header);
  const ObjectMotion* motion = object ? MotionIfAny(object) : nullptr;
  Put(header, DoubleValue(motion ? motion->scaleY : 0.0));
}
void ExpressionAngle(RunHeader& header) {
  ObjectHeader* object = CurrentTokenObject(header);
  const ObjectMotion* motion = object ? MotionIfAny(object) : nullptr;
  // The angle is asked for through PhysicsAngleOf and not read from the motion part, whose
  // presence is only the condition for asking.
  Put(header, DoubleValue(motion ? PhysicsAngleOf(object) : 0.0));
}

}  // namespace qvx::player
