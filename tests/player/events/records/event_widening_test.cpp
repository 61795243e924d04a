// The events of applications with 8-bit strings, widened as the frame's
// events are read: each layout's strings where the UTF-16 layout holds
// them, sizes recomputed, group references aimed again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "player/events/events_fixture.h"
#include "runner/data/load_errors.h"

namespace qvx::player {
namespace {

using test::Bytes;
using tools::StringWidth;

// Gives zero when the value would reach past the buffer, so an events buffer that came out too
// short fails an expectation instead of being read beyond its end.
template <typename T>
T At(std::span<const std::byte> buffer, std::size_t offset) {
  T value{};
  if (offset + sizeof value <= buffer.size()) std::memcpy(&value, buffer.data() + offset, sizeof value);
  return value;
}

// Stops at the first zero unit, or where fewer than two bytes are left, so a string without a
// terminator cannot lead it out of the buffer.
std::wstring WideAt(std::span<const std::byte> buffer, std::size_t offset) {
  std::wstring text;
  for (std::size_t at = offset; at + 2 <= buffer.size(); at += 2) {
    const auto unit = At<wchar_t>(buffer, at);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

// Without conditions the action comes first in the group, which is what makes kFirstParameter the
// place of the first parameter.
tools::EventsHeaderSpec OneActionHeader(std::vector<tools::ParameterSpec> parameters) {
  tools::EventsHeaderSpec events;
  events.groups = {tools::GroupSpec{0, {}, {tools::Record(-1, 3, std::move(parameters))}}};
  return events;
}

// Where the first parameter of the only action lies.
constexpr std::size_t kFirstParameter = kEventGroupHeaderSize + kActionHeaderSize;

tools::Tokens StringTokens(const wchar_t* text) {
  tools::Tokens tokens;
  tokens.String(text);
  return tokens;
}

// One row per layout: the widened parameter's size, and its string at the
// offset the UTF-16 layout gives it.
TEST(EventWidening, EachLayoutHoldsItsStringsWhereTheWideLayoutDoes) {
  struct Row {
    const char* what;
    tools::ParameterSpec parameter;
    std::size_t size;
    // Counted from the parameter's start. A null text marks a layout without a string, for which
    // only the size, the code and the next parameter are checked.
    std::size_t textAt;
    const wchar_t* text;
  };
  // Sizes are those after widening, with the 4-byte head. "Hello" behind a 16-bit value: 4 + 2 + 6
  // units of 2 = 18. The expression of "abc": 6 bytes of head and word, a token of 6 + 4 * 2 = 14
  // and an end token of 6 make 26, with the text at 6 + 6 = 12. Fixed fields keep their size
  // whatever the text: a file name is 524.
  const Row rows[] = {
      {"sample", tools::SoundParameter(6, 3, 1, L"Boom"), 136, 8, L"Boom"},
      {"music", tools::SoundParameter(7, 3, 1, L"Tune"), 136, 8, L"Tune"},
      {"sample 35", tools::SoundParameter(35, 3, 1, L"Bang"), 136, 8, L"Bang"},
      {"music 36", tools::SoundParameter(36, 3, 1, L"Song"), 136, 8, L"Song"},
      {"16-bit and string", tools::ShortStringParameter(4, L"Hello"), 2 * 5 + 8, 6, L"Hello"},
      {"expression of \"abc\"", tools::ExpressionParameter(22, StringTokens(L"abc")), 6 + 14 + 6, 6 + 6, L"abc"},
      {"16-bit and expression", tools::ExpressionParameter(15, StringTokens(L"ab"), 9), 6 + 12 + 6, 12, L"ab"},
      {"comparison", tools::ComparisonParameter(23, 4, StringTokens(L"x")), 6 + 10 + 6, 12, L"x"},
      {"string comparison", tools::ComparisonParameter(46, 0, StringTokens(L"yz")), 6 + 12 + 6, 12, L"yz"},
      {"string expression", tools::ExpressionParameter(45, StringTokens(L"s")), 6 + 10 + 6, 12, L"s"},
      {"program path", tools::ProgramParameter(1, L"C:\\Games\\run.exe", L"-fast"), 742, 6, L"C:\\Games\\run.exe"},
      {"program text", tools::ProgramParameter(1, L"run.exe", L"-fast"), 742, 526, L"-fast"},
      {"group name", tools::GroupDefinitionParameter(1, 2, L"Enemies", L"Note", 77), 204, 8, L"Enemies"},
      {"group text", tools::GroupDefinitionParameter(1, 2, L"Enemies", L"Note", 77), 204, 168, L"Note"},
      {"file name", tools::FileNameParameter(40, L"data\\level.txt"), 524, 4, L"data\\level.txt"},
      {"file name 63", tools::FileNameParameter(63, L"save.sav"), 524, 4, L"save.sav"},
      {"text of 32", tools::TextParameter(9, L"Player"), 70, 6, L"Player"},
      {"string", tools::StringParameter(L"Hi"), 2 * 2 + 6, 4, L"Hi"},
      {"a value", tools::WordParameter(2, 5), 8, 0, nullptr},
      {"a counter", tools::CounterParameter(3, 9), 12, 0, nullptr},
      {"a position", tools::PositionParameter(9, {}), 26, 0, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The second parameter is a marker. It can be found at its place only if the first one was
    // given its widened size.
    const auto loaded = test::ReadEvents(OneActionHeader({row.parameter, tools::WordParameter(3, 0x1234)}), StringWidth::Narrow);
    ASSERT_EQ(loaded->result, 0);
    const std::span<const std::byte> buffer = loaded->buffer();
    EXPECT_EQ(At<std::int16_t>(buffer, kFirstParameter), static_cast<std::int16_t>(row.size));
    EXPECT_EQ(At<std::int16_t>(buffer, kFirstParameter + 2), row.parameter.code);
    if (row.text) {
      EXPECT_EQ(WideAt(buffer, kFirstParameter + row.textAt), row.text);
    }
    // What follows moved with it.
    EXPECT_EQ(At<std::int16_t>(buffer, kFirstParameter + row.size + 4), 0x1234);
  }
}

// The two words before the strings stay at 4 and 6, while the 32-bit value behind them moves as
// they widen: 8 + 80 * 2 for the name + 16 * 2 for the text = 200.
TEST(EventWidening, TheGroupDefinitionKeepsItsWords) {
  const auto loaded =
      test::ReadEvents(OneActionHeader({tools::GroupDefinitionParameter(0x21, 7, L"G", L"T", 0xA1B2C3D4)}), StringWidth::Narrow);
  ASSERT_EQ(loaded->result, 0);
  EXPECT_EQ(At<std::uint16_t>(loaded->buffer(), kFirstParameter + 4), 0x21);
  EXPECT_EQ(At<std::uint16_t>(loaded->buffer(), kFirstParameter + 6), 7);
  EXPECT_EQ(At<std::uint32_t>(loaded->buffer(), kFirstParameter + 200), 0xA1B2C3D4u);
}

// What an 8-bit application holds after widening is what a wide one
// holds as stored.
TEST(EventWidening, EightBitAndWideEventsLoadAlike) {
  const tools::EventsHeaderSpec events = test::EveryLayoutEvents();
  const tools::WrittenEvents wide = tools::WriteEvents(events, StringWidth::Wide);
  const tools::WrittenEvents narrow = tools::WriteEvents(events, StringWidth::Narrow);
  // Makes sure the two forms differ as stored; if they did not, the comparison below would say
  // nothing about widening.
  EXPECT_LT(narrow.stored.size(), wide.stored.size());
  // The writer also works out where groups and records will lie after widening. Tests that use
  // those offsets depend on their matching the wide form.
  EXPECT_EQ(narrow.widenedGroups, wide.groups);
  EXPECT_EQ(narrow.widenedRecords, wide.records);
  const auto fromWide = test::ReadEventsChunk(wide.chunk, StringWidth::Wide);
  const auto fromNarrow = test::ReadEventsChunk(narrow.chunk, StringWidth::Narrow);
  ASSERT_EQ(fromWide->result, 0);
  ASSERT_EQ(fromNarrow->result, 0);
  // Two bytes more than the groups, to take in the 0 that ends the chain.
  EXPECT_EQ(fromNarrow->Prefix(wide.stored.size() + 2), fromWide->Prefix(wide.stored.size() + 2));
  // The reference still aims at the group that starts the nested group.
  const std::size_t reference = wide.records[2][1] + kActionHeaderSize;
  // The group lies before the reference, so the offset is negative. Added to an unsigned position
  // it wraps to the right place: 500 plus -100 is 400.
  EXPECT_EQ(reference + At<std::int32_t>(fromNarrow->buffer(), reference + 4), wide.groups[1]);
}

// Parameters far longer wide than stored: the copy grows past twice the
// stored size and more.
TEST(EventWidening, GrowsPastTwiceTheStoredSize) {
  // Each name is stored in 4 + 2 = 6 bytes and widens to 524. A group grows from 30 + 60 * 6 = 390
  // bytes to 30 + 60 * 524 = 31470, which its signed 16-bit size can still hold.
  std::vector<tools::ParameterSpec> names(60, tools::RawParameter(kParameterFileName, {'a', 0}));
  tools::EventsHeaderSpec events;
  for (int i = 0; i < 10; ++i) events.groups.push_back(tools::GroupSpec{0, {}, {tools::Record(-1, 3, names)}});
  const tools::WrittenEvents written = tools::WriteEvents(events, StringWidth::Narrow);
  const auto loaded = test::ReadEventsChunk(written.chunk, StringWidth::Narrow);
  ASSERT_EQ(loaded->result, 0);
  const std::size_t group = kEventGroupHeaderSize + kActionHeaderSize + 60 * kFileNameParameterSize;
  // Ten groups are 3900 bytes stored and 314700 widened, so a buffer sized by doubling the input
  // once would be far too small.
  EXPECT_GT(loaded->frame.eventsSize, 2 * written.stored.size() + 1000);
  // The groups are of equal size, so the last one starts at 9 * group. Its header has to hold the
  // widened size, negated.
  EXPECT_EQ(At<std::int16_t>(loaded->buffer(), 9 * group), -static_cast<std::int16_t>(group));
  // The last name of the last group: 30 bytes of group and action headers, 59 parameters before
  // it, then its own 4-byte head. It is right only if the data written earlier survived the
  // growth.
  EXPECT_EQ(WideAt(loaded->buffer(), 9 * group + 30 + 59 * kFileNameParameterSize + 4), L"a");
  EXPECT_EQ(At<std::int16_t>(loaded->buffer(), 10 * group), 0) << "the chain's end";
}

// What the 8-bit source cannot hold together is refused, as is a record
// that would grow past what its size word says.
TEST(EventWidening, RefusesWhatDoesNotHoldTogether) {
  struct Row {
    const char* what;
    std::vector<tools::ParameterSpec> parameters;
  };
  tools::Tokens unterminated;
  // Raw takes the bytes as given, so this constant has no terminating zero, which String would not
  // allow.
  unterminated.Raw(kTokenStringConstant, {'a', 'b'});
  // 63 names are small as stored, but widen to 63 * 524 = 33012 bytes, more than the 32767 a
  // signed 16-bit size can express. The short sample ends after its two words, where the name
  // should begin. The last row holds a word and a complete integer token, but no end token after
  // it.
  const Row rows[] = {
      {"a record of 63 file names", std::vector<tools::ParameterSpec>(63, tools::RawParameter(40, {'a', 0}))},
      {"a string without its end", {tools::RawParameter(kParameterString, {'a', 'b', 'c'})}},
      {"a 16-bit and string without its end", {tools::RawParameter(kParameterShortString, {1, 0, 'a'})}},
      {"a sample too short for its name", {tools::RawParameter(kParameterSample, {1, 0, 0, 0})}},
      {"a sample name without its end", {tools::RawParameter(kParameterSample, {1, 0, 0, 0, 'a', 'b'})}},
      {"a group definition without its word", {tools::RawParameter(kParameterGroupDefinition, Bytes(90, 0))}},
      {"a string constant without its end", {tools::ExpressionParameter(22, unterminated)}},
      {"tokens without their end", {tools::RawParameter(22, {0, 0, 0xFF, 0xFF, 0, 0, 10, 0, 1, 0, 0, 0})}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(test::ReadEvents(OneActionHeader(row.parameters), StringWidth::Narrow)->result, kErrorFile);
  }
}

// Strings are converted with the application's code page.
TEST(EventWidening, UsesTheApplicationsCodePage) {
  // The byte is given raw, so the writer converts nothing and the one chunk serves both code
  // pages.
  const Bytes chunk = tools::EncodeEventsChunk(OneActionHeader({tools::RawParameter(kParameterString, {0xE9, 0})}),
                                               StringWidth::Narrow);
  // The same byte 0xE9 is é in code page 1252 and й in 1251, so a reader using a fixed code page
  // would fail one of the two.
  for (const auto& [codePage, unit] : {std::pair{1252u, L'\u00E9'}, std::pair{1251u, L'\u0439'}}) {
    const auto loaded = test::ReadEventsChunk(chunk, StringWidth::Narrow, codePage);
    ASSERT_EQ(loaded->result, 0);
    EXPECT_EQ(WideAt(loaded->buffer(), kFirstParameter + kStringAt), std::wstring(1, unit)) << codePage;
  }
}

}  // namespace
}  // namespace qvx::player
