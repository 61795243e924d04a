// The start and the end of a run, which entering and restarting a frame
// share with finishing it.
#pragma once

#include <cstdint>

#include "objects/display/layer_redraw.h"
#include "qvx/application_record.h"
#include "runner/frames/frame_record.h"

namespace qvx::player {

// What the layers redraw as a run starts (the first display pass shows
// it) and as it restarts.
inline constexpr std::uint32_t kRedrawLayersAtStart = kRedrawNoWindowUpdate | kRedrawRenderingToo;
inline constexpr std::uint32_t kRedrawLayersOnRestart = kRedrawNoWindowUpdate | kRedrawRendering;

// A new run header's run, from its empty object table to its event lists:
// 0, or the events' preparation error.
std::int16_t StartRun(ApplicationRecord& application, FrameRecord& frame, bool fadeIn, std::uint32_t redraw);

// What a run leaves behind as it stops, whether the frame ends or starts
// again: layers, sounds, objects, event lists (a restart keeps them), the
// mouse, the run header.
void EndRun(ApplicationRecord& application, FrameRecord& frame, bool restarting);

}  // namespace qvx::player
