// Whether a point, a rectangle or a sprite's mask touches the background:
// layer 0 through the play-field planes (or its items when whole-frame
// planes cannot stand for a wrapping layer 0), the other layers through
// the library's search of backdrop sprites or, with whole-frame planes,
// through their items. Window coordinates.
#pragma once

#include <cstdint>

#include "objects/display/backdrop_walks.h"
#include "qvx/abi.h"
#include "qvx/object_header.h"
#include "qvx/run_header.h"

namespace qvx::player {

// Layer -1: every layer. `platforms`: platforms count as well.
bool TestPointAgainstBackground(RunHeader& header, std::int32_t x, std::int32_t y, std::int32_t layer, bool platforms);
bool TestRectangleAgainstBackground(RunHeader& header, std::int32_t x, std::int32_t y, std::int32_t width,
                                    std::int32_t height, std::int32_t layer, bool platforms);
// The sprite's own layer.
bool TestMaskAgainstBackground(RunHeader& header, const MaskProbe& probe, bool platforms);

// Service slots 39 and 40: frame coordinates; 1 when free.
Word QVX_CDECL TestRectangleFree(ObjectHeader* object, std::int32_t x, std::int32_t y, std::int32_t width,
                                 std::int32_t height, std::int32_t layer, std::int32_t platforms);
Word QVX_CDECL TestPointFree(ObjectHeader* object, std::int32_t x, std::int32_t y, std::int32_t layer,
                             std::int32_t platforms);

}  // namespace qvx::player
