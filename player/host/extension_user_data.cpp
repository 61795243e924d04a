/*
 * Finds the slot of an extension in the application record by module handle, then reads or swaps
 * the one word kept there. Both entry points go through the same search, so a get after a set
 * reaches the same slot.
 */
#include "host/extension_user_data.h"

#include "objects/extension_slots.h"

namespace qvx::player {

namespace {

ExtensionSlot* SlotOfModule(ApplicationRecord* application, HMODULE module) {
  if (!application || !module || !application->extensions) return nullptr;
  // Should two slots hold the same module, the first one counts.
  for (std::int32_t i = 0; i < application->extensionCount; ++i) {
    ExtensionSlot& slot = application->extensions[i];
    if (slot.module == module) return &slot;
  }
  return nullptr;
}

}  // namespace

Word QVX_STDCALL GetExtensionUserData(ApplicationRecord* application, HMODULE module) {
  const ExtensionSlot* slot = SlotOfModule(application, module);
  return slot ? slot->userData : 0;
}

Word QVX_STDCALL SetExtensionUserData(ApplicationRecord* application, HMODULE module, Word value) {
  ExtensionSlot* slot = SlotOfModule(application, module);
  if (!slot) return 0;
  const Word previous = slot->userData;
  slot->userData = value;
  return previous;
}

}  // namespace qvx::player
