// Shape items of a frame: lines, rectangles and ellipses drawn with an
// outline, one colour, a gradient or a tiled image, as the frame's layers
// show them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "objects/display/shape_record.h"
#include "qvx/abi.h"
#include "qvx/surface_handle.h"

namespace qvx::player {

// The record at `offset` of a block, when the block holds it whole.
std::optional<ShapeRecord> ReadShapeRecord(std::span<const std::uint8_t> block, std::size_t offset);

// Draws the shape with its top-left corner at (x, y). A shape or fill code
// it does not know draws nothing.
void DrawFrameShape(cSurfaceHandle& target, const ShapeRecord& shape, std::int32_t x, std::int32_t y,
                    std::int32_t width, std::int32_t height, std::int32_t transparent, std::uint16_t ink,
                    Word parameter, bool smoothing);

}  // namespace qvx::player
