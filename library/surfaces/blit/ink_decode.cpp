#include "surfaces/blit/ink_decode.h"

#include "qvx/effect.h"

namespace qvx::lib {

namespace {

// An opacity a of 1..254 blends by (255 - a) / 2; 255 is a plain copy when
// it comes from an effect object, a blend by 0 when from an RGBA parameter.
constexpr std::int32_t BlendOfOpacity(std::uint32_t opacity) { return static_cast<std::int32_t>(255 - opacity) >> 1; }

}  // namespace

DecodedInk DecodeEffectInk(std::int32_t ink, qvx::Word parameter) {
  const std::int32_t code = ink & kInkCodeMask;
  const auto word = static_cast<std::uint32_t>(parameter);
  switch (code) {
    case kInkCopy: {
      if (!(ink & kInkRgbaParameter)) return {true, kInkCopy, 0};
      const std::uint32_t opacity = word >> 24;
      if (opacity == 0) return {false, kInkCopy, 0};
      return {true, kInkBlend, BlendOfOpacity(opacity)};
    }
    case kInkBlend:
      if (word == 0) return {true, kInkCopy, 0};
      if (word == kBlendInvisible) return {false, kInkBlend, kBlendInvisible};
      return {true, kInkBlend, static_cast<std::int32_t>(word)};
    case kInkEffectObject: {
      auto* effect = reinterpret_cast<CEffectEx*>(parameter);
      if (!effect) return {true, kInkCopy, 0};
      const std::uint32_t opacity = effect->GetRGBACoefficient() >> 24;
      if (opacity == 0) return {false, kInkCopy, 0};
      if (opacity == 255) return {true, kInkCopy, 0};
      return {true, kInkBlend, BlendOfOpacity(opacity)};
    }
    default:
      return {true, code, static_cast<std::int32_t>(word)};
  }
}

}  // namespace qvx::lib
