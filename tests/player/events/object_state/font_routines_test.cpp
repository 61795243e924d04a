// How the font and text-colour routines read and change the fonts of text
// and counter objects through the application's font bank and the font
// cache, and what kinds without a font answer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "events/dispatch/dispatchers.h"
#include "events/object_state/font_routines.h"
#include "events/object_state/object_fonts.h"
#include "objects/display/font_cache.h"
#include "objects/extension_slots.h"
#include "objects/kinds/builtin_kind_record.h"
#include "player/events/common/common_fixture.h"
#include "qvx/fonts.h"
#include "qvx/media_app.h"
#include "shell/program_state.h"

namespace qvx::test {
namespace {

using tools::ExpressionParameter;
using tools::Record;
using tools::StringParameter;
using tools::Tokens;
using tools::WordParameter;

constexpr std::size_t kKindBlock = 62;  // after the property block's head

// The fixture constructor sets this back to zero, so a count compared in a test covers that test
// alone.
int g_displays = 0;
// Installed as each built object's display routine. It draws nothing, so g_displays tells how many
// redraws a routine asked for.
std::int32_t QVX_STDCALL CountDisplay(ObjectHeader*) {
  ++g_displays;
  return 0;
}

// Copying with memcpy lets a field sit at an odd offset. The offset isn't checked, so the caller
// sizes the block first.
void Put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) { std::memcpy(&bytes[at], &value, 2); }
void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) { std::memcpy(&bytes[at], &value, 4); }

// The structure starts zeroed and at most 31 characters are copied, so the last place of
// lfFaceName stays the terminator whatever the length of the face.
LOGFONTW Font(const wchar_t* face, LONG height, LONG weight = FW_NORMAL) {
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  return font;
}

// Gives every test a media app of its own, and with it a font bank, plus text and counter records
// built by hand. Tests change fonts either through Run, which dispatches an action record, or by
// calling SetObjectFont directly, and read them back with FontOf or Expression.
class FontRoutines : public CommonFixture {
 protected:
  FontRoutines() {
    saved_ = player::Globals().mediaApp;
    player::Globals().mediaApp = CreateMediaApp(GetModuleHandleW(nullptr), nullptr);
    // Cached fonts are found by bank number. The new app's bank may hand out numbers that an
    // earlier bank used, so entries left from before must go first.
    player::ReleaseAllCachedFonts();
    definitionFont_ = AddBankFont(Font(L"Arial", -12));
    Events().actionsRunning = 1;
    g_displays = 0;
  }
  ~FontRoutines() override {
    // The cache is emptied while the global still points to this test's app. Only then is the app
    // destroyed and the earlier pointer put back.
    player::ReleaseAllCachedFonts();
    DestroyMediaApp(player::Globals().mediaApp);
    player::Globals().mediaApp = saved_;
  }

  static std::int32_t AddBankFont(const LOGFONTW& font) {
    FontInfoW info{};
    info.font = font;
    const auto number = static_cast<std::int32_t>(AddFontW(player::Globals().mediaApp, 0, &info, 0, 0));
    // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
    // function that returns one.
    EXPECT_NE(number, 0);
    return number;
  }
  // Answers whether the bank knows the number and fills `info` on the way, which lets a caller go
  // on to read the reference count.
  static bool BankHolds(std::int32_t number, FontInfoW& info) {
    return GetFontInfoW(player::Globals().mediaApp, number, &info, 0) != 0;
  }

  // A record of the built-in kinds with a property block whose kind block
  // is `block`.
  ObjectHeader& AddKindObject(std::int16_t info, std::int16_t number, std::vector<std::uint8_t> block) {
    ObjectHeader& object = AddInstance(info, number);
    object.flags = 0;
    object.recordSize = static_cast<std::int32_t>(player::BuiltinKindRecordBytes(0));
    object.width = 100;
    object.height = 20;
    object.display = CountDisplay;
    // Growing blocks_ moves the inner vectors but not their heap buffers, so the property pointers
    // of objects added earlier stay valid. A block must not be resized once its object points to
    // it.
    std::vector<std::uint8_t>& properties = blocks_.emplace_back(kKindBlock + block.size(), 0);
    // The stored size counts the head too: a text's 32-byte kind block gives 62 + 32 = 94.
    Put32(properties, 0, static_cast<std::uint32_t>(properties.size()));
    // The kind block is found through this offset, counted from the start of the property block,
    // so it must match the place the bytes are copied to below.
    Put16(properties, kPropertyKindData, static_cast<std::uint16_t>(kKindBlock));
    std::memcpy(&properties[kKindBlock], block.data(), block.size());
    object.properties = reinterpret_cast<ObjectProperties*>(properties.data());
    return object;
  }
  // One paragraph in the definition's font.
  ObjectHeader& AddText(std::int16_t info, std::int16_t number) {
    // The dword at 0x0C is the number of paragraphs and the one at 0x10 the offset of the first,
    // counted from the kind block. That paragraph starts at 0x14 with the number of its font.
    std::vector<std::uint8_t> block(0x14 + 12, 0);
    Put32(block, 0x0C, 1);
    Put32(block, 0x10, 0x14);
    Put16(block, 0x14, static_cast<std::uint16_t>(definitionFont_));
    return AddKindObject(info, number, block);
  }
  // The word at 0x0E decides whether the counter can take a font: the tests use 5 for one that
  // shows text and 1 for one that doesn't. The definition's font number sits at 0x12 in both
  // cases.
  ObjectHeader& AddCounter(std::int16_t info, std::int16_t number, std::uint16_t displayType) {
    std::vector<std::uint8_t> block(0x26, 0);
    Put16(block, 0x0E, displayType);
    Put16(block, 0x12, static_cast<std::uint16_t>(definitionFont_));
    return AddKindObject(info, number, block);
  }

  // As the only action of a new event, once for each instance, as
  // evaluation repeats it.
  void Run(const tools::RecordSpec& spec, std::int16_t list) {
    NextEvent();
    std::vector<std::byte>& record = RecordOf(spec, list);
    ++Events().actionRunCounter;
    Events().passCounter = 0;
    // Set by hand to let the first pass in. Each pass clears the request before dispatching, so
    // another pass follows only if the action asked for it.
    Events().repeatRequest = 1;
    // The bound of kObjects ends the loop even if an action keeps asking to be repeated.
    for (int pass = 0; pass < kObjects && Events().repeatRequest; ++pass) {
      // The counter stays 0 through the first pass and moves on from the second, which is how the
      // action can tell a repeat from a start.
      if (pass) ++Events().passCounter;
      Events().repeatRequest = 0;
      player::DispatchAction(header, record.data());
    }
  }
  // Returns the numbers of the instances still selected after the condition. Tests call it back to
  // back and expect {} and then {3}, so each call has to begin with an unfiltered selection, hence
  // the new event.
  std::vector<std::int16_t> Keep(std::int16_t number, std::int16_t list) {
    NextEvent();
    // The record names the text kind even when a test passes a list of active or extension
    // objects; the instances tested are those of `list`.
    std::vector<std::byte>& record = RecordOf(Record(kKindText, number), list);
    player::DispatchLoopCondition(header, record.data());
    return Selected(list);
  }
  RunValue Expression(std::int16_t kind, std::int16_t number, std::int16_t list) {
    return Evaluate(std::move(Tokens().Object(kind, number, 0)), list);
  }
  static LOGFONTW FontOf(ObjectHeader& object) {
    // Left uninitialised, so GetObjectFont has to fill the whole structure, including for a kind
    // that has no font.
    LOGFONTW font;
    player::GetObjectFont(object, font);
    return font;
  }

  std::int32_t definitionFont_ = 0;

 private:
  MediaApp* saved_ = nullptr;
  // Owns the property bytes. Objects hold raw pointers into them, so the blocks are kept for the
  // whole test.
  std::vector<std::vector<std::uint8_t>> blocks_;
};

TEST(FontSizes, PointsAndHeightsAtAResolution) {
  // Heights are points * dpi / 72, rounded to the nearest and negated: 10 * 120 / 72 = 16.67 gives
  // -17, and 11 * 96 / 72 = 14.67 gives -15.
  struct Case {
    std::int32_t points;
    std::int32_t dpi;
    std::int32_t height;
  } const cases[] = {{12, 96, -16}, {10, 120, -17}, {9, 72, -9}, {0, 96, 0}, {11, 96, -15}};
  for (const Case& c : cases) {
    EXPECT_EQ(player::FontHeightOfPoints(c.points, c.dpi), c.height) << c.points << " pt at " << c.dpi;
  }
  // The way back rounds too, which undoes the loss of the first rounding: 17 * 72 / 120 = 10.2
  // gives 10, and 15 * 72 / 96 = 11.25 gives 11.
  EXPECT_EQ(player::PointsOfFontHeight(-16, 96), 12);
  EXPECT_EQ(player::PointsOfFontHeight(16, 96), 12) << "either sign";
  EXPECT_EQ(player::PointsOfFontHeight(-17, 120), 10);
  EXPECT_EQ(player::PointsOfFontHeight(-15, 96), 11);
  // The resolution depends on the machine that runs the test, so no exact value can be expected.
  EXPECT_GT(player::ScreenDpi(), 0);
}

TEST_F(FontRoutines, ATextReadsItsDefinitionsFontUntilOneIsSet) {
  const std::int16_t texts = AddInfo(kKindText);
  ObjectHeader& text = AddText(texts, 3);
  EXPECT_EQ(FontOf(text).lfHeight, -12);
  EXPECT_STREQ(FontOf(text).lfFaceName, L"Arial");
  Run(Record(kKindText, 50, {StringParameter(L"Courier New")}), texts);
  // A reference into the object's record, so the checks below see what the action wrote.
  const auto& fields = player::BuiltinKindFieldsOf<player::TextFields>(text);
  EXPECT_NE(fields.fontOverride, 0);
  // The action puts a new font in the bank and notes its number in the object. Changing the
  // definition's font in place would alter every text that shares it.
  EXPECT_NE(fields.fontOverride, definitionFont_);
  EXPECT_STREQ(FontOf(text).lfFaceName, L"Courier New");
  EXPECT_EQ(FontOf(text).lfHeight, -12) << "the other fields kept";
  // A new face changes the extent of the text, so the size measured before can't be kept.
  EXPECT_EQ(fields.needsMeasuring, 1);
  EXPECT_EQ(g_displays, 1);
  EXPECT_EQ(std::wstring(Expression(kKindText, 20, texts).text), L"Courier New");
  // A face of 32 characters or more is cut to 31.
  Run(Record(kKindText, 50, {StringParameter(std::wstring(40, L'x'))}), texts);
  EXPECT_EQ(std::wstring(FontOf(text).lfFaceName), std::wstring(31, L'x'));
}

TEST_F(FontRoutines, FontSizeSetsTheHeightAndMayResize) {
  const std::int16_t texts = AddInfo(kKindText);
  ObjectHeader& text = AddText(texts, 3);
  const std::int32_t dpi = player::ScreenDpi();
  Run(Record(kKindText, 51, {ExpressionParameter(22, Tokens(L"12")), ExpressionParameter(22, Tokens(L"0"))}), texts);
  // The expected height is worked out from the machine's own resolution, so the test holds on any
  // display.
  EXPECT_EQ(FontOf(text).lfHeight, player::FontHeightOfPoints(12, dpi));
  EXPECT_EQ(text.width, 100) << "no resize";
  EXPECT_EQ(Expression(kKindText, 21, texts).integer, 12);
  // With the resize flag the object scales by the ratio of the heights.
  const std::int32_t before = -FontOf(text).lfHeight;
  Run(Record(kKindText, 51, {ExpressionParameter(22, Tokens(L"24")), ExpressionParameter(22, Tokens(L"1"))}), texts);
  // At 96 dpi the height goes from 16 to 32, a ratio of 2, and the object from 100 by 20 to 200 by
  // 40. `before` has to be read ahead of the action, which replaces the font. The casts cut
  // fractions off, as the routine is expected to do.
  const double ratio = -player::FontHeightOfPoints(24, dpi) / static_cast<double>(before);
  EXPECT_EQ(text.width, static_cast<std::int32_t>(100 * ratio));
  EXPECT_EQ(text.height, static_cast<std::int32_t>(20 * ratio));
  const auto& fields = player::BuiltinKindFieldsOf<player::TextFields>(text);
  // The text's own display size must follow the object's, or the two would disagree after a
  // resize.
  EXPECT_EQ(fields.displayWidth, text.width);
  EXPECT_EQ(fields.displayHeight, text.height);
}

TEST_F(FontRoutines, StyleConditionsKeepTheObjectsWhoseFontHasTheStyle) {
  const std::int16_t texts = AddInfo(kKindText);
  ObjectHeader& styled = AddText(texts, 3);
  // Object 4 keeps the definition's plain font, so a result of {3} also shows that a condition
  // drops instances without the style.
  AddText(texts, 4);
  struct Case {
    std::int16_t condition;
    void (*style)(LOGFONTW&);
  } const cases[] = {
      {-37, [](LOGFONTW& f) { f.lfWeight = 600; }},
      {-38, [](LOGFONTW& f) { f.lfItalic = 1; }},
      {-39, [](LOGFONTW& f) { f.lfUnderline = 1; }},
      {-40, [](LOGFONTW& f) { f.lfStrikeOut = 1; }},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh font, so styles don't add up. The weight of 599 is one below
    // the limit: it must not count as bold, while the 600 set by the first case must.
    LOGFONTW font = Font(L"Arial", -12, 599);
    player::SetObjectFont(styled, font, nullptr);
    EXPECT_EQ(Keep(c.condition, texts), std::vector<std::int16_t>{}) << c.condition;
    c.style(font);
    player::SetObjectFont(styled, font, nullptr);
    EXPECT_EQ(Keep(c.condition, texts), std::vector<std::int16_t>{3}) << c.condition;
  }
  // The actions set the style on every selected instance: 52 to a weight
  // of 700 or 400, 53 to 55 to the value's low byte.
  Run(Record(kKindText, 52, {ExpressionParameter(22, Tokens(L"5"))}), texts);
  // Read from object 4, the second instance, which the action reaches only through a repeat pass.
  EXPECT_EQ(FontOf(Object(4)).lfWeight, FW_BOLD);
  Run(Record(kKindText, 52, {ExpressionParameter(22, Tokens(L"0"))}), texts);
  EXPECT_EQ(FontOf(Object(4)).lfWeight, FW_NORMAL);
  // 257 is 0x101, whose low byte is 1. The style field is a single byte, so the higher bits have
  // no place in it.
  Run(Record(kKindText, 53, {ExpressionParameter(22, Tokens(L"257"))}), texts);
  EXPECT_EQ(FontOf(Object(3)).lfItalic, 1);
  EXPECT_EQ(FontOf(Object(4)).lfItalic, 1);
  Run(Record(kKindText, 54, {ExpressionParameter(22, Tokens(L"1"))}), texts);
  Run(Record(kKindText, 55, {ExpressionParameter(22, Tokens(L"1"))}), texts);
  EXPECT_EQ(FontOf(Object(4)).lfUnderline, 1);
  EXPECT_EQ(FontOf(Object(4)).lfStrikeOut, 1);
}

// A font replaced leaves the bank once nothing holds it, and the font
// cache with it, in either table; an equal font is shared.
TEST_F(FontRoutines, AReplacedFontLeavesTheBankAndTheCache) {
  const std::int16_t texts = AddInfo(kKindText);
  ObjectHeader& text = AddText(texts, 3);
  auto& fields = player::BuiltinKindFieldsOf<player::TextFields>(text);
  player::SetObjectFont(text, Font(L"Arial", -20), nullptr);
  const std::int32_t first = fields.fontOverride;
  ASSERT_NE(first, 0);
  // Puts the font in the cache, so that its absence later means it was removed. The system font is
  // what a failed lookup would give, hence the comparison.
  ASSERT_NE(player::GetCachedFont(first, true), GetStockObject(SYSTEM_FONT));
  player::SetObjectFont(text, Font(L"Arial", -30), nullptr);
  const std::int32_t second = fields.fontOverride;
  // The checks that follow rely on this: if the new font had taken over the old number, the bank
  // would still hold `first`.
  EXPECT_NE(second, first);
  FontInfoW info{};
  EXPECT_FALSE(BankHolds(first, info));
  for (int i = 0; i < player::kFontCacheSize; ++i) EXPECT_NE(player::CachedFonts(true)[i].number, first);
  // The same font again: shared, one reference left.
  player::SetObjectFont(text, Font(L"Arial", -30), nullptr);
  EXPECT_EQ(fields.fontOverride, second);
  ASSERT_TRUE(BankHolds(second, info));
  // Setting an equal font takes one reference and gives up the one held before. A count of 2 here
  // would mean that every repeated set leaves a reference behind.
  EXPECT_EQ(info.referenceCount, 1u);
  // Another object holding the same font keeps it in the bank.
  ObjectHeader& other = AddText(texts, 4);
  player::SetObjectFont(other, Font(L"Arial", -30), nullptr);
  // `other` and `text` both held `second`; when `text` moves on, one reference remains and the
  // font must stay.
  player::SetObjectFont(text, Font(L"Arial", -40), nullptr);
  EXPECT_TRUE(BankHolds(second, info));
  EXPECT_TRUE(BankHolds(definitionFont_, info)) << "the definition's font is never released";
}

TEST_F(FontRoutines, ACounterTakesAFontOnlyWhenItShowsText) {
  const std::int16_t counters = AddInfo(kKindCounter);
  ObjectHeader& shown = AddCounter(counters, 3, 5);
  ObjectHeader& digits = AddCounter(counters, 4, 1);
  Run(Record(kKindCounter, 50, {StringParameter(L"Courier New")}), counters);
  EXPECT_STREQ(FontOf(shown).lfFaceName, L"Courier New");
  EXPECT_NE(player::BuiltinKindFieldsOf<player::CounterFields>(shown).fontOverride, 0);
  // One action ran over both counters, but the one of display type 1 is passed over: it gets no
  // override and still reads the definition's Arial.
  EXPECT_EQ(player::BuiltinKindFieldsOf<player::CounterFields>(digits).fontOverride, 0);
  EXPECT_STREQ(FontOf(digits).lfFaceName, L"Arial");
  // One redraw for two selected counters, since the one left unchanged is not displayed again.
  EXPECT_EQ(g_displays, 1);
  // With a rectangle the counter's display size is the rectangle's.
  const RECT area{0, 0, 64, 32};
  player::SetObjectFont(shown, Font(L"Arial", -20), &area);
  const auto& fields = player::BuiltinKindFieldsOf<player::CounterFields>(shown);
  EXPECT_EQ(fields.displayWidth, 64);
  EXPECT_EQ(fields.displayHeight, 32);
  // The object's own size follows as well, replacing the 100 by 20 it was built with.
  EXPECT_EQ(shown.width, 64);
  EXPECT_EQ(shown.height, 32);
}

TEST_F(FontRoutines, TextColourOfTextsAndCounters) {
  const std::int16_t texts = AddInfo(kKindText);
  const std::int16_t counters = AddInfo(kKindScore);
  ObjectHeader& text = AddText(texts, 3);
  // Score objects use the same record layout as counters, so AddCounter and CounterFields serve
  // for both kinds.
  ObjectHeader& counter = AddCounter(counters, 4, 5);
  Run(Record(kKindText, 56, {WordParameter(24, 0x00112233)}), texts);
  EXPECT_EQ(player::BuiltinKindFieldsOf<player::TextFields>(text).colour, 0x00112233u);
  EXPECT_EQ(Expression(kKindText, 22, texts).integer, 0x00112233);
  // The colour may come from a fixed parameter, as above, or from an expression: 255 * 256 =
  // 65280, which is 0xFF00.
  Run(Record(kKindScore, 56, {ExpressionParameter(22, Tokens(L"255 * 256"))}), counters);
  EXPECT_EQ(player::BuiltinKindFieldsOf<player::CounterFields>(counter).colour1, 0x0000FF00u);
  EXPECT_EQ(Expression(kKindScore, 22, counters).integer, 0xFF00);
  EXPECT_EQ(g_displays, 2);
}

// An active object has no font: the actions change nothing and it reads
// as a font of all zeros.
TEST_F(FontRoutines, AKindWithoutAFontReadsAsZeros) {
  const std::int16_t actives = AddInfo(kActive);
  ObjectHeader& active = AddActive(actives, 5);
  // A copy of the first 600 bytes of the record, taken before the actions. Comparing it afterwards
  // catches a write to any field in that range, not just to those a font would use.
  const std::vector<std::uint8_t> before(reinterpret_cast<std::uint8_t*>(&active),
                                         reinterpret_cast<std::uint8_t*>(&active) + 600);
  Run(Record(kActive, 50, {StringParameter(L"Courier New")}), actives);
  Run(Record(kActive, 52, {ExpressionParameter(22, Tokens(L"1"))}), actives);
  Run(Record(kActive, 56, {WordParameter(24, 0x00112233)}), actives);
  const std::vector<std::uint8_t> after(reinterpret_cast<std::uint8_t*>(&active),
                                        reinterpret_cast<std::uint8_t*>(&active) + 600);
  EXPECT_EQ(before, after);
  LOGFONTW font;
  // Filled with a pattern first, so a field that GetObjectFont leaves unwritten makes the
  // comparison with zeros fail.
  std::memset(&font, 0xCC, sizeof font);
  player::GetObjectFont(active, font);
  const LOGFONTW zero{};
  EXPECT_EQ(std::memcmp(&font, &zero, sizeof font), 0);
  // A weight of zero is below the bold limit, so the condition keeps no instance.
  EXPECT_EQ(Keep(-37, actives), std::vector<std::int16_t>{});
  EXPECT_EQ(std::wstring(Expression(kActive, 20, actives).text), L"");
  EXPECT_EQ(Expression(kActive, 21, actives).integer, 0);
  EXPECT_EQ(Expression(kActive, 22, actives).integer, 0);
}

// An extension of 8-bit strings: what its exports were last given, and
// the font it answers.
LOGFONTA g_narrowGiven{};
RECT g_areaGiven{};
// Tells a call with a rectangle from one with a null pointer; g_areaGiven alone can't, as it keeps
// its last value.
bool g_areaPassed = false;
COLORREF g_colourGiven = 0;
qvx::Word QVX_STDCALL NarrowFont(ObjectHeader*, void* font) {
  LOGFONTA answer{};
  answer.lfHeight = -21;
  answer.lfWeight = FW_BOLD;
  answer.lfUnderline = 1;
  // Five bytes: four characters and the terminator. 0xE9 is é in code page 1252.
  std::memcpy(answer.lfFaceName, "Caf\xE9", 5);
  std::memcpy(font, &answer, sizeof answer);
  // The tests expect the font to be read although this returns 0, so the result must not be taken
  // as a failure.
  return 0;
}
void QVX_STDCALL TakeNarrowFont(ObjectHeader*, const void* font, const RECT* area) {
  // Copies a full LOGFONTA, so the caller has to pass a structure of that size and not just the
  // fields it changed.
  std::memcpy(&g_narrowGiven, font, sizeof g_narrowGiven);
  g_areaPassed = area != nullptr;
  if (area) g_areaGiven = *area;
}
std::uint32_t QVX_STDCALL TextColour(ObjectHeader*) { return 0x00ABCDEF; }
void QVX_STDCALL TakeTextColour(ObjectHeader*, std::uint32_t colour) { g_colourGiven = colour; }

// Adds one extension kind whose font exports are the functions above, with an application record
// that leads the routines to them.
class ExtensionFonts : public FontRoutines {
 protected:
  static constexpr std::int16_t kExtension = 32;
  ExtensionFonts() {
    slots_[0].module = GetModuleHandleW(nullptr);
    // Zero marks an extension of 8-bit strings, which makes the routines convert between LOGFONTW
    // and LOGFONTA around each export.
    slots_[0].wideStrings = 0;
    routines_[0].getRunObjectFont = NarrowFont;
    routines_[0].setRunObjectFont = TakeNarrowFont;
    routines_[0].getRunObjectTextColor = TextColour;
    routines_[0].setRunObjectTextColor = TakeTextColour;
    application_.extensionCount = 1;
    application_.extensions = slots_;
    // The application points at the fixture's own arrays, so a test can change routines_ in place
    // and the next call sees it.
    application_.extensionRoutines = routines_;
    application_.codePage = 1252;
    header.application = &application_;
    info_ = AddInfo(kExtension);
    object_ = &AddInstance(info_, 6);
    // The globals outlive a test, so what an earlier one was given is cleared here.
    g_narrowGiven = LOGFONTA{};
    g_colourGiven = 0;
  }
  ApplicationRecord application_{};
  ExtensionSlot slots_[1]{};
  ExtensionRunRoutines routines_[1]{};
  std::int16_t info_ = 0;
  ObjectHeader* object_ = nullptr;
};

// Its font comes and goes as LOGFONTA, the face converted with the
// application's code page; the numbers and styles as they are.
TEST_F(ExtensionFonts, AnExtensionOfNarrowStringsTradesLogfontA) {
  const LOGFONTW font = FontOf(*object_);
  EXPECT_EQ(font.lfHeight, -21);
  EXPECT_EQ(font.lfWeight, FW_BOLD);
  EXPECT_EQ(font.lfUnderline, 1);
  EXPECT_STREQ(font.lfFaceName, L"Caf\u00E9");
  // The export answers a weight of 700, above the bold limit, and no italic, so the first
  // condition keeps object 6 and the second drops it.
  EXPECT_EQ(Keep(-37, info_), std::vector<std::int16_t>{6});
  EXPECT_EQ(Keep(-38, info_), std::vector<std::int16_t>{});
  EXPECT_EQ(std::wstring(Expression(kExtension, 20, info_).text), L"Caf\u00E9");
  // The font actions write it back narrowed, here with the face changed.
  Run(Record(kExtension, 50, {StringParameter(L"\u00C9t\u00E9")}), info_);
  EXPECT_STREQ(g_narrowGiven.lfFaceName, "\xC9t\xE9");
  // Height and weight are those NarrowFont answered: the action reads the whole font, changes the
  // face and writes everything back.
  EXPECT_EQ(g_narrowGiven.lfHeight, -21);
  EXPECT_EQ(g_narrowGiven.lfWeight, FW_BOLD);
  EXPECT_FALSE(g_areaPassed);
  // A face of 32 characters keeps its last place for the terminator.
  Run(Record(kExtension, 50, {StringParameter(std::wstring(40, L'y'))}), info_);
  EXPECT_EQ(std::string(g_narrowGiven.lfFaceName), std::string(31, 'y'));
  // Text colour through its exports.
  EXPECT_EQ(Expression(kExtension, 22, info_).integer, 0x00ABCDEF);
  Run(Record(kExtension, 56, {WordParameter(24, 0x00010203)}), info_);
  EXPECT_EQ(g_colourGiven, 0x00010203u);
  // Without the exports: a zero font and colour, and nothing called.
  routines_[0] = ExtensionRunRoutines{};
  // The font export is gone, so the height must be zero and not the -21 answered before.
  EXPECT_EQ(FontOf(*object_).lfHeight, 0);
  EXPECT_EQ(Expression(kExtension, 22, info_).integer, 0);
}

}  // namespace
}  // namespace qvx::test
