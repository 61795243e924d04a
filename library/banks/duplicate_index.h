// The entries of one bank by checksum, so that the search for an equal
// entry looks only at entries that may be equal instead of walking the
// whole bank. The bank tells it which slots changed; it brings those up to
// date when asked, reading each entry's checksum and sizes then.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "qvx/banks.h"

namespace qvx::lib {

class DuplicateIndex {
 public:
  // The entry of a slot was added, replaced or removed, or its contents
  // changed in place.
  void SlotChanged(std::uint32_t slot) noexcept;
  // The slot (0-based) of the lowest entry other than `entry` of the bank's
  // `slots` (the first `used`) whose checksum, sizes and bytes from offset
  // 16 on equal `entry`'s; -1 when none. May throw std::bad_alloc.
  std::int64_t Find(BankEntry* const* slots, std::uint32_t used, const BankEntry* entry);

 private:
  struct Indexed {
    const BankEntry* entry = nullptr;
    std::uint64_t key = 0;
  };
  static std::uint64_t KeyOf(const BankEntry& entry);
  void Forget(std::uint32_t slot);
  void Bring(BankEntry* const* slots, std::uint32_t used);

  std::vector<Indexed> indexed_;  // by slot
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> slotsByKey_;
  std::vector<std::uint32_t> changed_;
  bool whole_ = true;  // every slot must be read again
};

}  // namespace qvx::lib
