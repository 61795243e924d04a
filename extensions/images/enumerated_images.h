// EnumElts of the plug-ins whose edit data names images of the application's
// image bank: the runtime's routine is called for each image-number field in
// order with the field's address, and may rewrite the number in place.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"
#include "qvx/edit_data_items.h"

namespace qvx::images {

// Which fields a failure undoes, last first: those passed before it, or the
// failed field too.
enum class UndoFrom { kEarlierFields, kFailedField };

// Calls `item` for `field(0)` to `field(count - 1)`. At the first failure
// calls `undo` (when given) for the fields `from` names and returns the
// failure; else 0.
template <typename FieldAt>
Word EnumerateImageFields(std::size_t count, FieldAt field, BankItemRoutine item, BankItemRoutine undo, Word user1,
                          Word user2, UndoFrom from = UndoFrom::kEarlierFields) {
  for (std::size_t position = 0; position < count; ++position) {
    const Word failure = item(field(position), kBankItemImage, user1, user2);
    if (failure == 0) continue;
    if (undo != nullptr) {
      const std::size_t undone = from == UndoFrom::kFailedField ? position + 1 : position;
      for (std::size_t earlier = undone; earlier-- > 0;) undo(field(earlier), kBankItemImage, user1, user2);
    }
    return failure;
  }
  return 0;
}

}  // namespace qvx::images
