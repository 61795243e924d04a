// Rebuilding the frame's display from its layers.
#pragma once

#include <cstdint>

#include "qvx/run_header.h"

namespace qvx::player {

// RedrawLayers flags.
inline constexpr std::uint32_t kRedrawNoWindowUpdate = 0x2;
inline constexpr std::uint32_t kRedrawOriginMoved = 0x4;
inline constexpr std::uint32_t kRedrawRendering = 0x8;
inline constexpr std::uint32_t kRedrawLeaveFirstLayer = 0x40;
inline constexpr std::uint32_t kRedrawRenderingToo = 0x100;

// The window surface cleared to the frame's background where the frame
// shows, then (unless kRedrawNoWindowUpdate) copied to the window. The
// backdrop items and run-time backdrops of the layers are drawn by the
// layers' own pass, which frames without backdrops do not need.
void RedrawLayers(RunHeader& header, std::uint32_t flags);

}  // namespace qvx::player
