/*
 * Turns character and paragraph control words into changes of a format record. ApplyRtfFormatWord
 * is the entry: it switches on the token's code, edits the record in place and reports whether the
 * word was one of its own. Fonts and colours are stored as indexes looked up in the document, so
 * its tables must be filled before the words that refer to them. Tab stops are built over several
 * words: a kind word leaves its value in the record, and the next stop takes it. The caller's
 * `inTable` flag carries over between calls and blocks paragraph resets and alignment.
 */
#include "objects/rtf/rtf_format_words.h"

namespace qvx::player {

namespace {

void SetFlag(RtfCharFormat& format, std::uint32_t flag, bool on) {
  if (on) {
    format.flags |= flag;
  } else {
    format.flags &= ~flag;
  }
}

// The whole array is filled although the count is 0, so default stops can be read past the defined
// ones. With a default of 720 they lie at 720, 1440, 2160 and so on.
void ResetStops(RtfParagraphFormat& paragraph, std::int32_t defaultTab) {
  paragraph.tabCount = 0;
  for (std::int32_t i = 0; i < kRtfTabStops; ++i) {
    paragraph.tabs[static_cast<std::size_t>(i)] = {0, (i + 1) * defaultTab};
  }
}

}  // namespace

// The kind awaiting the next tab stop belongs to the record, not the paragraph format, so it
// survives this reset.
void ResetRtfParagraphFormat(RtfParagraphFormat& paragraph, std::int32_t defaultTab) {
  paragraph.firstIndent = paragraph.leftIndent = paragraph.rightIndent = 0;
  paragraph.spaceBefore = paragraph.spaceAfter = 0;
  paragraph.lineSpacing = 1000;
  paragraph.alignment = 0;
  ResetStops(paragraph, defaultTab);
}

// `font` is stored as an index just as given; "\plain", by contrast, looks its default font up by
// number.
RtfFormatRecord FreshRtfFormat(std::int32_t defaultTab, std::int32_t font) {
  RtfFormatRecord record;
  ResetRtfParagraphFormat(record.paragraph, defaultTab);
  record.character.font = font;
  return record;
}

// Writes the stop into the next free slot and refills the slots after it with defaults counted
// from its position. With a default of 720, a first stop at 1000 is followed by 1720 and 2440; a
// second at 2000 replaces the 1720 and is followed by 2720. Stops keep the order they arrive in
// and are not sorted.
void AddRtfTabStop(RtfFormatRecord& record, std::int32_t position, std::int32_t defaultTab) {
  RtfParagraphFormat& paragraph = record.paragraph;
  // A full list ignores further stops.
  if (paragraph.tabCount < 0 || paragraph.tabCount >= kRtfTabStops) return;
  auto& tabs = paragraph.tabs;
  tabs[static_cast<std::size_t>(paragraph.tabCount)] = {record.nextTabKind, position};
  for (std::int32_t i = paragraph.tabCount + 1, k = 1; i < kRtfTabStops; ++i, ++k) {
    tabs[static_cast<std::size_t>(i)] = {0, position + k * defaultTab};
  }
  ++paragraph.tabCount;
  // A kind applies to one stop only; the next is plain unless another kind word comes first.
  record.nextTabKind = 0;
}

// The values are the Windows FF_ family constants, which sit in the high four bits of
// lfPitchAndFamily and leave the pitch at its default. 0 is a real answer, "no particular family",
// so words that name no family return -1.
std::int32_t RtfFontFamilyOfWord(std::int32_t code) {
  switch (code) {
    case RtfWordCode("fnil"):
    case RtfWordCode("ftech"):
      return 0;
    case RtfWordCode("froman"):
      return 16;
    case RtfWordCode("fswiss"):
      return 32;
    case RtfWordCode("fmodern"):
      return 48;
    case RtfWordCode("fscript"):
      return 64;
    case RtfWordCode("fdecor"):
      return 80;
    default:
      return -1;
  }
}

bool ApplyRtfFormatWord(const RtfDocument& document, RtfFormatRecord& record, const RtfToken& token, bool& inTable,
                        std::int32_t defaultFont, std::int32_t defaultTab) {
  RtfCharFormat& character = record.character;
  RtfParagraphFormat& paragraph = record.paragraph;
  const std::int32_t n = token.parameter;
  const bool on = n != 0;  // no parameter counts as on
  switch (token.code) {
    case RtfWordCode("b"):
      SetFlag(character, kRtfBold, on);
      return true;
    case RtfWordCode("i"):
      SetFlag(character, kRtfItalic, on);
      return true;
    case RtfWordCode("v"):
      SetFlag(character, kRtfHidden, on);
      return true;
    case RtfWordCode("caps"):
      SetFlag(character, kRtfCapitals, on);
      return true;
    case RtfWordCode("scaps"):
      SetFlag(character, kRtfSmallCapitals, on);
      return true;
    case RtfWordCode("strike"):
      SetFlag(character, kRtfStrike, on);
      return true;
    case RtfWordCode("marker"):
      SetFlag(character, kRtfMarker, on);
      return true;
    case kRtfInverseWord:
      SetFlag(character, kRtfInverse, on);
      return true;
    case RtfWordCode("ul"):
    case RtfWordCode("uld"):
    case RtfWordCode("ulw"):
    case RtfWordCode("uldb"):
      SetFlag(character, kRtfUnderline, on);
      return true;
    case RtfWordCode("ulnone"):
      SetFlag(character, kRtfUnderline, false);
      return true;
    // The number written in the input is the font table's own label, so it is turned into an index
    // here.
    case RtfWordCode("f"):
      character.font = RtfFontIndexOfNumber(document, n);
      character.flags |= kRtfFontSet;
      return true;
    // Counted in half-points: 24 is 12 points.
    case RtfWordCode("fs"):
      character.size = n;
      character.flags |= kRtfSizeSet;
      return true;
    case RtfWordCode("outl"):
      if (on) {
        character.flags |= kRtfOutline;
        // A bare word also arrives with a non-zero `n`, so hasParameter has to tell it apart from
        // a written width. A width in twips is rounded to pixels; the bare word means 1 pixel.
        character.outlineWidth = token.hasParameter ? (n + 7) / kRtfTwipsPerPixel : 1;
        // Turning the outline on resets its colour, so "\outlcolor" takes effect only after
        // "\outl". Hatching works the same way.
        character.outlineColour = 0;
      } else {
        character.flags &= ~kRtfOutline;
      }
      return true;
    case RtfWordCode("outlcolor"):
      character.outlineColour = RtfColourIndexOfNumber(document, n);
      return true;
    case RtfWordCode("hatch"):
      if (on) {
        character.flags |= kRtfHatch;
        character.hatchColour = 0;
      } else {
        character.flags &= ~kRtfHatch;
      }
      return true;
    case RtfWordCode("hatchcolor"):
      character.hatchColour = RtfColourIndexOfNumber(document, n);
      return true;
    // Clearing the flags is enough to drop the text colour: its index stays, but RtfRunColours
    // ignores it without the flag.
    case RtfWordCode("plain"):
      character.font = RtfFontIndexOfNumber(document, defaultFont);
      character.flags = 0;
      character.backColour = 0;
      character.size = 24;
      return true;
    case RtfWordCode("cf"):
      character.textColour = RtfColourIndexOfNumber(document, n);
      // Index 0 stands for no colour of its own: the flag goes off and the run draws in the
      // document's default text colour.
      SetFlag(character, kRtfTextColourSet, character.textColour != 0);
      return true;
    case RtfWordCode("cb"):
    case RtfWordCode("highlight"):
      character.backColour = RtfColourIndexOfNumber(document, n);
      SetFlag(character, kRtfBackColourSet, character.backColour != 0);
      return true;
    case RtfWordCode("fi"):
      paragraph.firstIndent = n;
      return true;
    case RtfWordCode("li"):
      paragraph.leftIndent = n;
      return true;
    case RtfWordCode("ri"):
      paragraph.rightIndent = n;
      return true;
    case RtfWordCode("sb"):
      paragraph.spaceBefore = n;
      return true;
    case RtfWordCode("sa"):
      paragraph.spaceAfter = n;
      return true;
    case RtfWordCode("sl"):
      paragraph.lineSpacing = n;
      return true;
    case RtfWordCode("ql"):
    case RtfWordCode("qr"):
    case kRtfQc:
    case RtfWordCode("qj"):
      if (!inTable) {
        // 0 is left, 1 right, 2 centred and 3 justified. BreakRtfLines places 3 as it does 0.
        paragraph.alignment = token.code == RtfWordCode("ql") ? 0 : token.code == RtfWordCode("qr") ? 1
                            : token.code == kRtfQc           ? 2
                                                             : 3;
      }
      return true;
    case RtfWordCode("intbl"):
      // Nothing in this function sets it back to false, so alignment words and "\pard" have no
      // effect until the caller clears it.
      inTable = true;
      return true;
    case RtfWordCode("tx"):
      AddRtfTabStop(record, n, defaultTab);
      return true;
    case RtfWordCode("tqr"):
      record.nextTabKind = 1;
      return true;
    case RtfWordCode("tqc"):
      record.nextTabKind = 2;
      return true;
    case RtfWordCode("tqdec"):
      record.nextTabKind = 3;
      return true;
    case RtfWordCode("pard"):
      if (!inTable) ResetRtfParagraphFormat(paragraph, defaultTab);
      return true;
    default:
      return false;
  }
}

}  // namespace qvx::player
