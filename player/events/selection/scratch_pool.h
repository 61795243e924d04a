// The run header's scratch pool: two halves that swap at the start of every
// game cycle, from which the handled lists, the collision and click lists
// and the swap-position slices are taken. What a cycle takes stays readable
// through the next one. A take that the current half cannot hold goes into
// an overflow block of its own, which stays with that half: when the half
// comes round again, two swaps later, the block serves its takes again, so
// a pool that had to grow settles at that size instead of asking the heap
// every other cycle. So the pool grows rather than skip a list; only a
// failed allocation fails. The blocks are freed with the run header.
#pragma once

#include <cstddef>
#include <cstdint>

struct RunHeaderState;

namespace qvx::player {

// Room for `bytes` at the pool's position, which does not move: the
// position, or null when the room cannot be had. Lists written there and
// kept go through TakeScratch.
std::uint8_t* MakeScratchRoom(RunHeaderState& state, std::size_t bytes);
// The same, and the position moves past them (rounded up to keep the next
// take aligned for pointers).
std::uint8_t* TakeScratch(RunHeaderState& state, std::size_t bytes);

// At the start of a game cycle: the other half becomes the current one,
// empty, and the overflow blocks it holds are free for its takes again.
void SwapScratchHalves(RunHeaderState& state);
// Frees the overflow blocks of both halves (the halves themselves are the
// run header's).
void FreeScratchOverflow(RunHeaderState& state);

}  // namespace qvx::player
