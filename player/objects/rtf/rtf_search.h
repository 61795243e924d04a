// Finding text in a document, word by word, and the selection ranges the
// rich-text object keeps: every found word becomes a range.
#pragma once

#include <cstdint>

#include "objects/rtf/rtf_document.h"

namespace qvx::player {

inline constexpr std::int32_t kRtfFindFirst = 0;
inline constexpr std::int32_t kRtfFindNext = 1;
inline constexpr std::int32_t kRtfFindAll = 2;

// Sets the search string (at most 255 bytes), the whole-word flag and the
// mode, and puts the search position at the start.
void StartRtfSearch(RtfDocument& document, const char* text, bool wholeWord, std::int32_t mode);
// Searches from the search position in the document's mode; true when a
// match was selected.
bool FindRtfText(RtfDocument& document);

// Appends a range (nothing changes when memory runs out).
void AddRtfSelectionRange(RtfDocument& document, const RtfRange& range);

}  // namespace qvx::player
