// The stored form of a shape item: its outline, its shape and how it is
// filled (shared by the display and the writers of application data).
#pragma once

#include <cstdint>

#include "qvx/abi.h"

// As stored in the application data; little-endian, packed.
#pragma pack(push, 1)
struct ShapeRecord {
  std::uint16_t borderSize;
  std::uint32_t borderColour;  // COLORREF
  std::uint16_t shape;
  std::uint16_t fillType;
  // A line's mirror flags, the solid colour, the gradient's first colour,
  // or (low 16 bits) the tiled image.
  std::uint32_t fill;
  std::uint32_t gradientEnd;
  std::uint32_t gradientDirection;
};
#pragma pack(pop)
QVX_ASSERT_SIZE(ShapeRecord, 22);
QVX_ASSERT_OFFSET(ShapeRecord, borderColour, 2);
QVX_ASSERT_OFFSET(ShapeRecord, shape, 6);
QVX_ASSERT_OFFSET(ShapeRecord, fillType, 8);
QVX_ASSERT_OFFSET(ShapeRecord, fill, 10);
QVX_ASSERT_OFFSET(ShapeRecord, gradientEnd, 14);
QVX_ASSERT_OFFSET(ShapeRecord, gradientDirection, 18);

namespace qvx::player {

inline constexpr std::uint16_t kShapeLine = 1;
inline constexpr std::uint16_t kShapeRectangle = 2;
inline constexpr std::uint16_t kShapeEllipse = 3;
inline constexpr std::uint16_t kFillNone = 0;
inline constexpr std::uint16_t kFillSolid = 1;
inline constexpr std::uint16_t kFillGradient = 2;
inline constexpr std::uint16_t kFillTiles = 3;
inline constexpr std::uint32_t kLineMirrorX = 0x1;
inline constexpr std::uint32_t kLineMirrorY = 0x2;

}  // namespace qvx::player
