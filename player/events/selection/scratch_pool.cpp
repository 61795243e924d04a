#include "events/selection/scratch_pool.h"

#include <algorithm>
#include <utility>

#include "qvx/memory.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

constexpr std::size_t kTakeAlignment = alignof(void*);

// An overflow block: its link to the half's previous one, then the room.
struct OverflowBlock {
  OverflowBlock* next;
  alignas(std::max_align_t) std::uint8_t room[1];
};
constexpr std::size_t kOverflowHeader = offsetof(OverflowBlock, room);

std::size_t HalfBytes(const RunHeaderState& state) { return std::size_t{state.scratchKilobytes} * 1024; }

void FreeChain(std::uint8_t*& head) {
  auto* block = reinterpret_cast<OverflowBlock*>(head);
  while (block) {
    OverflowBlock* next = block->next;
    FreeBlock(block);
    block = next;
  }
  head = nullptr;
}

}  // namespace

std::uint8_t* MakeScratchRoom(RunHeaderState& state, std::size_t bytes) {
  if (state.scratchPosition && static_cast<std::size_t>(state.scratchEnd - state.scratchPosition) >= bytes) {
    return state.scratchPosition;
  }
  // A block as large as a half, or as the take when that is larger, so that
  // the takes after this one fit in it too.
  const std::size_t room = std::max(bytes, HalfBytes(state));
  if (room > static_cast<std::size_t>(-1) - kOverflowHeader) return nullptr;
  std::uint8_t* memory = nullptr;
  if (!AllocateBlock(kOverflowHeader + room, memory, false)) return nullptr;
  auto* block = reinterpret_cast<OverflowBlock*>(memory);
  block->next = reinterpret_cast<OverflowBlock*>(state.scratchOverflow[0]);
  state.scratchOverflow[0] = memory;
  state.scratchPosition = memory + kOverflowHeader;
  state.scratchEnd = state.scratchPosition + room;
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
  FreeChain(state.scratchOverflow[0]);
  state.scratchPosition = state.scratchHalves[0];
  state.scratchEnd = state.scratchHalves[0] ? state.scratchHalves[0] + HalfBytes(state) : nullptr;
}

void FreeScratchOverflow(RunHeaderState& state) {
  FreeChain(state.scratchOverflow[0]);
  FreeChain(state.scratchOverflow[1]);
}

}  // namespace qvx::player
