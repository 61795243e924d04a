// The life of a frame's run header: made when the frame's run is prepared,
// initialised at the start of every run of the frame (a restart and a
// position load run it again), freed when the frame ends.
#pragma once

#include <cstdint>

#include "qvx/application_record.h"
#include "qvx/run_header.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

// Makes the run header of the application's current frame, the frame's and
// the current one. 0, or -1 when memory runs out (nothing is left made).
std::int32_t CreateRunHeader(ApplicationRecord& application);

// Frees the frame's run header and all it owns; nothing without one.
void FreeRunHeader(FrameRecord& frame);

// Empties the object table and turns the library's fine collisions on,
// unless the frame keeps them off. 0.
std::int32_t ResetObjectSlots(RunHeader& header);

// Starts the frame's run: clock, first cycle, areas, controls, services.
void InitRunHeader(RunHeader& header);

// The activation area around a display origin: 64 and 16 pixels beyond the
// window, the destruction area's side where that would leave the play area.
void SetActivityRect(RunHeaderState& state, std::int32_t x, std::int32_t y);

// The bytes of each half of the scratch pool for a frame of that many
// objects: 1 KiB per 1024 / 50 objects, at least 12 KiB.
std::uint32_t ScratchHalfSize(std::int32_t maximumObjects);

// A side of the frame's virtual rectangle as the run header keeps it: an
// open side (-1), or one beyond the largest size the areas can grow from
// without overflowing, becomes kUnlimitedVirtualSize.
std::int32_t VirtualSize(std::int32_t side);

}  // namespace qvx::player
