// Edit-time exports that read or write the edit data of the plug-ins that
// give them a body: where the edit data keeps these fields is the plug-in's.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "framework/edit_data.h"
#include "framework/plugin_definition.h"

using qvx::Word;
using qvx::extension::kPlugin;
using qvx::extension::ReadEditField;
using qvx::extension::WriteEditField;

extern "C" {

// GetTextClr: the text colour kept in the edit data.
Word QVX_STDCALL EditTextColour(Word, const std::byte* editData) {
  return ReadEditField<std::uint32_t>(editData, kPlugin.editTextColourOffset);
}

// SetTextClr.
void QVX_STDCALL StoreEditTextColour(Word, std::byte* editData, Word colour) {
  WriteEditField(editData, kPlugin.editTextColourOffset, static_cast<std::uint32_t>(colour));
}

// EditorDisplay: the two integers at 4 and 8 of the third argument become the
// object's editor position, as floats, in the edit data (fourth argument).
void QVX_STDCALL StoreEditorPosition(Word, Word, const std::byte* position, std::byte* editData, Word) {
  std::int32_t xy[2];
  std::memcpy(xy, position + 4, sizeof xy);
  WriteEditField(editData, kPlugin.editorPositionOffset, static_cast<float>(xy[0]));
  WriteEditField(editData, kPlugin.editorPositionOffset + 4, static_cast<float>(xy[1]));
}

}  // extern "C"
