// Reading RTF and plain text into a rich-text document. The input is
// outside data: every size is bounded, groups nest at most
// kRtfMaximumDepth deep, and a failure leaves what was read.
#pragma once

#include <windows.h>

#include <cstdint>

#include "objects/rtf/rtf_document.h"

namespace qvx::player {

inline constexpr std::int32_t kRtfMaximumDepth = 1000;

// 1 when the input began with "{" and "\rtf" and nested within the depth
// limit; the document keeps what was read either way.
std::int32_t ParseRtf(RtfDocument& document, const std::uint8_t* bytes, std::size_t length);
// ParseRtf with the device context in the document, then the rectangles.
std::int32_t LoadRtfDocument(RtfDocument& document, HDC dc, const std::uint8_t* bytes, std::size_t length);
// 1, or 0 when a control character ended the text early.
std::int32_t ParsePlainText(RtfDocument& document, HDC dc, const std::uint8_t* bytes, std::size_t length);

// A new document parsed with the target's font, colour and font-cache
// tables (which it gives back, grown); null when parsing failed.
RtfDocument* ParseRtfFragment(RtfDocument& target, HDC dc, const std::uint8_t* bytes, std::size_t length);
RtfDocument* ParsePlainTextFragment(RtfDocument& target, HDC dc, const std::uint8_t* bytes, std::size_t length);

}  // namespace qvx::player
