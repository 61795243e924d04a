/*
 * Finds the lowest bank slot whose entry equals a given one, using a hash map from a
 * checksum-and-size key to slots. SlotChanged only notes a slot; the work waits until Find, which
 * first has Bring re-read the noted slots and then compares the candidates under one key. Running
 * out of memory sets whole_, which makes the next search rebuild everything from the slots. A
 * change that is not reported leaves the slot under its old key.
 */
#include "banks/duplicate_index.h"

#include <algorithm>
#include <cstring>

namespace qvx::lib {

namespace {

// The bytes compared start after the BankEntry head, so reference counts do not matter. With a
// 16-byte head, a headerSize of 24 and a dataSize of 100 give 8 + 100 = 108 bytes. headerSize must
// be at least the head's size, or the unsigned subtraction wraps.
bool SameContents(const BankEntry& a, const BankEntry& b) {
  if (a.checksum != b.checksum || a.dataSize != b.dataSize || a.headerSize != b.headerSize) return false;
  const std::size_t compared = std::size_t{a.headerSize} - sizeof(BankEntry) + a.dataSize;
  return std::memcmp(&a + 1, &b + 1, compared) == 0;
}

}  // namespace

std::uint64_t DuplicateIndex::KeyOf(const BankEntry& entry) {
  // The low 16 checksum bits sit above the 32-bit data size: checksum 0x0001ABCD with size 0x40
  // gives 0xABCD00000040. Different checksums can share a key, which is why SameContents tests the
  // full value.
  return std::uint64_t{entry.checksum & 0xFFFF} << 32 | entry.dataSize;
}

void DuplicateIndex::SlotChanged(std::uint32_t slot) noexcept {
  if (whole_) return;
  try {
    changed_.push_back(slot);
  } catch (...) {
    // The note could not be stored, so the slot is covered by a full rebuild instead.
    whole_ = true;
  }
}

// Works from the recorded key and never follows the recorded entry pointer, since that entry may
// have been changed or freed by now.
void DuplicateIndex::Forget(std::uint32_t slot) {
  if (slot >= indexed_.size() || !indexed_[slot].entry) return;
  const auto found = slotsByKey_.find(indexed_[slot].key);
  if (found != slotsByKey_.end()) {
    std::vector<std::uint32_t>& slots = found->second;
    slots.erase(std::remove(slots.begin(), slots.end(), slot), slots.end());
    if (slots.empty()) slotsByKey_.erase(found);
  }
  indexed_[slot] = {};
}

void DuplicateIndex::Bring(BankEntry* const* slots, std::uint32_t used) {
  auto record = [&](std::uint32_t slot) {
    // Forgetting first lets a slot noted twice be recorded only once, and leaves an emptied slot
    // or one past `used` out of the index.
    Forget(slot);
    if (slot >= used || !slots[slot]) return;
    if (indexed_.size() < used) indexed_.resize(used);
    const std::uint64_t key = KeyOf(*slots[slot]);
    slotsByKey_[key].push_back(slot);
    indexed_[slot] = {slots[slot], key};
  };
  if (whole_) {
    indexed_.clear();
    slotsByKey_.clear();
    changed_.clear();
    for (std::uint32_t slot = 0; slot < used; ++slot) record(slot);
    // Cleared only after the loop, so an allocation failure part way leaves the rebuild still due.
    whole_ = false;
    return;
  }
  for (const std::uint32_t slot : changed_) record(slot);
  changed_.clear();
}

std::int64_t DuplicateIndex::Find(BankEntry* const* slots, std::uint32_t used, const BankEntry* entry) {
  try {
    Bring(slots, used);
  } catch (...) {
    // Bring may have stopped between its two tables, so neither is relied on until a rebuild.
    whole_ = true;
    throw;
  }
  const auto found = slotsByKey_.find(KeyOf(*entry));
  if (found == slotsByKey_.end()) return -1;
  std::int64_t lowest = -1;
  for (const std::uint32_t slot : found->second) {
    const BankEntry* other = slot < used ? slots[slot] : nullptr;
    // Slots lie in the order they were recorded, not by number, so the whole list is walked. With
    // 5, 2, 7 all equal, 5 is taken, 2 replaces it, and 7 is skipped before its bytes are
    // compared.
    if (!other || other == entry || (lowest >= 0 && slot > lowest) || !SameContents(*other, *entry)) continue;
    lowest = slot;
  }
  return lowest;
}

}  // namespace qvx::lib
