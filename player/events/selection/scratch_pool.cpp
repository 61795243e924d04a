#include "events/selection/scratch_pool.h"

#include <algorithm>
#include <utility>

#include "qvx/memory.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

constexpr std::size_t kTakeAlignment = alignof(void*);

// An overflow block: its link to the half's next one, its room in bytes,
// whether a take of the half's current turn lives in it, then the room.
// A half's blocks are kept in the order they were made.
struct OverflowBlock {
  OverflowBlock* next;
  std::size_t bytes;
  bool inUse;
  alignas(std::max_align_t) std::uint8_t room[1];
};
constexpr std::size_t kOverflowHeader = offsetof(OverflowBlock, room);

std::size_t HalfBytes(const RunHeaderState& state) { return std::size_t{state.scratchKilobytes} * 1024; }

OverflowBlock* FirstBlock(std::uint8_t* head) { return reinterpret_cast<OverflowBlock*>(head); }

void FreeChain(std::uint8_t*& head) {
  OverflowBlock* block = FirstBlock(head);
  while (block) {
    OverflowBlock* next = block->next;
    FreeBlock(block);
    block = next;
  }
  head = nullptr;
}

// A kept block of the current half that no take of this turn uses and
// that holds `bytes`; else a new one, as large as a half or as the take
// when that is larger, so that the takes after this one fit in it too,
// added at the chain's end. Null when none can be had.
OverflowBlock* FreeOverflowBlock(RunHeaderState& state, std::size_t bytes) {
  OverflowBlock** link = reinterpret_cast<OverflowBlock**>(&state.scratchOverflow[0]);
  for (; *link; link = &(*link)->next) {
    if (!(*link)->inUse && (*link)->bytes >= bytes) return *link;
  }
  const std::size_t room = std::max(bytes, HalfBytes(state));
  if (room > static_cast<std::size_t>(-1) - kOverflowHeader) return nullptr;
  std::uint8_t* memory = nullptr;
  if (!AllocateBlock(kOverflowHeader + room, memory, false)) return nullptr;
  auto* block = reinterpret_cast<OverflowBlock*>(memory);
  block->next = nullptr;
  block->bytes = room;
  *link = block;
  return block;
}

}  // namespace

std::uint8_t* MakeScratchRoom(RunHeaderState& state, std::size_t bytes) {
  if (state.scratchPosition && static_cast<std::size_t>(state.scratchEnd - state.scratchPosition) >= bytes) {
    return state.scratchPosition;
  }
  OverflowBlock* block = FreeOverflowBlock(state, bytes);
  if (!block) return nullptr;
  block->inUse = true;
  state.scratchPosition = block->room;
  state.scratchEnd = block->room + block->bytes;
  return state.scratchPosition;
}

std::uint8_t* TakeScratch(RunHeaderState& state, std::size_t bytes) {
  const std::size_t aligned = (bytes + kTakeAlignment - 1) & ~(kTakeAlignment - 1);
  if (aligned < bytes) return nullptr;
  std::uint8_t* taken = MakeScratchRoom(state, aligned);
  if (taken) state.scratchPosition += aligned;
  return taken;
}

void SwapScratchHalves(RunHeaderState& state) {
  std::swap(state.scratchHalves[0], state.scratchHalves[1]);
  std::swap(state.scratchOverflow[0], state.scratchOverflow[1]);
  // The lists of the half's last turn are done with; its blocks stay for
  // the takes of this one.
  for (OverflowBlock* block = FirstBlock(state.scratchOverflow[0]); block; block = block->next) block->inUse = false;
  state.scratchPosition = state.scratchHalves[0];
  state.scratchEnd = state.scratchHalves[0] ? state.scratchHalves[0] + HalfBytes(state) : nullptr;
}

void FreeScratchOverflow(RunHeaderState& state) {
  FreeChain(state.scratchOverflow[0]);
  FreeChain(state.scratchOverflow[1]);
}

}  // namespace qvx::player
