// Bank images stamped into a play window's play-field planes: the runtime
// program builds obstacles and platforms from its backdrop images with
// these. The image's full collision mask (built on first use) is what is
// stamped; x, y is where the image's top-left pixel goes, moved by the
// planes' scroll origin and cut to their clip rectangle. A null window, a
// window without planes or a missing image changes nothing.
#pragma once

#include <cstdint>

#include "qvx/abi.h"

struct PlayWindow;

// Sets (value bit 0 for the obstacle plane, bit 1 for the platform plane)
// or clears the planes' bits under the image's solid pixels.
QVXS2_API void StampImageInPlayfield(PlayWindow* window, std::int32_t index, std::int32_t x, std::int32_t y,
                                     std::uint32_t value);
// Copies the top six rows of each column of the image's mask, from its
// top-most solid pixel down, into the platform plane.
QVXS2_API void StampImagePlatformTop(PlayWindow* window, std::int32_t index, std::int32_t x, std::int32_t y);
