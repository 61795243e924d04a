// How a blit reads the caller's ink word and parameter: which codes it
// accepts, and the effect code and coefficient that the pixel routines get.
#pragma once

#include <cstdint>

#include "qvx/abi.h"

namespace qvx::lib {

inline constexpr std::int32_t kInkCodeMask = 0xFFF;
// With code 0: the parameter is an RGBA colour whose top byte is the opacity.
inline constexpr std::int32_t kInkRgbaParameter = 0x1000;
inline constexpr std::int32_t kInkCopy = 0;
inline constexpr std::int32_t kInkBlend = 1;
inline constexpr std::int32_t kInkWithoutRoutines = 7;
inline constexpr std::int32_t kInkEffectObject = 13;
// A blend coefficient of 128 leaves the destination as it was.
inline constexpr std::int32_t kBlendInvisible = 128;

// Codes 0 to 13, except 7: no depth has routines for it, so a blit with it
// is refused rather than left to draw nothing and report success.
constexpr bool BlitAcceptsInkCode(std::int32_t code) {
  return code >= 0 && code <= kInkEffectObject && code != kInkWithoutRoutines;
}

// Codes the pixel routines receive: 0 (the plain copies) and 1 to 12 but 7.
constexpr bool RoutinesAcceptInkCode(std::int32_t code) {
  return code >= 0 && code <= 12 && code != kInkWithoutRoutines;
}

struct DecodedInk {
  bool visible;  // false: fully transparent, nothing to draw (yet a success)
  std::int32_t code;
  std::int32_t coefficient;
};

// The decode of an ink word whose code BlitAcceptsInkCode; the plain copy,
// the common case, without a call.
DecodedInk DecodeEffectInk(std::int32_t ink, qvx::Word parameter);
inline DecodedInk DecodeInk(std::int32_t ink, qvx::Word parameter) {
  if ((ink & (kInkCodeMask | kInkRgbaParameter)) == kInkCopy) return {true, kInkCopy, 0};
  return DecodeEffectInk(ink, parameter);
}

}  // namespace qvx::lib
