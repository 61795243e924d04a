// What the library's own code asks of the image bank.
#pragma once

#include <cstdint>
#include <optional>

#include "qvx/images.h"

namespace qvx::lib {

// Image `index` of the application's bank 0, or null.
ImageHeader* FindImage(MediaApp* app, std::int32_t index);

// The surface depth of a DepthMode whose images have stored rows (3, 4, 6,
// 7, 8); 0 for the others.
std::int32_t ImageDepthOfMode(std::uint32_t mode);

// Bytes of width x height source pixels in a DepthMode as AddImage reads
// them: the stored rows of the mode, or the 16-colour layouts of modes 2
// (packed) and 5 (planar) with their transparency plane when asked.
std::optional<std::uint32_t> SourcePixelBytes(std::uint32_t mode, std::uint32_t width, std::uint32_t height,
                                              bool transparencyPlane);

// Fills the header of a new image and computes its checksum.
void SealImage(ImageHeader* image, std::uint32_t width, std::uint32_t height, std::uint32_t mode,
               std::uint32_t flags, std::int32_t hotSpotX, std::int32_t hotSpotY, std::int32_t actionPointX,
               std::int32_t actionPointY, COLORREF32 transparent);
// Computes the image's checksum again after its pixels changed.
void ChecksumImage(MediaApp* app, std::int32_t index);
// With `share`, an image equal to image `index` found elsewhere in the bank
// takes its place: that index with one more reference (the new image is
// released). Otherwise, or without an equal one, `index`.
std::int32_t ShareEqualImage(MediaApp* app, std::int32_t index, bool share);

}  // namespace qvx::lib
