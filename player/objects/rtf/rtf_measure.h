// Measuring characters of a paragraph in order: a cursor over its runs that
// selects each run's font once, so that a paragraph is measured in one pass.
#pragma once

#include <cstdint>

#include "objects/rtf/rtf_layout.h"

namespace qvx::player {

class RtfRunCursor {
 public:
  struct Character {
    std::int32_t width = 0;  // pixels
    std::int32_t ascent = 0;
    std::int32_t height = 0;
    bool counts = false;  // hidden characters count only while hidden text is shown
  };

  RtfRunCursor(RtfDocument& document, RtfParagraph& paragraph) : document_(document), paragraph_(paragraph) {}

  // Characters are asked for in increasing order (any order works, slower).
  Character At(std::int32_t character);
  // The run of the character last asked for (null when none).
  RtfRun* Run() const { return run_; }

 private:
  RtfRun* RunOf(std::int32_t character);

  RtfDocument& document_;
  RtfParagraph& paragraph_;
  std::size_t index_ = 0;
  RtfRun* run_ = nullptr;
  const RtfFontCacheEntry* font_ = nullptr;
};

// Width in pixels of a tab word at its place in the line (its x).
std::int32_t RtfTabWidth(const RtfDocument& document, const RtfParagraph& paragraph, const RtfWord& word);

}  // namespace qvx::player
