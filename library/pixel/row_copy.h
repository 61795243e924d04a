// The row copier behind every opaque same-depth blit and every rectangle
// move inside one surface.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/surface_descriptor.h"

namespace qvx::pixel {

// Copies `rows` rows of `length` bytes. `source` and `destination` address
// the lowest byte of the first row to copy; the steps are added to reach the
// next row's lowest byte, so their signs give the row order. Each row is
// copied as an overlap-safe move, so the caller only has to choose the row
// order (bottom row first when the destination lies below the source).
void RowCopyKernel(const std::uint8_t* source, std::uint8_t* destination, std::size_t length,
                   std::intptr_t sourceStep, std::intptr_t destinationStep, std::int32_t rows);

// Op 5 of every row: copies w x h pixels of the source's depth. The caller
// has clipped the rectangle to both surfaces and locked them.
void BlitOpaqueRoutine(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                       std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h);

// Moves the w x h rectangle at (sx, sy) to (dx, dy) inside one surface,
// overlap-safe in every direction and for both storage orientations. The
// caller guarantees that both rectangles lie inside the surface. The alpha
// plane is not moved.
void MoveRectInMemory(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, std::int32_t sx, std::int32_t sy,
                      std::int32_t w, std::int32_t h);

}  // namespace qvx::pixel
