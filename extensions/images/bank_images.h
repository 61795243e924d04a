// Adding a surface to the application's image bank as a new image, which the
// caller then owns and deletes itself (added_images.h).
#pragma once

#include <cstdint>

#include "qvx/object_header.h"

class cSurfaceHandle;

namespace qvx::images {

// Hot-spot values that stand for a place of the surface: its centre, and
// from kHotSpotFarEdge on its right edge or bottom row.
inline constexpr std::int32_t kHotSpotCentre = 100000;
inline constexpr std::int32_t kHotSpotFarEdge = 110000;

// A hot-spot coordinate for a surface `extent` pixels wide or high.
constexpr std::int32_t HotSpotCoordinate(std::int32_t value, std::int32_t extent) {
  if (value >= kHotSpotFarEdge) return extent - 1;
  if (value == kHotSpotCentre) return extent / 2;
  return value;
}

// The number of the new image, holding a copy of the surface's pixels and
// alpha, in the depth mode of the application's display; 0 when the bank
// added nothing (an empty surface among others). When the bank gives no
// surface for the new image it stays blank and its number is returned.
std::uint16_t AddSurfaceToImageBank(ObjectHeader* runData, cSurfaceHandle* surface, std::int32_t hotSpotX,
                                    std::int32_t hotSpotY);

// The image file (image_file_reading.h) read into a temporary surface and
// added to the bank; 0 when it added nothing. A file that no filter reads
// leaves the surface empty, which the bank refuses; one that fails part way
// still gives an image of its size.
std::uint16_t AddImageFileToBank(ObjectHeader* runData, const char* fileName, std::int32_t hotSpotX,
                                 std::int32_t hotSpotY);

}  // namespace qvx::images
