// The definition walks of image replacement: each callback sees one bank
// reference of the definition's property block and touches images only.
#include "objects/images/image_replacement.h"

#include "qvx/application_record.h"
#include "qvx/images.h"
#include "runner/banks/bank_items.h"

namespace qvx::player {

namespace {

// Number 0 names no image.
bool IsImage(const std::uint16_t* number, std::int32_t kind) { return kind == kImageBank && number && *number; }

}  // namespace

Word QVX_STDCALL MaxImageCallback(std::uint16_t* number, std::int32_t kind, Word user1, Word) {
  auto* highest = reinterpret_cast<std::int32_t*>(user1);
  // The number is only ever raised, so the caller's starting 0 survives when the definition names
  // no image, and ReplaceDefinitionColor then stops early.
  if (IsImage(number, kind) && *number > *highest) *highest = *number;
  return 0;
}

Word QVX_STDCALL FlagImageCallback(std::uint16_t* number, std::int32_t kind, Word user1, Word user2) {
  auto* table = reinterpret_cast<std::uint16_t*>(user1);
  // Numbers at or past the table's end are skipped; with a highest number of 12 the table has 13
  // entries, 0 to 12.
  if (IsImage(number, kind) && *number < user2) table[*number] = 1;
  return 0;
}

Word QVX_STDCALL ReleaseImageCallback(std::uint16_t* number, std::int32_t kind, Word user1, Word user2) {
  if (!IsImage(number, kind)) return 0;
  auto& application = *reinterpret_cast<ApplicationRecord*>(user1);
  // A result of 0 means the last reference went; an image still held elsewhere keeps its note.
  if (DeleteImage(application.mediaApp, *number) == 0 && user2) ForgetReplacedImage(application, *number);
  return 0;
}

Word QVX_STDCALL RemapImageCallback(std::uint16_t* number, std::int32_t kind, Word user1, Word user2) {
  const auto* table = reinterpret_cast<const std::uint16_t*>(user1);
  // Numbers are rewritten in place, so the release walk, which needs the old ones, has to come
  // first. With table[12] = 40, a 12 becomes 40.
  if (IsImage(number, kind) && *number < user2 && table[*number]) *number = table[*number];
  return 0;
}

}  // namespace qvx::player
