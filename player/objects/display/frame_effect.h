// The frame's own effect, composed over the whole frame with a display
// driver: its ink effect and parameter from the frame effect record and,
// for ink effect 13, an effect object made from the stored record at its
// first use.
#pragma once

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/effect.h"
#include "runner/frames/frame_record.h"

struct ApplicationRecord;

namespace qvx::player {

// The effect word's ink effect (its low 12 bits), 0 without a record.
std::int32_t FrameEffectNumber(const FrameRecord& frame);
// The effect object of an ink effect 13 whose word has no other bits set,
// made at the first call; null otherwise or when it cannot be made.
CEffectEx* GetFrameEffect(const ApplicationRecord& application, FrameRecord& frame);
// What a blit takes with the frame's ink effect: the effect object for
// ink effect 13, else the record's parameter.
Word GetFrameEffectParameter(const ApplicationRecord& application, FrameRecord& frame);
// Destroys the frame's effect object.
void FreeFrameEffect(FrameRecord& frame);

}  // namespace qvx::player
