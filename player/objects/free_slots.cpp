/*
 * Tracks free object slots in a two-level bitmap: a set bit in freeSlots is a free slot, and a set
 * bit in freeSlotWords marks a freeSlots word that has at least one. The search reads the summary
 * first and so finds the lowest free slot without scanning every word. Table lengths are
 * recomputed from objectCapacity, so it must not grow without a new allocation.
 */
#include "objects/free_slots.h"

#include <algorithm>
#include <bit>

#include "qvx/memory.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kBits = 64;

// Rounds up, so 65 bits need 2 words; 0 bits still give 1.
constexpr std::int32_t WordsFor(std::int32_t bits) { return std::max((bits + kBits - 1) / kBits, 1); }
std::int32_t SlotWordsOf(const RunHeader& header) { return WordsFor(header.objectCapacity); }
std::int32_t SummaryWordsOf(const RunHeader& header) { return WordsFor(SlotWordsOf(header)); }

constexpr std::uint64_t Bit(std::int32_t index) { return std::uint64_t{1} << (index % kBits); }

}  // namespace

bool AllocateFreeSlots(RunHeader& header) {
  RunHeaderState& state = *header.state;
  return AllocateBlock(SlotWordsOf(header), state.freeSlots) &&
         AllocateBlock(SummaryWordsOf(header), state.freeSlotWords);
}

void FreeFreeSlots(RunHeader& header) {
  FreeBlock(header.state->freeSlots);
  FreeBlock(header.state->freeSlotWords);
}

void MarkAllSlotsFree(RunHeader& header) {
  RunHeaderState& state = *header.state;
  if (!state.freeSlots || !state.freeSlotWords) return;
  std::fill_n(state.freeSlotWords, SummaryWordsOf(header), 0);
  const std::int32_t capacity = std::max(header.objectCapacity, 0);
  for (std::int32_t word = 0; word < SlotWordsOf(header); ++word) {
    const std::int32_t slots = std::clamp(capacity - word * kBits, 0, kBits);
    // A capacity of 100 fills word 0 and sets the low 36 bits of word 1. The full word is a
    // separate case because shifting a 64-bit value by 64 is undefined.
    state.freeSlots[word] = slots == kBits ? ~std::uint64_t{0} : (std::uint64_t{1} << slots) - 1;
    if (slots) state.freeSlotWords[word / kBits] |= Bit(word);
  }
}

std::int32_t TakeFirstFreeSlot(RunHeader& header) {
  const RunHeaderState& state = *header.state;
  if (!state.freeSlotWords) return -1;
  for (std::int32_t summary = 0; summary < SummaryWordsOf(header); ++summary) {
    if (const std::uint64_t words = state.freeSlotWords[summary]) {
      const std::int32_t word = summary * kBits + std::countr_zero(words);
      // The summary bit promises a nonzero word here; a zero word would count 64 and give a slot
      // in the next word.
      const std::int32_t slot = word * kBits + std::countr_zero(state.freeSlots[word]);
      TakeSlot(header, slot);
      return slot;
    }
  }
  return -1;
}

bool IsSlotFree(const RunHeader& header, std::int32_t slot) {
  return slot >= 0 && slot < header.objectCapacity && header.state->freeSlots &&
         (header.state->freeSlots[slot / kBits] & Bit(slot));
}

void TakeSlot(RunHeader& header, std::int32_t slot) {
  RunHeaderState& state = *header.state;
  const std::int32_t word = slot / kBits;
  state.freeSlots[word] &= ~Bit(slot);
  // The summary bit goes only with the word's last free slot.
  if (!state.freeSlots[word]) state.freeSlotWords[word / kBits] &= ~Bit(word);
}

void ReleaseSlot(RunHeader& header, std::int32_t slot) {
  RunHeaderState& state = *header.state;
  const std::int32_t word = slot / kBits;
  state.freeSlots[word] |= Bit(slot);
  state.freeSlotWords[word / kBits] |= Bit(word);
}

}  // namespace qvx::player
