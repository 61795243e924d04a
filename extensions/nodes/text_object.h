// What the 3D text node and the text overlay share: an 8-bit text in a heap
// block the object owns, a GDI font it owns, a text colour and a
// transparency, all read by the engine in place; and the runtime's font and
// text-colour entry points on them (GetRunObjectFont, SetRunObjectFont,
// GetRunObjectTextColor, SetRunObjectTextColor). Each of the two plug-ins
// says where its object keeps them, and what the engine is told after a
// change, as the one `kTextObject`.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "framework/edit_data.h"
#include "nodes/node_definition.h"
#include "qvx/abi.h"
#include "qvx/object_header.h"

namespace qvx::nodes {

struct TextObjectDefinition {
  Field<std::uint32_t> colour;  // a COLORREF
  Field<HFONT> font;            // null when it could not be created
  Field<char*> text;            // null when there is none
  Field<std::uint8_t> transparency;
  // After a change of the text, the transparency or the colour, and after a
  // change of the font (null: the engine reads the change in place).
  void (*changed)(ObjectHeader* object) = nullptr;
  void (*fontChanged)(ObjectHeader* object) = nullptr;
};

extern const TextObjectDefinition kTextObject;

// Where the edit data keeps the settings; the text runs from `text` to its
// terminator or to the end of the edit data, whichever comes first.
struct TextEditLayout {
  std::uint16_t colour;  // u32
  std::uint16_t font;    // LOGFONTA
  std::uint16_t transparency;  // u8
  std::uint16_t text;
};

// The object's colour, font, transparency and text from the edit data.
void CreateTextObject(ObjectHeader* object, const extension::EditDataView& edit, const TextEditLayout& layout);
// Frees the font and the text.
void DestroyTextObject(ObjectHeader* object);

// "Set Text to %0": a copy of the text replaces the object's; no text, or no
// memory for the copy, leaves the object without one.
Word QVX_STDCALL SetObjectText(ObjectHeader* object, Word, Word);
// "Set Transparency to %0": clamped to 0..255.
Word QVX_STDCALL SetObjectTransparency(ObjectHeader* object, Word, Word);
// "Text$(": the object's own text, "" without one.
Word ObjectText(ObjectHeader* object, Word p);
// "Trans(".
Word ObjectTransparency(ObjectHeader* object, Word p);

}  // namespace qvx::nodes
