// A text object's life: its paragraphs read from the definition (every
// count and offset checked against the block), its own text, the choice
// of paragraph and its destruction.
#include "objects/kinds/text_object.h"

#include <algorithm>
#include <cstring>

#include "objects/kinds/font_override.h"
#include "qvx/memory.h"
#include "qvx/object_definition.h"
#include "qvx/object_parts.h"
#include "qvx/run_header.h"

namespace qvx::player {

KindBlock TextPropertiesOf(const ObjectHeader& object) {
  return KindBlock(reinterpret_cast<const std::uint8_t*>(object.properties), kPropertyKindData);
}

// The stored count is cut to the offsets that fit: a count of 5 in a block of 28 bytes gives (28 -
// 16) / 4 = 3. A count of zero or less gives 0.
std::int32_t StoredParagraphCount(const KindBlock& block) {
  const std::int32_t count = block.I32(kTextParagraphCount);
  if (count <= 0) return 0;
  const std::size_t room = block.bytes().size() > kTextParagraphOffsets
                               ? (block.bytes().size() - kTextParagraphOffsets) / sizeof(std::uint32_t)
                               : 0;
  return static_cast<std::int32_t>(std::min<std::size_t>(static_cast<std::size_t>(count), room));
}

// An offset of 0 means "no such paragraph", so callers test the result before adding a field
// offset to it. An offset at which the text would be misaligned for wchar_t is refused in the same
// way.
std::size_t ParagraphAt(const KindBlock& block, std::int32_t index) {
  if (index < 0 || index >= StoredParagraphCount(block)) return 0;
  const std::size_t at = block.U32(kTextParagraphOffsets + 4 * static_cast<std::size_t>(index));
  // The text is read in place as 16-bit units.
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(block.bytes().data()) + at;
  return at != 0 && block.Holds(at, kParagraphText) && address % alignof(wchar_t) == 0 ? at : 0;
}

std::wstring_view ParagraphText(const KindBlock& block, std::int32_t index) {
  const std::size_t at = ParagraphAt(block, index);
  if (!at) return {};
  const std::span<const std::uint8_t> bytes = block.bytes();
  const auto* text = reinterpret_cast<const wchar_t*>(bytes.data() + at + kParagraphText);
  // ParagraphAt has made sure that the paragraph's head fits, so this subtraction cannot wrap. An
  // unterminated text ends with the last whole unit in the block.
  const std::size_t room = (bytes.size() - at - kParagraphText) / sizeof(wchar_t);
  std::size_t length = 0;
  while (length < room && text[length] != L'\0') ++length;
  return {text, length};
}

std::wstring_view ShownText(const ObjectHeader& object) {
  const TextFields& fields = TextOf(object);
  // A definition without paragraphs shows the own text, or nothing.
  const KindBlock block = TextPropertiesOf(object);
  // The own text is chosen by any negative paragraph, and also by an index whose paragraph the
  // block does not hold.
  if (fields.paragraph >= 0 && ParagraphAt(block, fields.paragraph)) return ParagraphText(block, fields.paragraph);
  return fields.ownText ? std::wstring_view(fields.ownText) : std::wstring_view();
}

std::int32_t CreateTextObject(ObjectHeader* object, const std::uint8_t* properties, ObjectCreateParams* params) {
  TextFields& fields = TextOf(*object);
  fields.cleared = 0;
  fields.needsMeasuring = 1;
  fields.paragraph = 0;
  // The buffer pointer and its size must be set before SetTextObjectText runs below, since that
  // reads both to decide whether it can reuse the buffer.
  fields.ownText = nullptr;
  fields.ownTextBytes = 0;
  fields.fontOverride = 0;
  const KindBlock block(properties, kPropertyKindData);
  fields.displayWidth = object->width = block.I32(kTextDisplayWidth);
  fields.displayHeight = object->height = block.I32(kTextDisplayHeight);
  fields.paragraphCount = StoredParagraphCount(block);
  const std::size_t first = ParagraphAt(block, 0);
  // The first paragraph's colour serves the whole object. Choosing another paragraph later does
  // not change it.
  fields.colour = first ? block.U32(first + kParagraphColour) : 0;
  fields.creationFlags = params ? static_cast<std::uint8_t>(params->creationFlags & 0xFF) : 0;
  // Without this flag the own text stays null until a text is set or a different paragraph is
  // selected.
  if (fields.creationFlags & kTextKeepsOwnText) SetTextObjectText(*object, ParagraphText(block, 0));
  return 0;
}

void DestroyTextObject(ObjectHeader* object, bool) {
  TextFields& fields = TextOf(*object);
  FreeBlock(fields.ownText);  // nulls the pointer
  fields.ownTextBytes = 0;
  ReleaseFontOverride(*object, fields.fontOverride);
}

void SetTextObjectText(ObjectHeader& object, std::wstring_view text) {
  TextFields& fields = TextOf(object);
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  // ownTextBytes is a signed 32-bit field, so a larger size could not be recorded.
  if (bytes > static_cast<std::size_t>(INT32_MAX)) return;
  wchar_t* buffer = fields.ownText;
  // ownTextBytes is the buffer's capacity, not the text's length. With 16-bit units "hello" takes
  // 12 bytes; a following "hi" needs 6, reuses the buffer and leaves the 12 in place.
  if (!buffer || static_cast<std::size_t>(fields.ownTextBytes) < bytes) {
    // The text may lie in the buffer being replaced: copy before freeing.
    wchar_t* grown = nullptr;
    if (!AllocateBlock(text.size() + 1, grown, false)) return;
    std::copy(text.begin(), text.end(), grown);
    grown[text.size()] = L'\0';
    FreeBlock(fields.ownText);
    fields.ownText = grown;
    fields.ownTextBytes = static_cast<std::int32_t>(bytes);
  } else {
    // The text may be a view into this same buffer, so the regions can overlap and memcpy would
    // not do.
    std::memmove(buffer, text.data(), text.size() * sizeof(wchar_t));
    buffer[text.size()] = L'\0';
  }
  fields.needsMeasuring = 1;
}

std::int32_t SelectTextParagraph(ObjectHeader& object, std::int32_t index) {
  TextFields& fields = TextOf(object);
  // With 3 paragraphs, 7 becomes 2 and -5 becomes -1. With none, the upper bound is raised to -1,
  // which keeps the range valid for clamp.
  index = std::clamp(index, kOwnTextParagraph, std::max(fields.paragraphCount - 1, kOwnTextParagraph));
  if (index == fields.paragraph) return 0;
  fields.paragraph = index;
  // The chosen paragraph is also copied into the own text, so code that reads the own text sees
  // what was last selected. Index -1 leaves the buffer as it was.
  if (index >= 0) SetTextObjectText(object, ParagraphText(TextPropertiesOf(object), index));
  fields.needsMeasuring = 1;
  const ObjectSprite* sprite = (object.flags & kObjectHasSprite) ? SpriteOf(&object) : nullptr;
  return sprite && (sprite->visibility & kVisibleHidden) ? 0 : 1;
}

std::uint8_t TextObjectCreationFlags(const ObjectHeader& object) {
  // The kind is checked first because TextOf treats the object's kind fields as text fields
  // whatever the object is.
  return object.kind == kKindText ? TextOf(object).creationFlags : 0;
}

}  // namespace qvx::player
