/*
 * Measures single characters and tabs. The cursor finds the run holding a character, keeps that
 * run's font entry until another run is reached, and reads the width from it; a tab's width
 * depends instead on where its word stands in the line.
 */
#include "objects/rtf/rtf_measure.h"

#include <algorithm>

namespace qvx::player {

RtfRun* RtfRunCursor::RunOf(std::int32_t character) {
  auto& runs = paragraph_.runs;
  if (runs.empty()) return nullptr;
  // Going back restarts at the first run; otherwise the search resumes where it stopped, which
  // needs runs sorted by start.
  if (index_ >= runs.size() || runs[index_].start > character) index_ = 0;
  while (index_ + 1 < runs.size() && runs[index_ + 1].start <= character) ++index_;
  RtfRun& run = runs[index_];
  return character >= run.start && character < run.start + run.length ? &run : nullptr;
}

RtfRunCursor::Character RtfRunCursor::At(std::int32_t character) {
  RtfRun* run = RunOf(character);
  if (run != run_) {
    run_ = run;
    font_ = run ? SelectRtfRunFont(document_, *run, false) : nullptr;
  }
  Character measured;
  if (!run || ((run->flags & kRtfHidden) && !(document_.flags & kRtfShowHidden))) return measured;
  measured.counts = true;
  if (!font_) return measured;
  measured.ascent = font_->ascent;
  measured.height = font_->height;
  // Taken unsigned: a plain char of 0xE9 can be negative and would miss its place in the widths.
  const auto byte = static_cast<std::uint8_t>(paragraph_.text[static_cast<std::size_t>(character)]);
  const std::int32_t index = byte - font_->firstCharacter;
  measured.width = index >= 0 && static_cast<std::size_t>(index) < font_->widths.size()
                       ? font_->widths[static_cast<std::size_t>(index)]
                       : font_->defaultWidth;
  return measured;
}

// With x at 1000, past the left indent, and stops at 720 and 1440, the tab spans 440 twips. With
// no stop beyond x it is 0.
std::int32_t RtfTabWidth(const RtfDocument& document, const RtfParagraph& paragraph, const RtfWord& word) {
  const RtfRun* run = nullptr;
  if (!paragraph.runs.empty()) run = &paragraph.runs[static_cast<std::size_t>(RtfRunAtCharacter(paragraph, word.first))];
  if (run && (run->flags & kRtfHidden) && !(document.flags & kRtfShowHidden)) return 0;
  const std::int32_t x = word.x;
  std::int32_t target = x;
  if (x < paragraph.leftIndent) {
    target = paragraph.leftIndent;
  } else {
    for (const RtfTabStop& stop : paragraph.tabs) {
      if (stop.position > x) {
        target = stop.position;
        break;
      }
    }
  }
  if (target == x) return 0;
  return std::max(1, (target - x + 7) / kRtfTwipsPerPixel);
}

}  // namespace qvx::player
