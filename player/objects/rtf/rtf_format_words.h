// The reader's format records (one per group and per style) and the
// character and paragraph words that change them.
#pragma once

#include <cstdint>

#include "objects/rtf/rtf_document.h"
#include "objects/rtf/rtf_tokens.h"

namespace qvx::player {

struct RtfFormatRecord {
  std::int32_t style = 0;
  std::int32_t basedOn = -1;
  std::int32_t next = -1;
  char name[kRtfNameLength + 1] = {};
  RtfParagraphFormat paragraph;
  RtfCharFormat character;
  std::int32_t nextTabKind = 0;  // of the stop being defined
};

// Default formats, tab stops every `defaultTab` twips (none counted).
RtfFormatRecord FreshRtfFormat(std::int32_t defaultTab, std::int32_t font);
// Resets the paragraph format as "\pard" does.
void ResetRtfParagraphFormat(RtfParagraphFormat& paragraph, std::int32_t defaultTab);
// Adds a stop at `position` while the record has fewer than twelve.
void AddRtfTabStop(RtfFormatRecord& record, std::int32_t position, std::int32_t defaultTab);

// Applies a character or paragraph word to the record; false when the
// token is no such word.
bool ApplyRtfFormatWord(const RtfDocument& document, RtfFormatRecord& record, const RtfToken& token,
                        bool& inTable, std::int32_t defaultFont, std::int32_t defaultTab = 720);

// The family byte of a font-table word ("\froman" 16 ...), -1 for other words.
std::int32_t RtfFontFamilyOfWord(std::int32_t code);

}  // namespace qvx::player
