/*
 * Turns an object kind into its table entry, with the range, count and loaded-module checks made
 * before either table is indexed.
 */
#include "objects/extension_slots.h"

namespace qvx::player {

ExtensionSlot* ExtensionInSlot(const ApplicationRecord& application, std::int32_t slot) {
  if (slot < 0 || slot >= application.extensionCount || !application.extensions) return nullptr;
  ExtensionSlot& extension = application.extensions[slot];
  return extension.module ? &extension : nullptr;
}

ExtensionSlot* ExtensionOfKind(const ApplicationRecord& application, std::int32_t kind) {
  if (kind < kFirstExtensionKind || kind > kLastExtensionKind) return nullptr;
  // Kind 40, for example, is slot 8.
  return ExtensionInSlot(application, kind - kFirstExtensionKind);
}

ExtensionRunRoutines* ExtensionRoutinesOfKind(const ApplicationRecord& application, std::int32_t kind) {
  if (!ExtensionOfKind(application, kind)) return nullptr;
  // The slot check covers this index too, as LoadExtensions gives both tables the same length.
  return &application.extensionRoutines[kind - kFirstExtensionKind];
}

}  // namespace qvx::player
