// Fixed font measures for rich-text tests, so that layouts can be worked
// out by hand: a font of height h pixels (its description's height) has
// ascent h * 3 / 4 and every character h / 2 wide, so the 24-half-point
// default font (height 16 at zoom 100) is 16 high, 12 up and 8 wide: 120
// twips a character.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "objects/rtf/rtf_document.h"
#include "objects/rtf/rtf_layout.h"
#include "objects/rtf/rtf_metrics.h"
#include "objects/rtf/rtf_reader.h"

namespace qvx::player::test {

inline std::set<HFONT>& MeasuredFonts() {
  static std::set<HFONT> fonts;
  return fonts;
}

inline void FixedRtfMeasures(HDC, HFONT font, const LOGFONTA& description, RtfFontMeasures& measures) {
  MeasuredFonts().insert(font);
  const std::int32_t height = description.lfHeight < 0 ? -description.lfHeight : description.lfHeight;
  measures.height = height;
  measures.ascent = height * 3 / 4;
  measures.defaultWidth = height / 2;
  measures.firstCharacter = 32;
  measures.widths.assign(224, height / 2);
}

struct DocumentDeleter {
  void operator()(RtfDocument* document) const { DestroyRtfDocument(document); }
};
using DocumentPointer = std::unique_ptr<RtfDocument, DocumentDeleter>;

class FixedMetrics {
 public:
  FixedMetrics() : measurer_(FixedRtfMeasures) {}

 private:
  ScopedRtfFontMeasurer measurer_;
};

inline DocumentPointer NewDocument() { return DocumentPointer(CreateRtfDocument()); }

inline const std::uint8_t* TextBytes(std::string_view text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

// Loads RTF into a new document without a device context.
inline DocumentPointer LoadedDocument(std::string_view rtf, std::int32_t* result = nullptr) {
  DocumentPointer document = NewDocument();
  const std::int32_t loaded = LoadRtfDocument(*document, nullptr, TextBytes(rtf), rtf.size());
  if (result) *result = loaded;
  return document;
}

inline const RtfParagraph& ParagraphOf(const RtfDocument& document, std::size_t index, std::size_t text = 0) {
  return document.texts.at(text).paragraphs.at(index);
}

// The text of every paragraph of the first text, one string each.
inline std::vector<std::string> ParagraphTexts(const RtfDocument& document) {
  std::vector<std::string> texts;
  if (document.texts.empty()) return texts;
  for (const RtfParagraph& paragraph : document.texts[0].paragraphs) texts.push_back(paragraph.text);
  return texts;
}

}  // namespace qvx::player::test
