// Inside the path movement: starting a segment either way, advancing on
// it, stopping, and the node events, which its step, rows and node actions
// share.
#pragma once

#include <cstdint>

#include "qvx/movement_states.h"

namespace qvx::player {

inline constexpr std::int32_t kPathStoppedBit = 0x8000;

PathState& PathStateOf(ObjectHeader* object);
bool WideNames(const ObjectHeader* object);
// The path has no node to travel on.
bool PathEnded(const PathState& state);

void StartPathSegment(ObjectHeader* object, const std::uint8_t* node, std::int32_t k);
void StartPathSegmentBackwards(ObjectHeader* object, const std::uint8_t* node, std::int32_t k);
// Path speed and stopped word 0, the step's remaining moves given up.
void StopOnPath(ObjectHeader* object);
void RaisePathEvents(ObjectHeader* object);
// Turns round: at a node onto the neighbouring segment, within one on the
// same segment.
void ReversePath(ObjectHeader* object);
void StartPath(ObjectHeader* object);

}  // namespace qvx::player
