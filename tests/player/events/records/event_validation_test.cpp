// What the validator refuses before anything walks a frame's events: each
// row breaks one rule in otherwise sound events.
#include "events/records/event_validation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "player/events/events_fixture.h"

namespace qvx::player {
namespace {

using test::Bytes;
using tools::StringWidth;

// Copies the value's bytes to an offset that need not be aligned for T. Callers name T themselves,
// as it decides how many bytes are overwritten: Put<std::int16_t> of -15 stores F1 FF. The offset
// is not checked, so the value must fit inside bytes.
template <typename T>
void Put(Bytes& bytes, std::size_t at, T value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

// The counterpart of Put: it goes through memcpy because a field may lie at an offset that is not
// aligned for T.
template <typename T>
T Get(const Bytes& bytes, std::size_t at) {
  T value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

// Passes the exact byte count, so a buffer cut short or resized by a test is judged at its new
// length.
bool Validate(const Bytes& bytes) {
  return ValidateEvents({reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()});
}

// The stored groups as the reader closes them.
struct Written {
  tools::WrittenEvents events;
  Bytes buffer;
};

// Appends the 0 that ends the chain and the -1 behind it. They go at the back only, so the group
// and record offsets in written.events index written.buffer too.
Written Write(const tools::EventsHeaderSpec& spec) {
  Written written{tools::WriteEvents(spec, StringWidth::Wide), {}};
  written.buffer = written.events.stored;
  written.buffer.insert(written.buffer.end(), {0x00, 0x00, 0xFF, 0xFF});
  return written;
}

// The group has no condition, so its action follows the group header directly and the first
// parameter lies at kEventGroupHeaderSize + kActionHeaderSize.
Bytes OneAction(std::vector<tools::ParameterSpec> parameters) {
  tools::EventsHeaderSpec spec;
  spec.groups = {tools::GroupSpec{0, {}, {tools::Record(-1, 3, std::move(parameters))}}};
  return Write(spec).buffer;
}

// Sound events: a condition and two actions, an empty group, a nested
// group and a reference to it.
tools::EventsHeaderSpec Sound() {
  using namespace tools;
  // This condition is what makes its group the start of a nested one, and so a valid target for a
  // group reference.
  const RecordSpec start = Record(-1, EventNumber(kGroupStartCode), {GroupDefinitionParameter(0, 1, L"G", L"", 0)});
  EventsHeaderSpec spec;
  // Tests address these groups by index, so their order matters. Group 0 has the condition as
  // record 0 and its actions as records 1 and 2; group 1 is empty; group 2 starts the nested
  // group, which is what GroupReferenceParameter(2) names; group 3 ends it.
  spec.groups = {
      GroupSpec{0, {Record(-1, -1)},
                {Record(-1, 3, {ExpressionParameter(52, Tokens(L"1")), ExpressionParameter(22, Tokens(L"(1 + 2) * 3"))}),
                 Record(-1, 22, {GroupReferenceParameter(2)})}},
      GroupSpec{0, {}, {}},
      GroupSpec{0, {start}, {}},
      GroupSpec{0, {Record(-1, EventNumber(kGroupEndCode))}, {}},
  };
  return spec;
}

// The baseline of the tests below: a refusal there says something about the damage only because
// the undamaged events pass here.
TEST(EventValidation, SoundEventsPass) {
  EXPECT_TRUE(Validate(Write(Sound()).buffer));
  // The two zero bytes that end the chain are enough by themselves; the -1 that Write adds is not
  // required.
  EXPECT_TRUE(Validate(Bytes{0x00, 0x00})) << "no groups";
  // F0 FF is -16: a group stores its size negated. The counts in bytes 2 and 3 are 0, and the last
  // two bytes end the chain.
  EXPECT_TRUE(Validate(Bytes{0xF0, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00}))
      << "a group of no records is its 16-byte header";
}

// The chain, groups and records, each broken at the field that says where
// the next piece is or what it is.
TEST(EventValidation, RefusesABrokenChain) {
  const Written sound = Write(Sound());
  const std::vector<std::size_t>& groups = sound.events.groups;
  const std::vector<std::vector<std::size_t>>& records = sound.events.records;
  // Conditions come before actions in a group's records, and group 0 has one condition, so index 1
  // is its first action.
  const std::size_t firstAction = records[0][1];
  // The size before Write's closing bytes, so resizing to it removes the chain's end and nothing
  // else.
  const std::size_t end = sound.events.stored.size();
  struct Row {
    const char* what;
    std::function<void(Bytes&)> damage;
  };
  // Bytes 2 and 3 of a group header count its conditions and actions, 1 and 2 in group 0. The two
  // rows that swap a kind keep the total at three records, so adding up the counts would not
  // reveal them. Sizes sit just below a limit (15 for the 16-byte group header, 13 for the 14-byte
  // action header, 3 for the 4-byte parameter head) or far beyond what encloses them. 0x80 is -128
  // as a signed byte.
  const Row rows[] = {
      {"one byte", [](Bytes& b) { b.assign(1, 0); }},
      {"no end to the chain", [&](Bytes& b) { b.resize(end); }},
      {"a group of 15 bytes", [&](Bytes& b) { Put<std::int16_t>(b, groups[1], -15); }},
      {"a group size stored positive", [&](Bytes& b) { Put<std::int16_t>(b, groups[1], 16); }},
      {"a group past the buffer", [&](Bytes& b) { Put<std::int16_t>(b, groups[3], -0x7000); }},
      {"a group counting a record more", [&](Bytes& b) { b[groups[0] + 3] = 3; }},
      {"a group counting a record less", [&](Bytes& b) { b[groups[0] + 3] = 1; }},
      {"an action counted as a condition", [&](Bytes& b) { b[groups[0] + 2] = 2, b[groups[0] + 3] = 1; }},
      {"a condition counted as an action", [&](Bytes& b) { b[groups[0] + 2] = 0, b[groups[0] + 3] = 3; }},
      {"a condition of 14 bytes", [&](Bytes& b) { Put<std::int16_t>(b, records[0][0], 14); }},
      {"a record past its group", [&](Bytes& b) { Put<std::int16_t>(b, firstAction, 0x1000); }},
      {"a record of 13 bytes", [&](Bytes& b) { Put<std::int16_t>(b, firstAction, 13); }},
      {"a negative parameter count", [&](Bytes& b) { b[firstAction + kRecordParameterCount] = 0x80; }},
      {"a parameter more than the record holds", [&](Bytes& b) { b[firstAction + kRecordParameterCount] = 3; }},
      {"a parameter of 3 bytes", [&](Bytes& b) { Put<std::int16_t>(b, firstAction + kActionHeaderSize, 3); }},
      {"a parameter past its record", [&](Bytes& b) { Put<std::int16_t>(b, firstAction + kActionHeaderSize, 0x200); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Each row damages a fresh copy, so the offsets taken from the sound events stay right and no
    // earlier damage is left in it.
    Bytes damaged = sound.buffer;
    row.damage(damaged);
    EXPECT_FALSE(Validate(damaged));
  }
}

// Layouts read in place are as long as they must be, head included.
TEST(EventValidation, ParametersHoldTheirLayouts) {
  struct Row {
    std::int16_t code;
    std::size_t size;
  };
  // Sizes count the whole parameter, with the 4 bytes of its size and code.
  const Row rows[] = {{33, 742}, {38, 204}, {40, 524}, {63, 524}, {57, 70}, {6, 136}, {7, 136}, {35, 136}, {36, 136},
                      {13, 12},  {42, 14},  {9, 26},   {16, 26},  {18, 26}, {21, 26}, {39, 8}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    // A group reference of zeros has offset 0 and so aims at itself, not at a group's header. It
    // would be refused at full length as well, so only the short form is tried.
    const bool reference = row.code == kParameterGroupReference;
    // RawParameter adds the 4-byte head, so size - 5 bytes of content make a parameter one byte
    // too short: for code 39, 3 bytes give 7 instead of 8.
    EXPECT_FALSE(Validate(OneAction({tools::RawParameter(row.code, Bytes(row.size - 5, 0))})));
    if (!reference) {
      EXPECT_TRUE(Validate(OneAction({tools::RawParameter(row.code, Bytes(row.size - 4, 0))})));
    }
  }
}

TEST(EventValidation, StringsEndInsideTheirFields) {
  struct Row {
    const char* what;
    tools::ParameterSpec parameter;
    // Both offsets count from the parameter's start, and the end is exclusive.
    std::size_t from;  // filled with non-zero units from here on
    std::size_t to;
  };
  // The ranges cover whole fields, not just the text in them: a sample name is (136 - 8) / 2 = 64
  // units. The group text stops at 200 because another value follows it there. The last two rows
  // have no fixed field, so their range is the text with its terminator: "abc" takes 4 units, from
  // 6 to 14 or from 4 to 12.
  const Row rows[] = {
      {"sample name", tools::SoundParameter(6, 1, 0, L"a"), 8, 136},
      {"program path", tools::ProgramParameter(0, L"a", L"b"), 6, 526},
      {"program text", tools::ProgramParameter(0, L"a", L"b"), 526, 742},
      {"group name", tools::GroupDefinitionParameter(0, 0, L"a", L"b", 0), 8, 168},
      {"group text", tools::GroupDefinitionParameter(0, 0, L"a", L"b", 0), 168, 200},
      {"file name", tools::FileNameParameter(40, L"a"), 4, 524},
      {"text of 32", tools::TextParameter(0, L"a"), 6, 70},
      {"16-bit and string", tools::ShortStringParameter(0, L"abc"), 6, 14},
      {"string", tools::StringParameter(L"abc"), 4, 12},
  };
  constexpr std::size_t kParameter = kEventGroupHeaderSize + kActionHeaderSize;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Bytes bytes = OneAction({row.parameter});
    // Checked before the fill, so that the refusal below comes from the missing terminator alone.
    EXPECT_TRUE(Validate(bytes));
    // Overwrites every unit of the field, terminator included, but leaves sizes and neighbouring
    // fields as they were.
    for (std::size_t at = kParameter + row.from; at < kParameter + row.to; at += 2) Put<std::uint16_t>(bytes, at, 'x');
    EXPECT_FALSE(Validate(bytes));
  }
}

TEST(EventValidation, TokenStreamsEndInsideTheirParameter) {
  auto stream = [](const tools::Tokens& tokens) {
    Bytes bytes = tokens.Encode(StringWidth::Wide);
    return bytes;
  };
  auto valid = [](const Bytes& bytes) {
    const auto* at = reinterpret_cast<const std::byte*>(bytes.data());
    return ValidateTokenStream(at, at + bytes.size());
  };
  // The stream the damaged rows start from. In a token the code takes 4 bytes and the size word
  // follows at offset 4, with the contents from 6 on.
  const Bytes sound = stream(tools::Tokens(L"-(1 + \"ab\") * 2.5"));
  EXPECT_TRUE(valid(sound));
  struct Row {
    const char* what;
    Bytes bytes;
  };
  Bytes unterminated = stream(tools::Tokens(L"\"ab\""));
  // The units of "ab" lie at 6 and 8 and their terminator at 10. Replacing it leaves a 12-byte
  // token holding "abc" without an end.
  Put<std::uint16_t>(unterminated, 10, 'c');
  Bytes shortObject;
  // The head alone is 6 bytes; the resize below pads the token to the 8 its size word claims, so
  // the token does hold the bytes it declares.
  tools::AppendValue(shortObject, StoredTokenHead{static_cast<std::int32_t>(EventCode(80, 2)), 8});
  shortObject.resize(8, 0);
  shortObject.insert(shortObject.end(), 6, 0);
  Bytes shortToken = sound;
  // One byte less than the token's own 6-byte head.
  Put<std::int16_t>(shortToken, 4, 5);
  Bytes pastTheEnd = sound;
  // The first token now claims to reach two bytes past the end of the stream.
  Put<std::int16_t>(pastTheEnd, 4, static_cast<std::int16_t>(sound.size() + 2));
  // An end token is 6 bytes long, so cutting 6 removes it whole, while cutting 1 leaves a partial
  // one.
  const Row rows[] = {
      {"a token of 5 bytes", shortToken},
      {"a token past the parameter", pastTheEnd},
      {"no end token", Bytes(sound.begin(), sound.end() - 6)},
      {"an end token cut short", Bytes(sound.begin(), sound.end() - 1)},
      {"an object's token of 8 bytes", shortObject},
      {"a string constant without its end", unterminated},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_FALSE(valid(row.bytes));
  }
}

// Openings nest less than 256 deep; what closes them counts down.
TEST(EventValidation, ParenthesesNestLessThan256Deep) {
  // With closed false the openings stay open, but the depth reached at the integer is the same.
  auto nested = [](int depth, bool closed) {
    tools::Tokens tokens;
    for (int i = 0; i < depth; ++i) tokens.Open();
    tokens.Integer(1);
    for (int i = 0; closed && i < depth; ++i) tokens.Close();
    return tokens.Encode(StringWidth::Wide);
  };
  auto valid = [](const Bytes& bytes) {
    const auto* at = reinterpret_cast<const std::byte*>(bytes.data());
    return ValidateTokenStream(at, at + bytes.size());
  };
  // 255 is the deepest nesting accepted. At 256 the balanced form is refused too, so what counts
  // is the depth reached and not the balance at the end.
  EXPECT_TRUE(valid(nested(255, true)));
  EXPECT_FALSE(valid(nested(256, true)));
  EXPECT_FALSE(valid(nested(256, false)));
  tools::Tokens many;
  // Each pair closes before the next one opens, so the depth does not pass 1 however many pairs
  // there are. The integer after the loop gives the last operator its right operand.
  for (int i = 0; i < 300; ++i) many.Open().Integer(i).Close().Operator(kOperatorAdd);
  many.Integer(0);
  EXPECT_TRUE(valid(many.Encode(StringWidth::Wide))) << "300 parentheses one after the other";
}

// Only a closing parenthesis (0x160000) closes an opening: operands and
// operators inside the levels leave the depth as it is, so an expression
// nested 300 deep is refused whatever each level holds before its inner one.
TEST(EventValidation, ExpressionsNested300DeepAreRefused) {
  auto valid = [](const Bytes& bytes) {
    const auto* at = reinterpret_cast<const std::byte*>(bytes.data());
    return ValidateTokenStream(at, at + bytes.size());
  };
  struct Row {
    const char* what;
    std::function<void(tools::Tokens&)> level;  // what a level holds before its inner one
  };
  const Row rows[] = {
      {"nothing", [](tools::Tokens&) {}},
      {"1 +", [](tools::Tokens& t) { t.Integer(1).Operator(0x20000); }},
      {"1.5 +", [](tools::Tokens& t) { t.Double(1.5).Operator(0x20000); }},
      {"a string and *", [](tools::Tokens& t) { t.String(L"a").Operator(0x60000); }},
      {"a system expression and -", [](tools::Tokens& t) { t.System(-1, 5).Operator(0x40000); }},
      {"an object's expression and -", [](tools::Tokens& t) { t.Object(32, 80, 0).Operator(0x40000); }},
      {"a unary minus", [](tools::Tokens& t) { t.UnaryMinus(); }},
  };
  // Depth 2 of the row "1 +" gives 1 + (1 + (1)): one opening per level, with the row's tokens
  // outside it.
  auto nested = [](int depth, const Row& row) {
    tools::Tokens tokens;
    for (int i = 0; i < depth; ++i) {
      row.level(tokens);
      tokens.Open();
    }
    tokens.Integer(1);
    for (int i = 0; i < depth; ++i) tokens.Close();
    return tokens.Encode(StringWidth::Wide);
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The limit has to fall at the same depth in every row. If a level's tokens lowered the count,
    // 256 or 300 could pass; if they raised it, 255 would be refused.
    EXPECT_FALSE(valid(nested(300, row)));
    EXPECT_FALSE(valid(nested(256, row)));
    EXPECT_TRUE(valid(nested(255, row)));
  }
}

// A group reference aims at the header of a group that starts a nested group.
TEST(EventValidation, GroupReferencesAimAtANestedGroup) {
  const Written sound = Write(Sound());
  // The reference is the only parameter of the second action. Its 32-bit offset lies behind the
  // 4-byte head and counts from the parameter's start.
  const std::size_t reference = sound.events.records[0][2] + kActionHeaderSize;
  const auto aim = Get<std::int32_t>(sound.buffer, reference + 4);
  const auto toGroup = [&](std::size_t group) {
    // The unsigned difference wraps for a group before the reference, and the cast makes it
    // negative again: group at 0, reference at 100, offset -100.
    return static_cast<std::int32_t>(sound.events.groups[group] - reference);
  };
  // Two bytes to either side miss the header. Groups 0, 1 and 3 are real headers, but of an
  // ordinary group, an empty one and the nested group's end. The extremes land far outside the
  // buffer, and adding the positive one to the reference's position exceeds 32 bits.
  for (std::int32_t offset : {aim + 2, aim - 2, toGroup(0), toGroup(1), toGroup(3), -0x7FFFFFFF, 0x7FFFFFFF}) {
    SCOPED_TRACE(offset);
    Bytes damaged = sound.buffer;
    Put<std::int32_t>(damaged, reference + 4, offset);
    EXPECT_FALSE(Validate(damaged));
  }
}

}  // namespace
}  // namespace qvx::player
