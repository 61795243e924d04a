// Numbering over a whole document: the n-th word, line or paragraph across
// every text in order, and the numbers of the elements before a position.
#pragma once

#include <cstddef>
#include <cstdint>

#include "objects/rtf/rtf_document.h"

namespace qvx::player {

// The n-th element from 0 (its position filled in), null past the end.
const RtfWord* FindRtfWord(const RtfDocument& document, RtfPosition& position, std::int32_t n);
const RtfLine* FindRtfLine(const RtfDocument& document, RtfPosition& position, std::int32_t n);
const RtfParagraph* FindRtfParagraph(const RtfDocument& document, RtfPosition& position, std::int32_t n);

// The position's text, and its paragraph, line and word numbered across
// the document (the elements before it plus its own indexes).
RtfPosition RtfPositionToCounts(const RtfDocument& document, const RtfPosition& position);

// Word n's bytes (at most 127) and a zero; the length copied, 0 for no word.
inline constexpr std::size_t kRtfWordCopy = 128;
std::size_t CopyRtfWordText(const RtfDocument& document, char (&buffer)[kRtfWordCopy], std::int32_t n);

}  // namespace qvx::player
