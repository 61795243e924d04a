// Taking a frame from its chosen index to its running state, and from its
// end code back to the choice of the next frame.
#pragma once

#include <cstdint>

#include "qvx/application_record.h"
#include "runner/frames/frame_record.h"

namespace qvx::player {

// The result of an entry whose frame could not be loaded.
inline constexpr std::int32_t kFrameNotLoaded = -1;

// The sprites of the frame's play window: two per object and some spare,
// and one per backdrop instance of a layer above the first, whose sprites
// the layers make.
std::int32_t SpritePoolSize(const FrameRecord& frame);

// 0 when the frame runs (the state is then 2, 3 or 5); kFrameNotLoaded, or
// the error of the run's preparation (shown when positive).
std::int32_t EnterFrame(ApplicationRecord& application);

// Ends the frame's run and chooses the next state and frame index; the
// frame stays loaded when it is entered again.
void ExitFrame(ApplicationRecord& application);

}  // namespace qvx::player
