// The storyboard's frame effect: the ink effect over the whole frame, its
// transparency and colour, and the parameters of its effect object. A
// blend holds a coefficient c of 0 to 128 (alpha 255 - 2c, 0 at 128); the
// other effects hold an RGBA coefficient 0xAARRGGBB when bit 12 of their
// word is set, and the effect object holds its own. Events give colours as
// 0x00BBGGRR, so red and blue trade places on the way in and out.
#include <algorithm>
#include <cstdint>

#include "events/system/storyboard_object.h"
#include "events/system/storyboard_parts.h"
#include "objects/display/effects.h"
#include "objects/display/frame_effect.h"
#include "qvx/application_record.h"
#include "qvx/effect.h"
#include "runner/frames/frame_record.h"
#include "events/object_state/ink_actions.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

constexpr std::uint32_t kEffectNumberBits = kInkEffectBits;
// Bit 12 lies in this half, so replacing the half clears the coefficient bit along with the
// number; ActionSetFrameInkEffect sets it again where it is wanted.
constexpr std::uint32_t kEffectLowHalf = 0xFFFF;
constexpr std::uint32_t kRgbaCoefficient = kInkCoefficientBit;
constexpr std::uint32_t kRgbBits = 0xFFFFFF;
constexpr std::uint32_t kOpaque = 255;
// Alpha 255 over white. It doubles as the value for a coefficient that is absent.
constexpr std::uint32_t kNoCoefficient = 0xFFFFFFFF;
constexpr std::uint32_t kFullBlend = 128;
// Two 32-bit words: the effect word at offset 0 and its parameter at offset 4.
constexpr std::size_t kEffectWordPair = 8;

// The ink's blend coefficient (0 to 128, unsigned) as an alpha.
std::uint32_t AlphaOfBlend(std::uint32_t coefficient) {
  // The end of the range needs its own case: 127 gives 255 - 254 = 1, but 128 would give -1.
  // Larger stored values also count as fully transparent.
  return coefficient >= kFullBlend ? 0 : AlphaOfSemiTransparency(static_cast<std::int32_t>(coefficient));
}
std::uint32_t AlphaOf(std::uint32_t rgba) { return rgba >> 24; }

// The frame's effect word and parameter, read and written in place.
class FrameEffectWords {
 public:
  // The pair stays null without a frame, without a stored effect, or when fewer than 8 bytes are
  // stored. The accessors do not check it, so callers must test the object as a bool before using
  // anything else.
  explicit FrameEffectWords(RunHeader& header)
      : header_(header),
        frame_(header.frame),
        pair_(frame_ && frame_->frameEffect && frame_->frameEffectSize >= kEffectWordPair ? frame_->frameEffect
                                                                                           : nullptr) {}
  explicit operator bool() const { return pair_ != nullptr; }

  std::uint32_t word() const { return Load<std::uint32_t>(pair_); }
  std::uint32_t parameter() const { return Load<std::uint32_t>(pair_ + 4); }
  std::int32_t number() const { return static_cast<std::int32_t>(word() & kEffectNumberBits); }
  bool hasCoefficient() const { return (word() & kRgbaCoefficient) != 0; }
  // The way to change the stored pair, as it also raises effectSurfaceRecheck. Code that alters
  // the effect object instead has to raise that mark itself.
  void Set(std::uint32_t word, std::uint32_t parameter) {
    Store(pair_, word);
    Store(pair_ + 4, parameter);
    frame_->effectSurfaceRecheck = 1;
  }
  // Made from the stored record at its first use.
  CEffectEx* Object() const {
    if (frame_->effect) return frame_->effect;
    // A word with bits set outside the number, or a run without an application, gives null rather
    // than a new object. Callers therefore check the result, and the expressions fall back on the
    // stored parameter.
    if ((word() & ~kEffectNumberBits) || !header_.application) return nullptr;
    return GetFrameEffect(*header_.application, *frame_);
  }
  FrameRecord& frame() const { return *frame_; }

 private:
  RunHeader& header_;
  FrameRecord* frame_;
  // Borrowed from the frame's own record and not freed here, so an instance serves one call and
  // must not outlive the frame.
  std::uint8_t* pair_;
};

// Another effect than the blend and the object: its coefficient's alpha
// or RGB part replaced (with 255 or white for a missing coefficient); an
// effect 0 left fully opaque and white is no effect at all.
void SetPlainCoefficient(FrameEffectWords& effect, std::uint32_t keep, std::uint32_t with,
                         std::uint32_t missing) {
  // A transparency of 55 on an old value of 0x80FF0000 keeps 0x00FF0000 and adds 200 << 24, giving
  // 0xC8FF0000.
  const std::uint32_t old = effect.hasCoefficient() ? effect.parameter() : missing;
  const std::uint32_t parameter = (old & keep) | with;
  // An effect with another number keeps its word and its coefficient bit even at opaque white;
  // only number 0 is wiped.
  if (parameter == kNoCoefficient && effect.number() == 0) {
    effect.Set(0, 0);
    return;
  }
  effect.Set(effect.word() | kRgbaCoefficient, parameter);
}

// The effect object's name for the name given, as parameters 33, 34 and
// expression 18 find it; -1 when unknown.
std::int32_t ParameterIndexOf(CEffectEx* object, const wchar_t* name) {
  // A missing object also gives -1, so an index of 0 or more tells the callers that the object can
  // be used without a further check.
  return object && name ? EffectParameterIndex(*object, name) : -1;
}

}  // namespace

// Swaps the effect while keeping the look: the old coefficient is first brought to the RGBA form,
// whatever effect held it, and then written in the form the new effect uses. An object made while
// resolving the name ends up either with the frame or deleted at the end.
void ActionSetFrameInkEffect(RunHeader& header, std::byte* record) {
  FrameEffectWords effect(header);
  if (!effect || !header.application) return;
  std::int32_t number = 0;
  CEffectEx* created = nullptr;
  if (!ResolveInkEffectName(*header.application, ParameterText(header, ActionParameter(record, 0)), number,
                            created)) {
    return;
  }
  FrameRecord& frame = effect.frame();
  std::uint32_t old = kNoCoefficient;
  bool none = false;
  switch (effect.number()) {
    case kInkBlend:
      // A blend has no colour of its own, so white is filled in: a coefficient of 64 becomes alpha
      // 127 and the value 0x7FFFFFFF.
      old = (AlphaOfBlend(effect.parameter()) << 24) | kRgbBits;
      break;
    case kInkEffectObject:
      if (frame.effect) {
        // The coefficient has to be read before the object that holds it is freed.
        old = frame.effect->GetRGBACoefficient();
        FreeFrameEffect(frame);
      } else {
        old = effect.parameter();
      }
      break;
    default:
      // An effect without a coefficient passes that on to a plain successor, which then gets
      // parameter 0 and no coefficient bit. For a blend or an object, old remains opaque white.
      none = !effect.hasCoefficient();
      if (!none) old = effect.parameter();
      break;
  }
  // The upper half of the word is kept; the number and the flags in the lower half start afresh.
  const std::uint32_t word = (effect.word() & ~kEffectLowHalf) | static_cast<std::uint32_t>(number & kEffectLowHalf);
  if (number == kInkBlend) {
    // The inverse of AlphaOfBlend: alpha 127 gives 128 / 2 = 64. Alpha 0 needs its own case, since
    // 255 / 2 would stop at 127. The halving loses odd steps, so alpha 254 becomes 0, and the
    // colour part is dropped.
    const std::uint32_t alpha = AlphaOf(old);
    effect.Set(word, alpha == 0 ? kFullBlend : (kOpaque - alpha) / 2);
  } else if (number == kInkEffectObject) {
    // Whatever object the frame still holds goes before its pointer is overwritten. Clearing
    // created afterwards hands the new object to the frame, so that the delete at the end passes
    // it by.
    FreeFrameEffect(frame);
    frame.effect = created;
    created = nullptr;
    if (frame.effect) frame.effect->SetRGBACoefficient(old);
    effect.Set(word, effect.parameter());
  } else if (none) {
    effect.Set(word, 0);
  } else {
    effect.Set(word | kRgbaCoefficient, old);
  }
  if (created) DeleteEffect(created);
}

void ActionSetFrameEffectParameter(RunHeader& header, std::byte* record) {
  FrameEffectWords effect(header);
  if (!effect || effect.number() != kInkEffectObject) return;
  CEffectEx* object = effect.Object();
  const std::int32_t index = ParameterIndexOf(object, ParameterText(header, ActionParameter(record, 0)));
  if (index < 0) return;
  // This changes the object and not the stored pair, so Set is not involved and the recheck mark
  // is raised by hand below.
  SetEffectParameterValue(*object, index, ParameterNumber(header, ActionParameter(record, 1)));
  effect.frame().effectSurfaceRecheck = 1;
}

void ActionSetFrameEffectImage(RunHeader& header, std::byte* record) {
  FrameEffectWords effect(header);
  if (!effect || effect.number() != kInkEffectObject) return;
  CEffectEx* object = effect.Object();
  const std::int32_t index = ParameterIndexOf(object, ParameterText(header, ActionParameter(record, 0)));
  if (index < 0) return;
  // If the image cannot be set, the recheck mark stays as it was.
  if (!SetEffectParameterImage(*object, index, ParameterText(header, ActionParameter(record, 1)), Globals().mediaApp)) {
    return;
  }
  effect.frame().effectSurfaceRecheck = 1;
}

void ActionSetFrameTransparency(RunHeader& header, std::byte* record) {
  FrameEffectWords effect(header);
  if (!effect) return;
  // Values outside the range go to its nearer end: 300 counts as 255 and gives alpha 0.
  const std::int32_t transparency = std::clamp(ActionInteger(header, record, 0), 0, 255);
  const std::uint32_t alpha = kOpaque - static_cast<std::uint32_t>(transparency);
  switch (effect.number()) {
    case kInkBlend:
      // A blend does not stay a blend here. Zero transparency clears the effect entirely; another
      // value turns it into effect 0 with an RGBA coefficient, so 100 gives alpha 155 and
      // 0x9BFFFFFF.
      if (transparency == 0) {
        effect.Set(0, 0);
      } else {
        effect.Set((effect.word() & ~kEffectNumberBits) | kRgbaCoefficient, (alpha << 24) | kRgbBits);
      }
      break;
    case kInkEffectObject:
      if (CEffectEx* object = effect.Object()) {
        // The object's colour is kept and only its alpha byte replaced;
        // ActionSetFrameRgbCoefficient does the reverse.
        object->SetRGBACoefficient((object->GetRGBACoefficient() & kRgbBits) | (alpha << 24));
        effect.frame().effectSurfaceRecheck = 1;
      }
      break;
    default:
      SetPlainCoefficient(effect, kRgbBits, alpha << 24, kRgbBits);
      break;
  }
}

void ActionSetFrameRgbCoefficient(RunHeader& header, std::byte* record) {
  FrameEffectWords effect(header);
  if (!effect) return;
  const auto colour = static_cast<std::uint32_t>(ActionInteger(header, record, 0));
  const std::uint32_t rgb = CoefficientColourOf(colour);
  switch (effect.number()) {
    case kInkBlend: {
      const std::uint32_t alpha = AlphaOfBlend(effect.parameter());
      // White reads the same with red and blue exchanged, so the colour can be tested as the event
      // gave it. An opaque blend set to white is cleared to no effect.
      if (alpha == kOpaque && (colour & kRgbBits) == kRgbBits) {
        effect.Set(0, 0);
      } else {
        effect.Set((effect.word() & ~kEffectNumberBits) | kRgbaCoefficient, (alpha << 24) | rgb);
      }
      break;
    }
    case kInkEffectObject:
      if (CEffectEx* object = effect.Object()) {
        object->SetRGBACoefficient((object->GetRGBACoefficient() & ~kRgbBits) | rgb);
        effect.frame().effectSurfaceRecheck = 1;
      }
      break;
    default:
      // The alpha byte is kept, or taken as 255 when there was no coefficient.
      SetPlainCoefficient(effect, ~kRgbBits, rgb, kOpaque << 24);
      break;
  }
}

void FrameTransparencyExpression(RunHeader& header) {
  const FrameEffectWords effect(header);
  std::uint32_t transparency = 0;
  if (effect) {
    switch (effect.number()) {
      case kInkBlend:
        // A coefficient of 64 reads as 128, and 128 or more as 255, since doubling 128 would leave
        // the range.
        transparency = effect.parameter() >= kFullBlend ? kOpaque : 2 * effect.parameter();
        break;
      case kInkEffectObject: {
        CEffectEx* object = effect.Object();
        // Without an object the alpha of the stored parameter is reported instead.
        transparency = kOpaque - AlphaOf(object ? object->GetRGBACoefficient() : effect.parameter());
        break;
      }
      default:
        transparency = effect.hasCoefficient() ? kOpaque - AlphaOf(effect.parameter()) : 0;
        break;
    }
  }
  PutIntegerResult(header, static_cast<std::int32_t>(transparency));
}

void FrameRgbCoefficientExpression(RunHeader& header) {
  const FrameEffectWords effect(header);
  std::uint32_t value = kRgbBits;
  if (effect) {
    switch (effect.number()) {
      case kInkBlend:
        break;
      case kInkEffectObject: {
        CEffectEx* object = effect.Object();
        value = object ? object->GetRGBACoefficient() : effect.parameter();
        break;
      }
      default:
        value = effect.hasCoefficient() ? effect.parameter() : kNoCoefficient;
        break;
    }
  }
  // Only the low 24 bits decide whether this is white, so white is reported as 0xFFFFFF whatever
  // the alpha; other colours have red and blue exchanged back for the events.
  PutIntegerResult(header, static_cast<std::int32_t>((value & kRgbBits) == kRgbBits ? kRgbBits : CoefficientColourOf(value)));
}

void FrameEffectParameterExpression(RunHeader& header) {
  // The argument is taken before the effect is looked at, so it is consumed even when the answer
  // is 0.
  const RunValue name = NextExpressionArgument(header);
  const FrameEffectWords effect(header);
  RunValue result = IntegerValue(0);
  if (effect && effect.number() == kInkEffectObject && IsText(name)) {
    CEffectEx* object = effect.Object();
    const std::int32_t index = ParameterIndexOf(object, name.text);
    if (index >= 0) {
      // Type 0 is read as an integer and every other type as a float, so the kind of the result
      // follows the parameter. An unknown name or another effect leaves the integer 0.
      result = object->GetParamType(index) == 0 ? IntegerValue(object->GetParamInt(index))
                                                : DoubleValue(object->GetParamFloat(index));
    }
  }
  CurrentValue(header.state->events) = result;
}

}  // namespace qvx::player
