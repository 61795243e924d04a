#include "nodes/text_object.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "framework/parameters.h"
#include "framework/results.h"

namespace qvx::nodes {

namespace {

constexpr std::int32_t kOpaque = 255;

void Changed(ObjectHeader* object) {
  if (kTextObject.changed != nullptr) kTextObject.changed(object);
}

// A heap copy of `text` with its terminator, or null without memory.
char* CopyText(std::string_view text) {
  char* copy = new (std::nothrow) char[text.size() + 1];
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

void FreeText(ObjectHeader* object) {
  char*& text = kTextObject.text.In(object);
  delete[] text;
  text = nullptr;
}

void FreeFont(ObjectHeader* object) {
  HFONT& font = kTextObject.font.In(object);
  if (font != nullptr) DeleteObject(font);
  font = nullptr;
}

}  // namespace

void CreateTextObject(ObjectHeader* object, const extension::EditDataView& edit, const TextEditLayout& layout) {
  kTextObject.colour.In(object) = edit.Read<std::uint32_t>(layout.colour);
  LOGFONTA font;
  edit.Copy(layout.font, &font, sizeof font);
  kTextObject.font.In(object) = CreateFontIndirectA(&font);
  kTextObject.transparency.In(object) = edit.Read<std::uint8_t>(layout.transparency);
  kTextObject.text.In(object) = CopyText(edit.Text(layout.text));
}

void DestroyTextObject(ObjectHeader* object) {
  FreeFont(object);
  FreeText(object);
}

Word QVX_STDCALL SetObjectText(ObjectHeader* object, Word, Word) {
  const char* text = extension::ReadTextParameter(object);
  FreeText(object);
  if (text != nullptr) kTextObject.text.In(object) = CopyText(text);
  Changed(object);
  return 0;
}

Word QVX_STDCALL SetObjectTransparency(ObjectHeader* object, Word, Word) {
  kTextObject.transparency.In(object) =
      static_cast<std::uint8_t>(std::clamp(extension::ReadIntegerParameter(object), 0, kOpaque));
  Changed(object);
  return 0;
}

Word ObjectText(ObjectHeader* object, Word) { return extension::KeptTextResult(object, kTextObject.text.In(object)); }

Word ObjectTransparency(ObjectHeader* object, Word) { return kTextObject.transparency.In(object); }

}  // namespace qvx::nodes

using qvx::nodes::kTextObject;

extern "C" {

// The runtime changes one attribute of the font by reading the whole of it
// here and handing it back to SetRunObjectFont. Without a font nothing is
// filled and the answer is 0.
std::int32_t QVX_STDCALL GetRunObjectFont(ObjectHeader* object, LOGFONTA* font) {
  HFONT current = kTextObject.font.In(object);
  if (current == nullptr || font == nullptr) return 0;
  return GetObjectA(current, sizeof *font, font);
}

// A font that cannot be created changes nothing; the rectangle, which the
// runtime passes when it also resizes the object, is not read.
void QVX_STDCALL SetRunObjectFont(ObjectHeader* object, const LOGFONTA* font, const RECT*) {
  HFONT created = font != nullptr ? CreateFontIndirectA(font) : nullptr;
  if (created == nullptr) return;
  HFONT& current = kTextObject.font.In(object);
  if (current != nullptr) DeleteObject(current);
  current = created;
  if (kTextObject.fontChanged != nullptr) kTextObject.fontChanged(object);
}

std::uint32_t QVX_STDCALL GetRunObjectTextColor(ObjectHeader* object) { return kTextObject.colour.In(object); }

qvx::Word QVX_STDCALL SetRunObjectTextColor(ObjectHeader* object, std::uint32_t colour) {
  kTextObject.colour.In(object) = colour;
  if (kTextObject.changed != nullptr) kTextObject.changed(object);
  return 0;
}

}  // extern "C"
