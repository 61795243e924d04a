/*
 * Reads and rewrites the fixed-offset settings inside an object's definition block, and turns
 * their flags into a Windows window style. The read and the store share one size check, so neither
 * touches a settings field until the whole record is known to fit. The store writes into the block
 * itself, so a later read returns the new name and flags. The style function works on the flags
 * alone and needs no object.
 */
#include "objects/kinds/sub_application_settings.h"

#include <cstring>

#include "qvx/memory.h"
#include "qvx/object_definition.h"
#include "runner/data/unaligned.h"

namespace qvx::player {

namespace {

// The kind data of the object's definition when its block holds the whole
// settings, name included; else null.
std::uint8_t* SettingsOf(const ObjectHeader& object) {
  auto* block = reinterpret_cast<std::uint8_t*>(object.properties);
  if (!block) return nullptr;
  const std::size_t size = GetMemorySize(block);
  if (size < kPropertyKindData + 2) return nullptr;
  const std::size_t kind = Load<std::uint16_t>(block + kPropertyKindData);
  constexpr std::size_t kSettingsBytes = kSubApplicationFileAt + kSubApplicationFileUnits * sizeof(wchar_t);
  // The order matters: with kind > size ruled out first, the unsigned size - kind cannot wrap
  // round to a huge value.
  if (kind == 0 || kind > size || size - kind < kSettingsBytes) return nullptr;
  return block + kind;
}

}  // namespace

bool ReadSubApplicationSettings(const ObjectHeader& object, SubApplicationSettings& settings) {
  const std::uint8_t* data = SettingsOf(object);
  if (!data) return false;
  settings.width = Load<std::int32_t>(data + kSubApplicationWidthAt);
  settings.height = Load<std::int32_t>(data + kSubApplicationHeightAt);
  settings.startFrame = Load<std::uint16_t>(data + kSubApplicationStartFrameAt);
  settings.flags = Load<std::uint32_t>(data + kSubApplicationFlagsAt);
  std::memcpy(settings.file, data + kSubApplicationFileAt, sizeof settings.file);
  settings.file[kSubApplicationFileUnits - 1] = 0;
  return true;
}

bool StoreSubApplicationFile(ObjectHeader& object, const wchar_t* name) {
  std::uint8_t* data = SettingsOf(object);
  if (!data) return false;
  // Zero-filled and copied whole, so nothing of a longer earlier name remains, and a null name
  // stores an empty one. A name of 300 units keeps its first 259.
  wchar_t file[kSubApplicationFileUnits] = {};
  if (name) {
    std::size_t length = 0;
    while (length < kSubApplicationFileUnits - 1 && name[length]) ++length;
    std::memcpy(file, name, length * sizeof(wchar_t));
  }
  std::memcpy(data + kSubApplicationFileAt, file, sizeof file);
  Store<std::uint32_t>(data + kSubApplicationFlagsAt,
                       Load<std::uint32_t>(data + kSubApplicationFlagsAt) & ~kSubApplicationOwnFrames);
  return true;
}

SubApplicationWindowStyle WindowStyleOfSubApplication(std::uint32_t flags) {
  SubApplicationWindowStyle result{WS_CHILD | WS_CLIPCHILDREN, 4};
  if (flags & kSubApplicationPopup) result = {WS_POPUP | WS_CLIPCHILDREN, 0};
  if (flags & kSubApplicationCaption) {
    result.style |= WS_CAPTION;
    // A caption replaces the extra value chosen above: flags 0xC0 give 0x80, flags 0x40 give 0 in
    // place of 4.
    result.extra = static_cast<std::int32_t>(flags & kSubApplicationCaptionExtra);
  }
  if (flags & kSubApplicationSystemMenu) result.style |= WS_SYSMENU;
  if (flags & kSubApplicationBorder) result.style |= WS_BORDER;
  if (flags & kSubApplicationSizingFrame) result.style |= WS_THICKFRAME;
  if (flags & kSubApplicationDialogFrame) result.style |= WS_DLGFRAME;
  if (flags & kSubApplicationClipSiblings) result.style |= WS_CLIPSIBLINGS;
  return result;
}

}  // namespace qvx::player
