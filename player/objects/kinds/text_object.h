// The text object (kind 3): one paragraph of its definition, or a text of
// its own, drawn word-wrapped into its rectangle straight into the window
// surface through the redraw list.
#pragma once

#include <cstdint>
#include <string_view>

#include "objects/kinds/builtin_kind_record.h"
#include "objects/kinds/kind_block.h"
#include "qvx/abi.h"
#include "qvx/object_create_params.h"
#include "qvx/object_header.h"

namespace qvx::player {

// The text properties: display size, paragraph count, then the
// paragraphs' offsets from the block's start.
inline constexpr std::size_t kTextDisplayWidth = 0x04;
inline constexpr std::size_t kTextDisplayHeight = 0x08;
inline constexpr std::size_t kTextParagraphCount = 0x0C;
inline constexpr std::size_t kTextParagraphOffsets = 0x10;
// A paragraph: u16 font, u16 flags, u32 colour, then its text.
inline constexpr std::size_t kParagraphFont = 0;
inline constexpr std::size_t kParagraphFlags = 2;
inline constexpr std::size_t kParagraphColour = 4;
inline constexpr std::size_t kParagraphText = 8;

// Paragraph flags.
inline constexpr std::uint16_t kParagraphCentred = 0x1;
inline constexpr std::uint16_t kParagraphRight = 0x2;
inline constexpr std::uint16_t kParagraphVerticallyCentred = 0x4;
inline constexpr std::uint16_t kParagraphBottom = 0x8;
inline constexpr std::uint16_t kParagraphSingleLine = 0x20;
inline constexpr std::uint16_t kParagraphRightToLeft = 0x400;

// Creation flag: the object keeps its own copy of its text, and is hidden
// rather than destroyed.
inline constexpr std::uint8_t kTextKeepsOwnText = 0x4;
// The current paragraph of the object's own text.
inline constexpr std::int32_t kOwnTextParagraph = -1;

inline TextFields& TextOf(ObjectHeader& object) { return BuiltinKindFieldsOf<TextFields>(object); }
inline const TextFields& TextOf(const ObjectHeader& object) { return BuiltinKindFieldsOf<TextFields>(object); }

// The definition's text properties.
KindBlock TextPropertiesOf(const ObjectHeader& object);
// The paragraphs the block really holds: the stored count, less the
// offsets past the block's end.
std::int32_t StoredParagraphCount(const KindBlock& block);
// The offset of a paragraph in the block when its head lies inside it, else 0.
std::size_t ParagraphAt(const KindBlock& block, std::int32_t index);
// A paragraph's text, up to its terminator or the block's end; empty for
// a paragraph the block does not hold.
std::wstring_view ParagraphText(const KindBlock& block, std::int32_t index);
// The text shown: the current paragraph's, or the own text ("" for none).
std::wstring_view ShownText(const ObjectHeader& object);

// Kind routines.
std::int32_t CreateTextObject(ObjectHeader* object, const std::uint8_t* properties, ObjectCreateParams* params);
std::int32_t QVX_STDCALL MeasureTextObject(ObjectHeader* object);
std::int32_t QVX_STDCALL DrawTextObject(ObjectHeader* object);
void DestroyTextObject(ObjectHeader* object, bool fast);

// Copies the text into the object's own buffer (grown to fit; on failure
// the old text stays) and asks for measuring.
void SetTextObjectText(ObjectHeader& object, std::wstring_view text);
// Clamps the index to -1 .. count - 1; 0 when unchanged, else 1 when the
// object shows (it is to be redisplayed) and 0 when it is hidden.
std::int32_t SelectTextParagraph(ObjectHeader& object, std::int32_t index);

// The creation flags the object keeps (the low byte of its creation's).
std::uint8_t TextObjectCreationFlags(const ObjectHeader& object);

}  // namespace qvx::player
