// A frame's events chunk as the authoring tool writes it: the events
// header, the size of the event groups ("ERes"), the groups in one or more
// blocks ("ERev"), the end marker. Groups hold records, records hold
// parameters in the layout their code names (player/events/records/
// event_layout.h), in the application's string width: UTF-16, or the 8-bit
// layouts the runtime widens. The encoders serve tests that write records
// of their own; the writer also says where each group and record lies, in
// the stored buffer and in the buffer the runtime holds after widening,
// and where the fields lie that damaged copies lie in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "appdata/application_data_writer.h"
#include "appdata/data_mutators.h"
#include "events/records/event_layout.h"

namespace qvx::tools {

// The argument separator closes a level: the runtime only needs it to be no
// operator. The closing parenthesis is the runtime's own
// (player::kTokenCloseParenthesis).
inline constexpr std::uint32_t kTokenSeparator = 0x140000;

// A token stream; the end token is written behind it.
class Tokens {
 public:
  Tokens() = default;
  // Tokens of the text in the order written: integers, doubles (with a
  // point or an exponent), strings in double quotes, the operators
  // + - * / mod ^ and or xor, parentheses and commas; a minus where an
  // operand is due is the unary minus. Throws std::invalid_argument on
  // anything else.
  explicit Tokens(std::wstring_view text);

  Tokens& Integer(std::int32_t value);
  Tokens& Double(double value);
  Tokens& String(std::wstring text);
  Tokens& Operator(std::uint32_t code);  // player::kOperator*
  Tokens& UnaryMinus();
  Tokens& Open();
  Tokens& Close();
  Tokens& Separator();
  // An expression of a system object (kind -7 to -1) and its data.
  Tokens& System(std::int16_t kind, std::int16_t number, std::vector<std::uint8_t> data = {});
  // The same with a constant index at token offset 10, where the object
  // tokens keep theirs (the special object's global value and string of
  // a fixed index, 24 and 50).
  Tokens& SystemAtIndex(std::int16_t kind, std::int16_t number, std::int16_t index);
  // An expression of an object: its object-info number, the ObjectInfo
  // index preparation fills (-1), then its data.
  Tokens& Object(std::int16_t kind, std::int16_t number, std::uint16_t objectInfo, std::vector<std::uint8_t> data = {});
  // The same with a constant index after the object's fields (the
  // alterable value and string of a fixed index, 16 and 19).
  Tokens& ObjectAtIndex(std::int16_t kind, std::int16_t number, std::uint16_t objectInfo, std::int16_t index);
  // Any code with its data as it is.
  Tokens& Raw(std::uint32_t code, std::vector<std::uint8_t> data = {});

  struct Token {
    std::uint32_t code;
    std::vector<std::uint8_t> data;
    std::optional<std::wstring> text;  // a string constant's, in the width written
  };
  const std::vector<Token>& items() const { return tokens_; }

  // The stream and its end token.
  std::vector<std::uint8_t> Encode(StringWidth width) const;

 private:
  std::vector<Token> tokens_;
};

// The position parameter (codes 9, 16, 18, 21).
struct PositionSpec {
  std::int16_t parent = -1;  // object-info number; -1: an absolute position
  std::uint16_t flags = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t word8 = 0;
  std::int16_t word10 = 0;
  std::uint32_t direction = 0;
  std::int16_t parentKind = 0;
  std::int16_t parentIndex = -1;
  std::int16_t layer = 0;
  std::int16_t frameInstance = -1;  // code 21 only: the shot's layout from +22
  std::int16_t definition = -1;     // +24, the shot's object definition
  std::int16_t speed = 0;           // +30, the shot's initial speed
};

// One parameter: its code names its layout; the fields are the layout's
// values in order (see the makers below). `raw` replaces the data of any
// code, and is the data of codes without a layout of their own.
struct ParameterSpec {
  std::int16_t code = 0;
  std::int32_t value = 0;
  std::int32_t value2 = 0;
  std::int32_t value3 = 0;
  std::wstring text;
  std::wstring text2;
  PositionSpec position;
  Tokens tokens;
  std::int32_t group = -1;  // code 39: the index of the group aimed at
  std::optional<std::vector<std::uint8_t>> raw;
};

ParameterSpec ObjectParameter(std::uint16_t objectInfo, std::int16_t kind);
ParameterSpec WordParameter(std::int16_t code, std::int32_t value);  // 2, 24, 25, 29: 32 bits; the rest 16
ParameterSpec SoundParameter(std::int16_t code, std::uint16_t number, std::uint16_t flags, std::wstring name);
ParameterSpec PositionParameter(std::int16_t code, const PositionSpec& position);
ParameterSpec ShortStringParameter(std::int16_t value, std::wstring text);  // 10
ParameterSpec CounterParameter(std::int32_t initial, std::int32_t running);  // 13
// 15 (an i16 first), 22, 27, 28, 45, 52, 53, 54, 59, 62 (a u16 first).
ParameterSpec ExpressionParameter(std::int16_t code, Tokens tokens, std::int16_t word = 0);
ParameterSpec ComparisonParameter(std::int16_t code, std::int16_t comparison, Tokens tokens);  // 23, 46
ParameterSpec ProgramParameter(std::uint16_t flags, std::wstring path, std::wstring text);  // 33
ParameterSpec GroupDefinitionParameter(std::uint16_t flags, std::uint16_t identifier, std::wstring name,
                                       std::wstring text, std::uint32_t word);  // 38
ParameterSpec GroupReferenceParameter(std::int32_t group);  // 39
ParameterSpec FileNameParameter(std::int16_t code, std::wstring path);  // 40, 63
ParameterSpec ValueComparisonParameter(std::uint32_t value, std::int16_t comparison);  // 42
ParameterSpec FrameOptionParameter(std::int16_t option);  // 43
ParameterSpec TextParameter(std::uint16_t value, std::wstring text);  // 57
ParameterSpec StringParameter(std::wstring text);  // 64
// A zone: left, top (inclusive), right, bottom (exclusive), 16 bits each.
ParameterSpec ZoneParameter(std::int16_t code, std::int16_t left, std::int16_t top, std::int16_t right,
                            std::int16_t bottom);
ParameterSpec RawParameter(std::int16_t code, std::vector<std::uint8_t> data);
// The keyboard and mouse object's: a virtual-key code (14) and a click
// code (32: 0 left, 1 middle, 2 right, 0x100 to 0x102 double-clicked).
ParameterSpec KeyParameter(std::int16_t virtualKey);
ParameterSpec ClickParameter(std::int16_t click);

// A condition (negative number) or an action.
struct RecordSpec {
  std::int16_t kind = -1;
  std::int16_t number = 0;
  std::uint16_t objectInfo = 0;
  std::uint8_t flags = 0;
  bool negated = false;
  std::int16_t handledKey = 0;
  std::vector<ParameterSpec> parameters;
};

// A record of a kind and number (negative for a condition) with its parameters.
RecordSpec Record(std::int16_t kind, std::int16_t number, std::vector<ParameterSpec> parameters = {});
// The record on an object (an ObjectInfo number or a qualifier list
// reference), with its flags.
RecordSpec On(RecordSpec record, std::uint16_t objectInfo, std::uint8_t flags = 0);

struct GroupSpec {
  std::uint16_t flags = 0;
  std::vector<RecordSpec> conditions;
  std::vector<RecordSpec> actions;
};

// The conditions of each kind from -7 to 9 that the authoring tool counts
// in the events header: player 6, keyboard and mouse 12, create 23, timer
// 8, storyboard 10, speaker 9, special 40; active 1, question 3, counter 1,
// sub-application 4.
inline constexpr std::array<std::int16_t, 17> kDefaultConditionCounts = {6, 12, 23, 8, 10, 9, 40, 0, 0,
                                                                         1, 0,  3,  0, 0, 1,  0, 4};

// The whole events chunk.
struct EventsHeaderSpec {
  std::int16_t maximumObjects = 300;
  std::int16_t objectInfoCount = 0;
  std::int16_t players = 1;
  std::array<std::int16_t, 17> conditionCounts = kDefaultConditionCounts;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> qualifiers;  // {qualifier, kind}
  std::vector<GroupSpec> groups;
  // Offsets in the stored groups where another "ERev" block begins.
  std::vector<std::size_t> blockSplits;
  // Words written in marker position before block n (n = the block
  // count: before the end marker).
  std::vector<std::pair<std::size_t, std::uint32_t>> strayMarkers;
  // The "ERes" size, when it is not the groups' own.
  std::optional<std::uint32_t> sizeOverride;
};

struct WrittenEvents {
  std::vector<std::uint8_t> chunk;  // the chunk's body
  std::vector<std::uint8_t> stored;  // the groups as stored, without the end words
  // Of each group, and of each record of each group (conditions, then
  // actions), in the stored buffer and in the buffer the runtime holds.
  std::vector<std::size_t> groups;
  std::vector<std::vector<std::size_t>> records;
  std::vector<std::size_t> widenedGroups;
  std::vector<std::vector<std::size_t>> widenedRecords;
  // In the chunk's body.
  std::vector<DamageSite> sites;
};

WrittenEvents WriteEvents(const EventsHeaderSpec& events, StringWidth width);
std::vector<std::uint8_t> EncodeEventsChunk(const EventsHeaderSpec& events, StringWidth width);

// Bodies. A group reference is written aiming at nothing (0).
std::vector<std::uint8_t> EncodeParameter(const ParameterSpec& parameter, StringWidth width);
std::vector<std::uint8_t> EncodeRecord(const RecordSpec& record, StringWidth width);

}  // namespace qvx::tools
