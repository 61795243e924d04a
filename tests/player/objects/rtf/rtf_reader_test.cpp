/*
 * Checks the RTF reader from single tokens up to whole documents. The tokenizer tests step through
 * Next and look at codes, parameters and text; the document tests load a string and compare
 * paragraph texts, runs, tables and page values. Format shows as bits in a run's flags, with
 * 0x4000 on the run of a paragraph mark. Plain text and fragments have their own entry points, and
 * a fragment works on the tables of its target document. A load gives 1 for success and 0 for
 * failure, but a failed one can leave the paragraphs read so far.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/rtf/rtf_tokens.h"
#include "rtf_fixture.h"

namespace qvx::player {
namespace {

using test::TextBytes;
using test::LoadedDocument;
using test::ParagraphOf;
using test::ParagraphTexts;

// Reads the first token alone. EXPECT_TRUE is used because the fatal ASSERT forms need a function
// that returns void.
std::int32_t CodeOf(std::string_view input) {
  RtfTokenizer tokens(TextBytes(input), input.size());
  RtfToken token;
  EXPECT_TRUE(tokens.Next(token)) << input;
  return token.code;
}

TEST(RtfReaderCodes, AreTheHashOfTheFirstSevenLetters) {
  const struct {
    const char* input;
    // A letter counts (c - 96) / 2, and the code is multiplied by 14 before the next one is added:
    // "rtf" is 9, 10 and 3, so 9 * 196 + 10 * 14 + 3 = 1907. A sign after a backslash adds 92 to
    // its own code: "\*" is 92 + 42 = 134.
    std::int32_t code;
  } cases[] = {
      {"\\rtf1 ", 1907},
      {"\\pc ", 113},
      {"\\qc ", 114},  // shares 113 with "\pc" and is told apart
      {"\\cinverse ", 9980455},
      {"\\cinversely ", 9980455},  // letters past the seventh do not count
      {"\\b ", 1},
      {"\\c ", 1},  // (3 - 96) / 2 and (2 - 96) / 2 round toward zero alike
      {"{", 123},
      {"}", 125},
      {";", 59},
      {"\\*", 134},
      {"\\|", 92 + 124},
  };
  for (const auto& c : cases) EXPECT_EQ(CodeOf(c.input), c.code) << c.input;
}

TEST(RtfReaderTokens, ParametersKeepTheir16BitValue) {
  const struct {
    const char* input;
    // The low 16 bits read as signed, so -70000 gives -70000 + 65536 = -4464. Without digits it is
    // -1, which keeps "\b" apart from "\b0".
    std::int32_t parameter;
  } cases[] = {
      {"\\fs24 ", 24},
      {"\\li-360 ", -360},
      {"\\b ", -1},
      {"\\b0", 0},
      {"\\fs70000 ", 4464},          // 70000 - 65536
      {"\\li-70000 ", -4464},
      {"\\fs99999999999 ", -6145},   // 99999999999 mod 65536 = 59391, read as signed
  };
  for (const auto& c : cases) {
    RtfTokenizer tokens(TextBytes(c.input), std::string_view(c.input).size());
    RtfToken token;
    ASSERT_TRUE(tokens.Next(token));
    EXPECT_EQ(token.parameter, c.parameter) << c.input;
  }
}

TEST(RtfReaderTokens, TextStopsAt256CharactersAndAtControls) {
  const std::string input = std::string(300, 'x') + "\\b y}";
  RtfTokenizer tokens(TextBytes(input), input.size());
  RtfToken token;
  ASSERT_TRUE(tokens.Next(token));
  EXPECT_EQ(token.length, 256);
  ASSERT_TRUE(tokens.Next(token));
  // The remaining 300 - 256 = 44 characters come as a further token, so nothing is lost at the
  // limit.
  EXPECT_EQ(token.length, 44);
  EXPECT_EQ(token.code, kRtfText);
  ASSERT_TRUE(tokens.Next(token));
  EXPECT_EQ(token.code, 1);
  ASSERT_TRUE(tokens.Next(token));
  // The space after "\b" ends the control word and is not part of the text.
  EXPECT_EQ(std::string(token.text.data()), "y");
  ASSERT_TRUE(tokens.Next(token));
  EXPECT_EQ(token.code, '}');
  EXPECT_FALSE(tokens.Next(token));
  // Text still pending at the end of the input is dropped.
  RtfTokenizer unended(TextBytes("abc"), 3);
  EXPECT_FALSE(unended.Next(token));
}

TEST(RtfReaderTokens, AControlWordLongerThanTheBufferIsCutAndReadPast) {
  const std::string input = "\\" + std::string(1000, 'a') + "12 z;";
  RtfTokenizer tokens(TextBytes(input), input.size());
  RtfToken token;
  ASSERT_TRUE(tokens.Next(token));
  EXPECT_EQ(token.length, 256);
  // The cut applies to what is kept, not to what is read, so the digits after the thousand letters
  // still count.
  EXPECT_EQ(token.parameter, 12);
  ASSERT_TRUE(tokens.Next(token));
  EXPECT_EQ(std::string(token.text.data()), "z");
}

TEST(RtfReader, AGroupWithTextGivesOneParagraphWithoutALineFeed) {
  std::int32_t result = 0;
  auto document = LoadedDocument("{\\rtf1 abc}", &result);
  EXPECT_EQ(result, 1);
  // The closing brace ends the paragraph but adds no line feed, unlike \par.
  EXPECT_EQ(ParagraphTexts(*document), std::vector<std::string>{"abc"});
}

TEST(RtfReader, ParagraphsEndWithAMarkedLineFeed) {
  auto document = LoadedDocument("{\\rtf1 a\\par b\\par}");
  // The \par at the end opens no third, empty paragraph.
  ASSERT_EQ(ParagraphTexts(*document), (std::vector<std::string>{"a\n", "b\n"}));
  for (std::size_t p = 0; p < 2; ++p) {
    const RtfParagraph& paragraph = ParagraphOf(*document, p);
    ASSERT_EQ(paragraph.runs.size(), 2u);
    EXPECT_EQ(paragraph.runs[1].start, 1);
    EXPECT_EQ(paragraph.runs[1].length, 1);
    EXPECT_TRUE(paragraph.runs[1].flags & 0x4000);
    EXPECT_FALSE(paragraph.runs[0].flags & 0x4000);
  }
}

TEST(RtfReader, AGroupKeepsItsFormatToItself) {
  auto document = LoadedDocument("{\\rtf1 {\\b bold} plain}");
  const RtfParagraph& paragraph = ParagraphOf(*document, 0);
  // A space after a closing brace is text, unlike one that ends a control word, so the second run
  // starts at 4 with " plain".
  EXPECT_EQ(paragraph.text, "bold plain");
  ASSERT_EQ(paragraph.runs.size(), 2u);
  EXPECT_EQ(paragraph.runs[0].length, 4);
  EXPECT_EQ(paragraph.runs[0].flags & 1u, 1u);
  EXPECT_EQ(paragraph.runs[1].start, 4);
  EXPECT_EQ(paragraph.runs[1].flags & 1u, 0u);
}

TEST(RtfReader, TogglesSetWithoutOrWithANonZeroParameterAndClearWithZero) {
  const struct {
    const char* rtf;
    // The whole flag word is compared, so a case also fails on a bit it did not ask for. \i is
    // 0x0002 and \strike 0x0008, together 0x000A.
    std::uint32_t flags;
  } cases[] = {
      {"{\\rtf1\\b x}", 0x0001},
      {"{\\rtf1\\b1\\b0 x}", 0x0000},
      {"{\\rtf1\\i\\strike x}", 0x000A},
      {"{\\rtf1\\ul x}", 0x0004},
      {"{\\rtf1\\uldb\\ulnone x}", 0x0000},
      {"{\\rtf1\\caps\\scaps\\marker\\v x}", 0x8000 | 0x0080 | 0x0020 | 0x0010},
      {"{\\rtf1\\cinverse x}", 0x0200},
      {"{\\rtf1\\outl x}", 0x0040},
      {"{\\rtf1\\outl\\outl0\\hatch x}", 0x0100},
      {"{\\rtf1\\b\\i\\plain x}", 0x0000},
      {"{\\rtf1\\fs30 x}", 0x2000},
  };
  for (const auto& c : cases) {
    auto document = LoadedDocument(c.rtf);
    ASSERT_FALSE(document->texts.empty()) << c.rtf;
    EXPECT_EQ(ParagraphOf(*document, 0).runs.at(0).flags, c.flags) << c.rtf;
  }
}

TEST(RtfReader, OutlineWidthIsInPixelsFromTwips) {
  auto document = LoadedDocument("{\\rtf1\\outl38 x}");
  EXPECT_EQ(ParagraphOf(*document, 0).runs.at(0).outlineWidth, 3);  // (38 + 7) / 15
  document = LoadedDocument("{\\rtf1\\outl x}");
  EXPECT_EQ(ParagraphOf(*document, 0).runs.at(0).outlineWidth, 1);
}

TEST(RtfReader, AColourTableWithAnEmptyFirstEntry) {
  auto document = LoadedDocument("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 red\\cf0 plain}");
  ASSERT_EQ(document->colours.size(), 2u);
  // The lone semicolon makes entry 0, so \red255 becomes entry 1. Colours are stored with 0x02 on
  // top and red in the lowest byte.
  EXPECT_EQ(document->colours[0].colour, 0x02000000u);
  EXPECT_EQ(document->colours[0].number, 0);
  EXPECT_EQ(document->colours[1].colour, 0x020000FFu);
  EXPECT_EQ(document->colours[1].number, 1);
  const RtfParagraph& paragraph = ParagraphOf(*document, 0);
  ASSERT_EQ(paragraph.runs.size(), 2u);
  EXPECT_EQ(paragraph.runs[0].textColour, 1);
  // 0x400 marks a run with a colour of its own. \cf0 clears it, so the two words do not share a
  // run.
  EXPECT_TRUE(paragraph.runs[0].flags & 0x400);
  EXPECT_EQ(paragraph.runs[1].textColour, 0);
  EXPECT_FALSE(paragraph.runs[1].flags & 0x400);
}

TEST(RtfReader, TheFontTableNamesFontsByNumber) {
  auto document = LoadedDocument(
      "{\\rtf1\\deff1{\\fonttbl{\\f0\\froman Times Roman;}{\\f1\\fswiss{\\*\\panose 020b0604}Arial;}}a\\f0 b\\par}");
  ASSERT_EQ(document->fonts.size(), 2u);
  // The reader puts this name in place of "Times Roman". The families 16 and 32 are the Windows
  // values FF_ROMAN and FF_SWISS.
  EXPECT_STREQ(document->fonts[0].name, "Times New Roman");
  EXPECT_EQ(document->fonts[0].family, 16);
  EXPECT_EQ(document->fonts[0].number, 0);
  // The \panose group inside the entry has to be skipped, or its digits would end up in the name.
  EXPECT_STREQ(document->fonts[1].name, "Arial");
  EXPECT_EQ(document->fonts[1].family, 32);
  EXPECT_EQ(document->fonts[1].number, 1);
  const RtfParagraph& paragraph = ParagraphOf(*document, 0);
  ASSERT_EQ(paragraph.runs.size(), 3u);
  EXPECT_EQ(paragraph.runs[0].font, 1);  // the default font after the table
  EXPECT_EQ(paragraph.runs[1].font, 0);
}

TEST(RtfReader, StylesApplyTheirFormat) {
  auto document = LoadedDocument("{\\rtf1{\\stylesheet{\\s0 Normal;}{\\s3\\b\\fs40\\qc Heading;}}\\s3 head\\par\\s0 body}");
  ASSERT_EQ(ParagraphTexts(*document), (std::vector<std::string>{"head\n", "body"}));
  const RtfParagraph& heading = ParagraphOf(*document, 0);
  EXPECT_EQ(heading.alignment, 2);
  // A style brings character and paragraph format together: 0x2001 is bold plus the bit of \fs40.
  // The \s0 after the mark takes both back.
  EXPECT_EQ(heading.runs[0].flags, 0x2001u);
  EXPECT_EQ(heading.runs[0].size, 40);
  const RtfParagraph& body = ParagraphOf(*document, 1);
  EXPECT_EQ(body.alignment, 0);
  EXPECT_EQ(body.runs[0].flags, 0u);
}

TEST(RtfReader, TabStopsFollowTheLastOneByTheDefaultWidth) {
  auto document = LoadedDocument("{\\rtf1\\deftab500\\tqr\\tx1000\\tx2000 a}");
  const RtfParagraph& paragraph = ParagraphOf(*document, 0);
  EXPECT_EQ(paragraph.tabCount, 2);
  EXPECT_EQ(paragraph.tabs[0].position, 1000);
  // \tqr counts for the next \tx alone, so the second stop is back at kind 0.
  EXPECT_EQ(paragraph.tabs[0].kind, 1);
  EXPECT_EQ(paragraph.tabs[1].position, 2000);
  EXPECT_EQ(paragraph.tabs[1].kind, 0);
  EXPECT_EQ(paragraph.tabs[2].position, 2500);
  // The stops that were not set carry on from the last one: index 2 is 2000 + 500, and index 11 is
  // ten steps on, 7000.
  EXPECT_EQ(paragraph.tabs[11].position, 2000 + 10 * 500);
}

TEST(RtfReader, SymbolsAndEscapesAddTheirCharacters) {
  auto document = LoadedDocument("{\\rtf1 caf\\'e9 \\{x\\}\\\\\\tab\\lquote q\\rdblquote}");
  // The space after \'e9 stays, since two hex digits end the escape, while the one after \lquote
  // ends that word and goes. The curly quotes come out as plain ones.
  EXPECT_EQ(ParagraphOf(*document, 0).text, "caf\xE9 {x}\\\t'q\"");
}

TEST(RtfReader, OemInputIsConvertedToAnsi) {
  // 0x82 is e acute in the usual OEM code page, another byte in ANSI.
  char converted[2] = {'\x82', 0};
  // The expected byte comes from Windows, since it depends on the system's code pages. If 0x82
  // stayed the same, the test could not tell a conversion from none, so it stops there.
  OemToCharBuffA(converted, converted, 1);
  ASSERT_NE(converted[0], '\x82');
  for (const char* set : {"\\pc", "\\pca", "\\mac"}) {
    auto document = LoadedDocument(std::string("{\\rtf1") + set + " caf\x82}");
    EXPECT_EQ(ParagraphOf(*document, 0).text, std::string("caf") + converted[0]) << set;
  }
  auto document = LoadedDocument("{\\rtf1\\ansi caf\x82}");
  EXPECT_EQ(ParagraphOf(*document, 0).text, "caf\x82");
}

TEST(RtfReader, SkippedGroupsLeaveTheFormatAsItWas) {
  for (const char* rtf : {"{\\rtf1\\b a{\\pict\\i 0102ab{\\x}}c}", "{\\rtf1\\b a{\\*\\i\\generator x;}c}",
                          "{\\rtf1\\b a{\\info\\i{\\title t}}c}", "{\\rtf1\\b a{\\footnote\\i n}c}",
                          "{\\rtf1\\b a{\\object\\i{\\objdata 00}}c}"}) {
    auto document = LoadedDocument(rtf);
    const RtfParagraph& paragraph = ParagraphOf(*document, 0);
    EXPECT_EQ(paragraph.text, "ac") << rtf;
    // The \i inside the skipped group must not leak out. As "a" and "c" then have the same format,
    // they share one run.
    ASSERT_EQ(paragraph.runs.size(), 1u) << rtf;
    EXPECT_EQ(paragraph.runs[0].flags, 1u) << rtf;
  }
}

TEST(RtfReader, InputThatIsNotRtfGivesZero) {
  for (const char* input : {"", "abc", "{abc}", "{\\rtx1 abc}", "\\rtf1{"}) {
    // Starts at 1, so that a 0 has to come from the load.
    std::int32_t result = 1;
    auto document = LoadedDocument(input, &result);
    EXPECT_EQ(result, 0) << input;
  }
}

TEST(RtfReader, ClosingBracesNeverPopTheBaseFormat) {
  // Popping words at the outer level, and more braces than groups.
  for (const char* rtf : {"{\\rtf1\\b x\\*}", "{\\rtf1\\b x\\pict}", "{\\rtf1\\b x\\colortbl;}}}}",
                          "{\\rtf1\\b x\\fonttbl{\\f0 A;}}", "{\\rtf1\\b x\\stylesheet;}", "{\\rtf1 x}}}}}}"}) {
    std::int32_t result = 0;
    auto document = LoadedDocument(rtf, &result);
    EXPECT_EQ(result, 1) << rtf;
    ASSERT_FALSE(document->texts.empty()) << rtf;
    EXPECT_EQ(ParagraphOf(*document, 0).text, "x") << rtf;
  }
}

TEST(RtfReader, GroupsNestAtMost1000Deep) {
  // The outer group and 999 within it: 1000 deep.
  const std::string deep = "{\\rtf1 a" + std::string(999, '{') + "b" + std::string(999, '}') + "c}";
  std::int32_t result = 0;
  auto document = LoadedDocument(deep, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(ParagraphOf(*document, 0).text, "abc");

  const std::string deeper = "{\\rtf1 a" + std::string(1000, '{') + "b" + std::string(1000, '}') + "c}";
  document = LoadedDocument(deeper, &result);
  EXPECT_EQ(result, 0);
  // What was read before stays, laid out.
  EXPECT_EQ(ParagraphOf(*document, 0).text, "a");
  EXPECT_FALSE(ParagraphOf(*document, 0).lines.empty());

  // The limit has to hold whatever the input's length, so a million open braces end the load
  // instead of nesting on.
  const std::string endless = "{\\rtf1 a" + std::string(1'000'000, '{');
  document = LoadedDocument(endless, &result);
  EXPECT_EQ(result, 0);
}

TEST(RtfReader, TheObjectsDefaultTextLoads) {
  std::int32_t result = 0;
  auto document = LoadedDocument(
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
      "{\\*\\generator Msftedit 5.41.15.1507;}\\viewkind4\\uc1\\pard\\f0\\fs20\\par}",
      &result);
  EXPECT_EQ(result, 1);
  ASSERT_EQ(document->fonts.size(), 1u);
  EXPECT_STREQ(document->fonts[0].name, "Arial");
  // A bare \par gives a paragraph that is the mark alone. With no text before it, the mark keeps
  // its own size of 20.
  EXPECT_EQ(ParagraphTexts(*document), std::vector<std::string>{"\n"});
  EXPECT_EQ(ParagraphOf(*document, 0).runs.at(0).size, 20);
}

TEST(RtfReader, ThePageComesFromTheRtf) {
  auto document = LoadedDocument("{\\rtf1\\paperw1000\\margl20 x}");
  EXPECT_EQ(document->pageWidth, 1000);
  // \paperh and \margr are not given, so the defaults of the RTF format stay: 15840 and 1800
  // twips.
  EXPECT_EQ(document->pageHeight, 15840);
  EXPECT_EQ(document->marginLeft, 20);
  EXPECT_EQ(document->marginRight, 1800);
}

TEST(RtfReaderPlainText, LinesBecomeParagraphs) {
  test::FixedMetrics metrics;
  auto document = test::NewDocument();
  const std::string text = "a\tb\r\ncd";
  EXPECT_EQ(ParsePlainText(*document, nullptr, TextBytes(text), text.size()), 1);
  // "\r\n" counts as one line end. The last line has none and gets no mark.
  ASSERT_EQ(ParagraphTexts(*document), (std::vector<std::string>{"a\tb\n", "cd"}));
  const RtfParagraph& first = ParagraphOf(*document, 0);
  ASSERT_EQ(first.runs.size(), 2u);
  EXPECT_TRUE(first.runs[1].flags & 0x4000);
  EXPECT_FALSE(first.words.empty());
}

TEST(RtfReaderPlainText, AControlCharacterStopsTheReading) {
  test::FixedMetrics metrics;
  auto document = test::NewDocument();
  // The literal is split because "\x07ef" would be read as one longer hex number.
  const std::string text = "ab\ncd\x07" "ef";
  EXPECT_EQ(ParsePlainText(*document, nullptr, TextBytes(text), text.size()), 0);
  EXPECT_EQ(ParagraphTexts(*document), (std::vector<std::string>{"ab\n", "cd"}));
}

TEST(RtfReaderFragments, BorrowAndGrowTheTargetsTables) {
  test::FixedMetrics metrics;
  auto target = LoadedDocument("{\\rtf1{\\colortbl;\\red0\\green255\\blue0;}x\\par}");
  ASSERT_EQ(target->colours.size(), 2u);
  const std::string rtf = "{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}\\cf1 y\\par}";
  RtfDocument* fragment = ParseRtfFragment(*target, nullptr, TextBytes(rtf), rtf.size());
  ASSERT_NE(fragment, nullptr);
  EXPECT_TRUE(fragment->colours.empty());
  // The fragment's empty entry is not added again, so blue becomes entry 2 and the fragment's \cf1
  // is turned into 2. Its own table stays empty, so its colour numbers have meaning only with the
  // target's table.
  ASSERT_EQ(target->colours.size(), 3u);
  EXPECT_EQ(target->colours[2].colour, 0x02FF0000u);
  EXPECT_EQ(fragment->texts.at(0).paragraphs.at(0).runs.at(0).textColour, 2);
  // The caller owns a fragment and has to destroy it; the target lives on.
  DestroyRtfDocument(fragment);

  const std::string plain = "not rtf";
  EXPECT_EQ(ParseRtfFragment(*target, nullptr, TextBytes(plain), plain.size()), nullptr);
  EXPECT_EQ(target->colours.size(), 3u);
  fragment = ParsePlainTextFragment(*target, nullptr, TextBytes(plain), plain.size());
  ASSERT_NE(fragment, nullptr);
  EXPECT_EQ(fragment->texts.at(0).paragraphs.at(0).text, "not rtf");
  DestroyRtfDocument(fragment);
}

}  // namespace
}  // namespace qvx::player
