// The actions every object kind from 2 on answers that change how its
// sprite is blended: the ink effect and its parameter (38, 63, 64, 67),
// the semi-transparency (39) and the alpha and colour coefficients (65,
// 66). An object without a sprite part has no ink and is left alone.
//
// The ink word keeps the effect in bits 0 to 11 and, in bit 12, whether
// its parameter is a coefficient 0xAARRGGBB (alpha 255 opaque); effect 1
// keeps a semi-transparency 0 (opaque) to 128 instead, effect 13 an effect
// object. A display driver blends by coefficient, so there semi-
// transparency becomes the coefficient's alpha.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/object_header.h"
#include "qvx/run_header.h"
#include "qvx/run_value.h"

class CEffectEx;

namespace qvx::player {

inline constexpr std::uint32_t kInkEffectBits = 0x0FFF;
inline constexpr std::uint32_t kInkCoefficientBit = 0x1000;
inline constexpr std::uint32_t kInkTransparentBit = 0x10000000;
inline constexpr std::uint32_t kInkSmoothingBit = 0x20000000;

// The alpha of a semi-transparency (0 to 128): 0 for 128, else 255 - 2s.
constexpr std::uint32_t AlphaOfSemiTransparency(std::int32_t s) {
  return s >= 128 ? 0u : static_cast<std::uint32_t>(255 - 2 * (s < 0 ? 0 : s));
}

// The colour of a coefficient word with red and blue swapped (0x00BBGGRR
// against the effect's 0xAARRGGBB order).
constexpr std::uint32_t CoefficientColourOf(std::uint32_t colour) {
  return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

// An effect object's parameter set from a value: an integer as one, any
// other value (a double, a text as 0.0) as a 32-bit float.
void SetEffectParameterValue(CEffectEx& effect, std::int32_t index, const RunValue& value);
// An image file loaded into a new bank image that becomes the parameter,
// the effect reading it through the application object; false when the
// file gives no image.
bool SetEffectParameterImage(CEffectEx& effect, std::int32_t index, const wchar_t* file, MediaApp* application);

// The object's redisplay flag, and its ink handed to its library sprite.
void RefreshSpriteInk(ObjectHeader& object);
// Action 39 on one object.
void SetSemiTransparency(ObjectHeader& object, std::int32_t value);

void ActionSetInkEffect(RunHeader& header, std::byte* record);          // 38
void ActionSetSemiTransparency(RunHeader& header, std::byte* record);   // 39
void ActionSetEffect(RunHeader& header, std::byte* record);             // 63
void ActionSetEffectParameter(RunHeader& header, std::byte* record);    // 64
void ActionSetAlphaCoefficient(RunHeader& header, std::byte* record);   // 65
void ActionSetColourCoefficient(RunHeader& header, std::byte* record);  // 66
void ActionSetEffectImage(RunHeader& header, std::byte* record);        // 67

}  // namespace qvx::player
