// Editing a document: format changes over a range, inserting a parsed
// fragment, stepping a position back. Positions come from events and from
// earlier edits, so every one is bounded by the document before use.
#include <algorithm>
#include <tuple>
#include <utility>

#include "objects/rtf/rtf_document.h"
#include "objects/rtf/rtf_layout.h"

namespace qvx::player {

namespace {

// The change with its font and colours as table indexes of the document.
struct ResolvedChange {
  // Held by reference, so the change must outlive this object.
  const RtfFormatChange& change;
  std::int32_t font = 0;
  std::int32_t textColour = 0;
  std::int32_t backColour = 0;
  std::int32_t outlineColour = 0;
  std::int32_t hatchColour = 0;
};

constexpr COLORREF kPaletteRelative = 0x02000000;

// A colour of -1 means none and gives index 0. Any other loses its high byte and gets the
// palette-relative one, so 0x000000FF is looked up as 0x020000FF.
std::int32_t ColourIndex(RtfDocument& document, std::int32_t colour) {
  if (colour == -1) return 0;
  return UseRtfColour(document, -1, (static_cast<COLORREF>(colour) & 0x00FFFFFF) | kPaletteRelative);
}

ResolvedChange Resolve(RtfDocument& document, const RtfFormatChange& change) {
  ResolvedChange resolved{change};
  // Only attributes that are both masked and switched on need a colour; those switched off keep
  // index 0.
  const std::uint32_t on = change.mask & change.values;
  // The font goes by the mask alone, just as Changed copies it.
  if (change.mask & kRtfFontSet) resolved.font = UseRtfFont(document, change);
  if (on & kRtfTextColourSet) resolved.textColour = ColourIndex(document, static_cast<std::int32_t>(change.textColour));
  if (on & kRtfBackColourSet) resolved.backColour = ColourIndex(document, static_cast<std::int32_t>(change.backColour));
  if (on & kRtfOutline) resolved.outlineColour = ColourIndex(document, change.outlineColour);
  if (on & kRtfHatch) resolved.hatchColour = ColourIndex(document, change.hatchColour);
  return resolved;
}

// Works on a copy and leaves the run alone, so ApplyRtfFormat can also use it to ask whether a run
// would change at all.
RtfCharFormat Changed(const RtfCharFormat& format, const ResolvedChange& resolved) {
  const RtfFormatChange& change = resolved.change;
  const std::uint32_t mask = change.mask;
  RtfCharFormat result = format;
  // Bits outside the mask survive and those inside come from the change: flags 0110 with mask 0011
  // and values 0001 give 0101.
  result.flags = (format.flags & ~mask) | (change.values & mask);
  if (mask & kRtfFontSet) result.font = resolved.font;
  if (mask & kRtfSizeSet) result.size = change.size;
  // Switching a colour off resets its index to 0. A leftover index would make two runs that look
  // alike compare as different and keep them from merging.
  if (mask & kRtfTextColourSet) result.textColour = (change.values & kRtfTextColourSet) ? resolved.textColour : 0;
  if (mask & kRtfBackColourSet) result.backColour = (change.values & kRtfBackColourSet) ? resolved.backColour : 0;
  if (mask & kRtfOutline) {
    const bool on = (change.values & kRtfOutline) != 0;
    result.outlineWidth = on ? change.outlineWidth : 0;
    result.outlineColour = on ? resolved.outlineColour : 0;
  }
  if (mask & kRtfHatch) result.hatchColour = (change.values & kRtfHatch) ? resolved.hatchColour : 0;
  return result;
}

// Narrows a run to its format, so comparisons ignore its start, length and cache entry.
const RtfCharFormat& FormatOf(const RtfRun& run) { return run; }

// Splits the run holding `character` there; the index of the run that
// starts at `character` afterwards (the run count when it is the end).
std::size_t SplitRunAt(RtfDocument& document, RtfParagraph& paragraph, std::int32_t character) {
  auto& runs = paragraph.runs;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    RtfRun& run = runs[i];
    // A character on a run boundary ends here, and nothing is split.
    if (character <= run.start) return i;
    if (character < run.start + run.length) {
      RtfRun tail = run;
      tail.start = character;
      tail.length = run.start + run.length - character;
      // The tail starts as a copy of the run, and two runs must not both claim one cache entry.
      tail.cacheEntry = -1;
      // Shortened only after the tail's length was worked out from the old one. A run at 4 of
      // length 10, split at 7, leaves 3 characters here and 7 in the tail.
      run.length = character - run.start;
      // The insertion may move the runs in memory, so `run` must not be used after it.
      runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(i + 1), tail);
      return i + 1;
    }
  }
  return runs.size();
}

// Merges neighbours of the same format (the earlier run grows).
void MergeEqualRuns(RtfDocument& document, RtfParagraph& paragraph) {
  // Compacts the list in place: `kept` counts the finished runs and is also the next slot to
  // write, so it never passes the run being read.
  auto& runs = paragraph.runs;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    // Equal formats are not enough: the runs must also touch, or the longer run would cover
    // characters that belong to neither.
    if (kept > 0 && FormatOf(runs[kept - 1]) == FormatOf(runs[i]) && runs[i].length >= 0 &&
        runs[kept - 1].start + runs[kept - 1].length == runs[i].start) {
      runs[kept - 1].length += runs[i].length;
      // The absorbed run is about to vanish from the list, so its font is let go first.
      DropRtfRunFont(document, runs[i]);
      continue;
    }
    if (kept != i) runs[kept] = runs[i];
    ++kept;
  }
  runs.resize(kept);
}

// Old and new rectangles of a changed paragraph, joined.
void Join(RtfRect& redraw, bool& any, const RtfRect& rect) {
  if (!any) {
    // The first rectangle replaces whatever the caller left in `redraw`; only later ones widen it.
    redraw = rect;
    any = true;
    return;
  }
  redraw.left = std::min(redraw.left, rect.left);
  redraw.top = std::min(redraw.top, rect.top);
  redraw.right = std::max(redraw.right, rect.right);
  redraw.bottom = std::max(redraw.bottom, rect.bottom);
}

bool Before(const RtfPosition& a, const RtfPosition& b) {
  // The fields count in this order, so any place in paragraph 2 comes before any in paragraph 3.
  return std::tie(a.paragraph, a.line, a.character) < std::tie(b.paragraph, b.line, b.character);
}

}  // namespace

// Here the end of the range is not included. Returns 1 with `redraw` set when something changed,
// and 0 with `redraw` untouched otherwise.
std::int32_t ApplyRtfFormat(RtfDocument& document, RtfRect& redraw, const RtfRange& range,
                            const RtfFormatChange& change) {
  RtfPosition start = range.start;
  RtfPosition end = range.end;
  if (Before(end, start)) std::swap(start, end);
  // An empty range changes nothing, not even the alignment.
  if (start == end) return 0;
  if (start.text < 0 || static_cast<std::size_t>(start.text) >= document.texts.size()) return 0;
  RtfText& text = document.texts[static_cast<std::size_t>(start.text)];
  if (text.paragraphs.empty()) return 0;
  const auto last = static_cast<std::int32_t>(text.paragraphs.size()) - 1;
  if (start.paragraph < 0 || start.paragraph > last) return 0;
  // An end outside the text is pulled back to it, while a start outside was refused above.
  end.paragraph = std::clamp(end.paragraph, start.paragraph, last);

  // Resolved once, after the range has passed its checks, so every paragraph gets the same table
  // indexes.
  const ResolvedChange resolved = Resolve(document, change);
  std::vector<std::pair<std::int32_t, RtfRect>> changed;
  for (std::int32_t p = start.paragraph; p <= end.paragraph; ++p) {
    RtfParagraph& paragraph = text.paragraphs[static_cast<std::size_t>(p)];
    const std::int32_t length = paragraph.Length();
    // A range from paragraph 1, character 5 to paragraph 3, character 2 covers 1 from character 5
    // on, all of 2, and the first two characters of 3.
    const std::int32_t from = p == start.paragraph ? std::clamp(start.character, 0, length) : 0;
    const std::int32_t to = p == end.paragraph ? std::clamp(end.character, 0, length) : length;
    bool paragraphChanged = false;
    if (from < to) {
      const std::int32_t atFrom = RtfRunAtCharacter(paragraph, from);
      // The run is split only if the change would alter it. One left whole across the border
      // already has the wanted format, and the loop below passes over it.
      if (!paragraph.runs.empty() && Changed(paragraph.runs[static_cast<std::size_t>(atFrom)], resolved) !=
                                         FormatOf(paragraph.runs[static_cast<std::size_t>(atFrom)])) {
        SplitRunAt(document, paragraph, from);
      }
      if (to < length) {
        // Looked up after the first split, which may have shifted the run indexes.
        const std::int32_t atTo = RtfRunAtCharacter(paragraph, to);
        if (!paragraph.runs.empty() && Changed(paragraph.runs[static_cast<std::size_t>(atTo)], resolved) !=
                                           FormatOf(paragraph.runs[static_cast<std::size_t>(atTo)])) {
          SplitRunAt(document, paragraph, to);
        }
      }
      for (RtfRun& run : paragraph.runs) {
        // Only runs wholly inside the range are changed. One run of 10 characters with a range
        // from 3 to 6 has become 0 to 3, 3 to 6 and 6 to 10, and just the middle one passes.
        if (run.start < from || run.start + run.length > to || run.length <= 0) continue;
        const RtfCharFormat now = Changed(run, resolved);
        if (now == FormatOf(run)) continue;
        // Assigns the format part alone, so the run keeps its place in the text.
        static_cast<RtfCharFormat&>(run) = now;
        DropRtfRunFont(document, run);
        paragraphChanged = true;
      }
      if (paragraphChanged) MergeEqualRuns(document, paragraph);
    }
    // An alignment of -1 leaves the paragraph's own. This also applies to a last paragraph that
    // the range only touches at character 0.
    if (change.alignment != -1 && paragraph.alignment != change.alignment) {
      paragraph.alignment = change.alignment;
      paragraphChanged = true;
    }
    if (paragraphChanged) {
      // The old rectangle is saved before the new layout, because the area the paragraph used to
      // cover must be redrawn too.
      changed.emplace_back(p, paragraph.rect);
      paragraph.words.clear();
      paragraph.lines.clear();
      LayoutRtfParagraph(document, paragraph);
    }
  }
  if (changed.empty()) return 0;
  // Placed once all changed paragraphs are laid out; the new rectangles joined below are only
  // right after this.
  LayoutRtfRects(document);
  bool any = false;
  for (const auto& [p, old] : changed) {
    Join(redraw, any, old);
    Join(redraw, any, text.paragraphs[static_cast<std::size_t>(p)].rect);
  }
  return 1;
}

namespace {

// Splits the paragraph at the character: a new paragraph before it takes
// its format, its text and runs up to there; the paragraph keeps the rest.
RtfParagraph& SplitRtfParagraph(RtfText& text, std::size_t index, std::int32_t character) {
  // The new paragraph ends up at `index` and the rest moves to `index` + 1. Neither has a valid
  // layout yet, so the caller must lay out both.
  RtfParagraph& target = text.paragraphs[index];
  RtfParagraph before;
  static_cast<RtfParagraphFormat&>(before) = target;
  before.text.assign(target.text, 0, static_cast<std::size_t>(character));
  std::vector<RtfRun> rest;
  for (RtfRun run : target.runs) {
    const std::int32_t runEnd = run.start + run.length;
    // A run across the split passes both tests and lands on both sides. Runs 0 to 4 and 4 to 10
    // split at 6 leave 0 to 4 and 4 to 6 before it, and a run of length 4 starting at 0 after it.
    if (run.start < character) {
      RtfRun head = run;
      head.length = std::min(runEnd, character) - run.start;
      head.cacheEntry = -1;
      before.runs.push_back(head);
    }
    if (runEnd > character) {
      RtfRun tail = run;
      tail.start = std::max(run.start, character) - character;
      tail.length = runEnd - std::max(run.start, character);
      tail.cacheEntry = -1;
      rest.push_back(tail);
    }
  }
  target.text.erase(0, static_cast<std::size_t>(character));
  target.runs = std::move(rest);
  // The insertion shifts the paragraphs, so references to them taken earlier, `target` included,
  // no longer name the same one.
  return *text.paragraphs.insert(text.paragraphs.begin() + static_cast<std::ptrdiff_t>(index), std::move(before));
}

// Appends the fragment paragraph's text and runs; its first run joins the
// last one when their formats are equal.
void AppendRtfParagraphContent(RtfParagraph& target, const RtfParagraph& source) {
  // Measured before the text is added, since the new runs start where the old text ended.
  const std::int32_t offset = target.Length();
  target.text += source.text;
  for (std::size_t i = 0; i < source.runs.size(); ++i) {
    RtfRun run = source.runs[i];
    run.start += offset;
    // The cache entry was made for the source's run, so the copy starts without one.
    run.cacheEntry = -1;
    if (i == 0 && !target.runs.empty() && FormatOf(target.runs.back()) == FormatOf(run) &&
        target.runs.back().start + target.runs.back().length == run.start) {
      target.runs.back().length += run.length;
      continue;
    }
    target.runs.push_back(run);
  }
}

// Inserts the fragment paragraph's bytes and runs into the target at the character.
void InsertRtfContent(RtfDocument& document, RtfParagraph& target, const RtfParagraph& source,
                      std::int32_t character) {
  // Splitting first means that each run from `at` on starts at or after the character and can be
  // shifted as a whole.
  const std::size_t at = SplitRunAt(document, target, character);
  const std::int32_t length = source.Length();
  target.text.insert(static_cast<std::size_t>(character), source.text);
  // With runs 0 to 3 and 3 to 6, inserting 2 bytes at 4 first splits off 4 to 6, then moves it to
  // 6 to 8, which frees 4 to 6 for the new text.
  for (std::size_t i = at; i < target.runs.size(); ++i) target.runs[i].start += length;
  std::vector<RtfRun> inserted;
  for (RtfRun run : source.runs) {
    run.start += character;
    run.cacheEntry = -1;
    inserted.push_back(run);
  }
  target.runs.insert(target.runs.begin() + static_cast<std::ptrdiff_t>(at), inserted.begin(), inserted.end());
  // Rejoins the halves of the split run with the inserted text when their formats match.
  MergeEqualRuns(document, target);
}

// Lays out the one paragraph from scratch. Its place in the document is only settled by
// LayoutRtfRects, which the caller runs once at the end.
void LayOut(RtfDocument& document, RtfParagraph& paragraph) {
  for (RtfRun& run : paragraph.runs) DropRtfRunFont(document, run);
  paragraph.words.clear();
  paragraph.lines.clear();
  LayoutRtfParagraph(document, paragraph);
}

}  // namespace

std::int32_t InsertRtfFragment(RtfDocument& document, RtfRect& redraw, const RtfPosition& position,
                               RtfDocument& fragment) {
  // A document without texts gets an empty one, so the clamp below has a valid range.
  if (document.texts.empty()) {
    document.texts.emplace_back();
    document.currentTextIndex = 0;
  }
  const auto lastText = static_cast<std::int32_t>(document.texts.size()) - 1;
  RtfText& text = document.texts[static_cast<std::size_t>(std::clamp(position.text, 0, lastText))];
  auto& paragraphs = text.paragraphs;
  // The index may equal the paragraph count, which means appending.
  std::int32_t paragraphIndex = std::clamp(position.paragraph, 0, static_cast<std::int32_t>(paragraphs.size()));
  std::int32_t character = std::max(0, position.character);
  std::int32_t firstChanged = paragraphIndex;
  // Taken before the layout changes it, to size the redraw area at the end.
  const std::int32_t oldHeight = document.height;
  bool any = false;
  for (const RtfText& fragmentText : fragment.texts) {
    for (const RtfParagraph& source : fragmentText.paragraphs) {
      any = true;
      if (static_cast<std::size_t>(paragraphIndex) >= paragraphs.size()) {
        // Past the last paragraph: the fragment's paragraph is appended.
        RtfParagraph& added = paragraphs.emplace_back();
        static_cast<RtfParagraphFormat&>(added) = source;
        AppendRtfParagraphContent(added, source);
        LayOut(document, added);
        // A line feed closes the paragraph, so the next one of the fragment starts a new
        // paragraph.
        if (!source.text.empty() && source.text.back() == '\n') {
          ++paragraphIndex;
          character = 0;
        } else {
          character = added.Length();
        }
        continue;
      }
      RtfParagraph& target = paragraphs[static_cast<std::size_t>(paragraphIndex)];
      // Never after the paragraph's closing line feed.
      character = std::clamp(character, 0, std::max(0, target.Length() - 1));
      if (!source.text.empty() && source.text.back() == '\n') {
        // Inserting "X\n" at character 2 of "Hello\n" gives "HeX\n" and "llo\n". The split makes
        // `target` stale, so the second half is reached by its index below.
        RtfParagraph& before = SplitRtfParagraph(text, static_cast<std::size_t>(paragraphIndex), character);
        // The first half takes the fragment's paragraph format, while the rest keeps the one it
        // had.
        static_cast<RtfParagraphFormat&>(before) = source;
        AppendRtfParagraphContent(before, source);
        LayOut(document, before);
        LayOut(document, paragraphs[static_cast<std::size_t>(paragraphIndex) + 1]);
        // Moves on to the start of the second half, so further fragment paragraphs go in ahead of
        // it.
        ++paragraphIndex;
        character = 0;
      } else {
        InsertRtfContent(document, target, source, character);
        LayOut(document, target);
        // Without a line feed the paragraph stays open, and the next piece follows directly after
        // this one.
        character += source.Length();
      }
    }
  }
  if (!any) return 0;
  LayoutRtfRects(document);
  const RtfParagraph* first = document.Paragraph(static_cast<std::int32_t>(&text - document.texts.data()),
                                                 std::min(firstChanged, static_cast<std::int32_t>(paragraphs.size()) - 1));
  // The insertion can move everything below it, so the redraw area spans the full width and runs
  // from the first changed paragraph to the lower of the old and new bottoms.
  redraw.left = 0;
  redraw.top = first ? first->rect.top : 0;
  redraw.right = std::max(document.width, document.view.right - document.view.left);
  redraw.bottom = std::max(document.height, oldHeight);
  return 1;
}

void StepRtfPositionBack(const RtfDocument& document, RtfPosition& position) {
  if (position.character > 0) {
    --position.character;
  } else if (position.paragraph > 0) {
    --position.paragraph;
    const RtfParagraph* paragraph = document.Paragraph(position.text, position.paragraph);
    // Lands on the last character of the previous paragraph, its closing line feed if it has one:
    // for "ab\n" that is character 2. An empty paragraph gives 0.
    position.character = paragraph ? std::max(0, paragraph->Length() - 1) : 0;
  } else if (position.text > 0) {
    --position.text;
  } else {
    // The very first position stays as it is.
    return;
  }
  if (const RtfParagraph* paragraph = document.Paragraph(position.text, position.paragraph)) {
    // Word and line depend on the character, so they are looked up again after the step; without a
    // paragraph there they keep their old values.
    position.word = RtfWordAtCharacter(*paragraph, position.character);
    position.line = RtfLineAtCharacter(*paragraph, position.character);
  }
}

}  // namespace qvx::player
