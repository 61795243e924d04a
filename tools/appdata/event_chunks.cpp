/*
 * Turns specs of event groups, records, parameters and expression tokens into the bytes of an
 * events chunk, and notes offsets on the way. The maker functions fill plain ParameterSpec and
 * RecordSpec values; nothing is laid out until an Encoder walks them from group to record to
 * parameter to token, appending to one shared buffer. Each level writes its head with a zero size
 * and patches the size in once its contents are behind it. Group references are filled in last,
 * when each group's place is known. WriteEvents then cuts the finished buffer into blocks and
 * shifts the noted offsets to where the bytes land in the chunk.
 */
#include "appdata/event_chunks.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <stdexcept>

#include "runner/frames/frame_events.h"

namespace qvx::tools {

namespace {

using namespace player;

// Lays out groups, records, parameters and tokens in one width, noting
// where each piece and each trusted field lies.
class Encoder {
 public:
  explicit Encoder(StringWidth width) : width_(width) {}

  // The one output buffer. Offsets in groups, records, sites and references_ count from its start,
  // so bytes are appended or overwritten in place; an insertion would invalidate the offsets
  // behind it.
  std::vector<std::uint8_t> bytes;
  std::vector<std::size_t> groups;
  // Parallel to groups: entry g lists the records of group g, conditions first, so its first
  // action sits at the index equal to its condition count.
  std::vector<std::vector<std::size_t>> records;
  std::vector<DamageSite> sites;

  // Sites are noted before the head is appended, while bytes.size() is still the group's own
  // offset.
  void Group(const GroupSpec& group) {
    const std::size_t at = bytes.size();
    groups.push_back(at);
    records.emplace_back();
    Site(at, DamageKind::kGroupSize);
    Site(at + kGroupConditionCount, DamageKind::kCount8);
    Site(at + kGroupActionCount, DamageKind::kCount8);
    StoredEventGroup head{};
    // The counts are stored in 8 bits, so a group is expected to hold at most 255 conditions and
    // 255 actions.
    head.conditions = static_cast<std::uint8_t>(group.conditions.size());
    head.actions = static_cast<std::uint8_t>(group.actions.size());
    head.flags = group.flags;
    AppendValue(bytes, head);
    for (const auto* list : {&group.conditions, &group.actions}) {
      for (const RecordSpec& record : *list) {
        records.back().push_back(bytes.size());
        Record(record);
      }
    }
    // A group's size is stored negated, unlike the sizes of records and parameters: a group of 60
    // bytes, head included, stores -60.
    PatchSize(at, -static_cast<std::int32_t>(bytes.size() - at));
  }

  // The sign of the number alone decides between condition and action, whichever list of the group
  // the record came from.
  void Record(const RecordSpec& record) {
    const std::size_t at = bytes.size();
    const bool condition = record.number < 0;
    Site(at, DamageKind::kSize16);
    Site(at + kRecordParameterCount, DamageKind::kCount8);
    StoredEventRecord head{};
    head.kind = record.kind;
    head.number = record.number;
    head.objectInfo = record.objectInfo;
    head.objectReference = -1;
    head.flags = record.flags;
    head.negated = record.negated ? kConditionNegated : 0;
    head.parameterCount = static_cast<std::int8_t>(record.parameters.size());
    head.handledKey = record.handledKey;
    // One struct serves both kinds; only its leading bytes are copied, as many as the header of a
    // condition or of an action takes. The parameters follow directly, so a wrong length would
    // shift them all.
    AppendBytes(bytes, &head, condition ? kConditionHeaderSize : kActionHeaderSize);
    for (const ParameterSpec& parameter : record.parameters) Parameter(parameter);
    PatchSize(at, static_cast<std::int32_t>(bytes.size() - at));
  }

  // Raw data goes in as given and bypasses Data, so no inner sites are noted and a raw group
  // reference is not aimed later. The patched size counts the parameter's head as well as its
  // data.
  void Parameter(const ParameterSpec& parameter) {
    const std::size_t at = bytes.size();
    Site(at, DamageKind::kSize16);
    AppendValue(bytes, StoredParameterHead{0, parameter.code});
    if (parameter.raw) {
      AppendBytes(bytes, parameter.raw->data(), parameter.raw->size());
    } else {
      Data(parameter, at);
    }
    PatchSize(at, static_cast<std::int32_t>(bytes.size() - at));
  }

  // A token's size follows its code and covers head and data: an integer constant is 6 + 4 = 10
  // bytes. Text is encoded only here, where the width is known.
  void Stream(const Tokens& tokens) {
    for (const Tokens::Token& token : tokens.items()) {
      const std::size_t at = bytes.size();
      Site(at, DamageKind::kTokenCode);
      Site(at + kTokenSize, DamageKind::kSize16);
      AppendValue(bytes, StoredTokenHead{static_cast<std::int32_t>(token.code), 0});
      if (token.text) {
        OwnString(*token.text);
      } else {
        AppendBytes(bytes, token.data.data(), token.data.size());
      }
      PatchSize(at + kTokenSize, static_cast<std::int32_t>(bytes.size() - at));
    }
    // The end token has no data, so its size is the bare header size and needs no patching.
    Site(bytes.size(), DamageKind::kStreamEnd);
    AppendValue(bytes, StoredTokenHead{static_cast<std::int32_t>(kTokenEnd), static_cast<std::int16_t>(kTokenHeaderSize)});
  }

  // Group references aim at their group's header.
  void AimReferences() {
    // Must run after the last group is appended, since a reference may aim at a later group.
    for (const auto& [at, group] : references_) {
      // An index outside the groups leaves the zero that Data wrote.
      if (group < 0 || static_cast<std::size_t>(group) >= groups.size()) continue;
      // The offset counts from the start of the parameter, its head included, not from the field
      // that holds it. A parameter at 120 aiming at a group at 40 stores -80; the unsigned
      // subtraction wraps and the cast brings the sign back.
      const auto offset = static_cast<std::int32_t>(groups[static_cast<std::size_t>(group)] - at);
      std::memcpy(bytes.data() + at + kParameterHeaderSize, &offset, sizeof offset);
    }
  }

 private:
  // Only string ends pass a length; for the other kinds it stays 0.
  void Site(std::size_t offset, DamageKind kind, std::size_t length = 0) { sites.push_back({offset, kind, length}); }

  // Overwrites the first two bytes of a piece already appended. The size must fit a signed 16-bit
  // word; memcpy is used because the offset need not be aligned.
  void PatchSize(std::size_t at, std::int32_t size) {
    const auto stored = static_cast<std::int16_t>(size);
    std::memcpy(bytes.data() + at, &stored, sizeof stored);
  }

  // Specs keep their values in 32 bits; T names the stored width, and higher bits are dropped.
  template <typename T>
  void Put(std::int32_t value) {
    AppendValue(bytes, static_cast<T>(value));
  }

  std::size_t UnitBytes() const { return width_ == StringWidth::Wide ? 2 : 1; }

  // A zero-terminated string of its own length.
  void OwnString(std::wstring_view text) {
    const std::vector<std::uint8_t> encoded = EncodeString(width_, text);
    // The site is the terminator itself: a wide "abc" takes 8 bytes, and its site begins at byte 6
    // and is 2 long.
    Site(bytes.size() + encoded.size() - UnitBytes(), DamageKind::kStringEnd, UnitBytes());
    AppendBytes(bytes, encoded.data(), encoded.size());
  }

  // A string in a field of `units` units, zero-padded.
  void Field(std::wstring_view text, std::size_t units) {
    // One unit is held back for the terminator, so longer text is cut to units - 1. The field must
    // have at least one unit, or the subtraction wraps.
    std::vector<std::uint8_t> encoded = EncodeString(width_, text.substr(0, units - 1));
    const std::size_t end = encoded.size() - UnitBytes();
    encoded.resize(units * UnitBytes(), 0);
    // The site spans the terminator and all the padding. A wide "ab" in a field of 8 units ends at
    // byte 4 of 16, which gives a length of 12.
    Site(bytes.size() + end, DamageKind::kStringEnd, encoded.size() - end);
    AppendBytes(bytes, encoded.data(), encoded.size());
  }

  void Position(const ParameterSpec& parameter) {
    const PositionSpec& p = parameter.position;
    Put<std::int16_t>(p.parent);
    Put<std::uint16_t>(p.flags);
    Put<std::int16_t>(p.x);
    Put<std::int16_t>(p.y);
    Put<std::int16_t>(p.word8);
    Put<std::int16_t>(p.word10);
    AppendValue(bytes, p.direction);
    Put<std::int16_t>(p.parentKind);
    Put<std::int16_t>(p.parentIndex);
    Put<std::int16_t>(p.layer);
    // The part shared by the position codes is 22 bytes: six words, the 32-bit direction, three
    // words. Code 21 goes on from there.
    if (parameter.code != 21) return;
    Put<std::int16_t>(p.frameInstance);
    Put<std::int16_t>(p.definition);
    // These two words fill +26 and +28, so that the speed lands at +30.
    Put<std::int16_t>(0);
    Put<std::int16_t>(0);
    Put<std::int16_t>(p.speed);
  }

  // The families of codes that share a layout are tested first, the single codes after them. The
  // argument `at` is the parameter's start, which only a group reference needs.
  void Data(const ParameterSpec& p, std::size_t at) {
    if (IsExpressionParameter(p.code)) {
      // The word in front of the stream is the comparison for comparison parameters and the plain
      // leading word for the others.
      Put<std::int16_t>(p.value);
      Stream(p.tokens);
      return;
    }
    if (IsSoundParameter(p.code)) {
      Put<std::uint16_t>(p.value);
      Put<std::uint16_t>(p.value2);
      Field(p.text, kSampleName.units);
      return;
    }
    if (IsPositionParameter(p.code)) return Position(p);
    if (IsFileNameParameter(p.code)) return Field(p.text, kFileName.units);
    switch (p.code) {
      case kParameterObject:
        Put<std::int16_t>(p.value);
        Put<std::uint16_t>(p.value2);
        Put<std::int16_t>(p.value3);
        return;
      // WordParameter serves this case and the next alike; the code alone picks 32 or 16 bits
      // here.
      case 2: case 24: case kParameterSwapSlice: case kParameterDirections:
        Put<std::uint32_t>(p.value);
        return;
      case 3: case 4: case 5: case 12: case 14: case 17: case 26: case 32: case 34: case kParameterFrameOption:
        Put<std::int16_t>(p.value);
        return;
      case kParameterShortString:
        Put<std::int16_t>(p.value);
        OwnString(p.text);
        return;
      case kParameterCounter:
        Put<std::int32_t>(p.value);
        Put<std::int32_t>(p.value2);
        return;
      case kParameterProgram:
        Put<std::uint16_t>(p.value);
        Field(p.text, kProgramPath.units);
        Field(p.text2, kProgramText.units);
        return;
      case kParameterGroupDefinition:
        Put<std::uint16_t>(p.value);
        Put<std::uint16_t>(p.value2);
        Field(p.text, kGroupName.units);
        Field(p.text2, kGroupText.units);
        Put<std::uint32_t>(p.value3);
        return;
      case kParameterGroupReference:
        // A zero holds the place until AimReferences runs. EncodeGroups calls it; EncodeParameter
        // and EncodeRecord do not.
        Site(bytes.size(), DamageKind::kOffset32);
        references_.emplace_back(at, p.group);
        Put<std::int32_t>(0);
        return;
      case kParameterValueComparison:
        Put<std::uint32_t>(p.value);
        // A zero 32-bit word lies between the value and the comparison, which puts the comparison
        // at byte 8 of the data.
        Put<std::uint32_t>(0);
        Put<std::int16_t>(p.value2);
        return;
      case kParameterText:
        Put<std::uint16_t>(p.value);
        Field(p.text, kTextField.units);
        return;
      case kParameterString:
        OwnString(p.text);
        return;
      // A code without a layout and without raw data becomes a bare parameter head.
      default:
        return;
    }
  }

  StringWidth width_;
  std::vector<std::pair<std::size_t, std::int32_t>> references_;  // {parameter, group index}
};

Encoder EncodeGroups(const std::vector<GroupSpec>& groups, StringWidth width) {
  Encoder encoder(width);
  for (const GroupSpec& group : groups) encoder.Group(group);
  encoder.AimReferences();
  return encoder;
}

ParameterSpec WithValues(std::int16_t code, std::int32_t value, std::int32_t value2 = 0, std::int32_t value3 = 0) {
  ParameterSpec parameter;
  parameter.code = code;
  parameter.value = value;
  parameter.value2 = value2;
  parameter.value3 = value3;
  return parameter;
}

// Matches the whole word, case included. Returns 0 for an unknown word, which the Tokens
// constructor turns into an exception, so 0 can't serve as an operator code in the table.
std::uint32_t OperatorNamed(std::wstring_view word) {
  static constexpr std::pair<std::wstring_view, std::uint32_t> kWords[] = {
      {L"+", kOperatorAdd},    {L"-", kOperatorSubtract}, {L"*", kOperatorMultiply}, {L"/", kOperatorDivide},
      {L"mod", kOperatorModulo}, {L"^", kOperatorPower},  {L"and", kOperatorAnd},    {L"or", kOperatorOr},
      {L"xor", kOperatorXor}};
  for (const auto& [name, code] : kWords) {
    if (name == word) return code;
  }
  return 0;
}

}  // namespace

// A single pass that splits text without checking its grammar; operandDue is the only context
// carried from token to token. "-3*(2-1)" gives unary minus, 3, multiply, open, 2, subtract, 1,
// close.
Tokens::Tokens(std::wstring_view text) {
  // True at the start, so a leading minus is the unary one.
  bool operandDue = true;
  std::size_t i = 0;
  while (i < text.size()) {
    const wchar_t c = text[i];
    if (std::iswspace(c)) {
      ++i;
    } else if (std::iswdigit(c) || c == L'.') {
      std::size_t end = i;
      bool real = false;
      // A sign belongs to the number only straight after its e or E: "1e-5" is one double, while
      // "1.5-2" stops at the minus and "1-5" yields two integers.
      while (end < text.size() && (std::iswdigit(text[end]) || text[end] == L'.' || text[end] == L'e' ||
                                   text[end] == L'E' || ((text[end] == L'+' || text[end] == L'-') && real &&
                                                         (text[end - 1] == L'e' || text[end - 1] == L'E')))) {
        real = real || !std::iswdigit(text[end]);
        ++end;
      }
      const std::wstring number(text.substr(i, end - i));
      if (real) {
        Double(std::stod(number));
      } else {
        // Read as unsigned and then reinterpreted, so the full 32-bit range can be written:
        // 4294967295 becomes -1.
        Integer(static_cast<std::int32_t>(static_cast<std::uint32_t>(std::stoull(number))));
      }
      i = end;
      operandDue = false;
    } else if (c == L'"') {
      // There are no escapes: the next double quote ends the string, and "" gives an empty one.
      const std::size_t end = text.find(L'"', i + 1);
      if (end == std::wstring_view::npos) throw std::invalid_argument("unterminated string");
      String(std::wstring(text.substr(i + 1, end - i - 1)));
      i = end + 1;
      operandDue = false;
    } else if (c == L'(' || c == L')' || c == L',') {
      if (c == L'(') Open();
      if (c == L')') Close();
      if (c == L',') Separator();
      // After an opening parenthesis or a comma an operand is due; after a closing one it is not,
      // so "(2)-1" subtracts.
      operandDue = c != L')';
      ++i;
    } else {
      // A run of letters is looked up whole, so "modx" is refused rather than read as "mod" and a
      // rest. Any other character stands alone.
      std::size_t end = i + 1;
      if (std::iswalpha(c)) {
        while (end < text.size() && std::iswalpha(text[end])) ++end;
      }
      const std::uint32_t code = OperatorNamed(text.substr(i, end - i));
      if (code == 0) throw std::invalid_argument("not a token");
      if (code == kOperatorSubtract && operandDue) {
        UnaryMinus();
      } else {
        Operator(code);
      }
      // An operator calls for an operand, so "2--1" becomes a subtraction followed by a unary
      // minus.
      operandDue = true;
      i = end;
    }
  }
}

Tokens& Tokens::Integer(std::int32_t value) {
  std::vector<std::uint8_t> data;
  AppendValue(data, value);
  return Raw(kTokenIntegerConstant, std::move(data));
}

Tokens& Tokens::Double(double value) {
  std::vector<std::uint8_t> data;
  AppendValue(data, value);
  return Raw(kTokenDoubleConstant, std::move(data));
}

// Keeps the text unencoded, because a Tokens object has no width of its own; Stream encodes it
// later. An empty string still sets the optional and is written as a lone terminator.
Tokens& Tokens::String(std::wstring text) {
  tokens_.push_back(Token{kTokenStringConstant, {}, std::move(text)});
  return *this;
}

Tokens& Tokens::Operator(std::uint32_t code) { return Raw(code); }
Tokens& Tokens::UnaryMinus() { return Raw(kTokenUnaryMinus); }
Tokens& Tokens::Open() { return Raw(kTokenOpenParenthesis); }
Tokens& Tokens::Close() { return Raw(kTokenCloseParenthesis); }
Tokens& Tokens::Separator() { return Raw(kTokenSeparator); }

// Kind and number are packed into the one 32-bit token code; EventCode takes the number first, the
// reverse of the order here.
Tokens& Tokens::System(std::int16_t kind, std::int16_t number, std::vector<std::uint8_t> data) {
  return Raw(EventCode(number, kind), std::move(data));
}

Tokens& Tokens::SystemAtIndex(std::int16_t kind, std::int16_t number, std::int16_t index) {
  // Four zero bytes stand where an object token has its object-info number and index. With the
  // 6-byte token head, the index lands at 6 + 4 = 10.
  std::vector<std::uint8_t> data(4);
  AppendValue(data, index);
  return System(kind, number, std::move(data));
}

Tokens& Tokens::Object(std::int16_t kind, std::int16_t number, std::uint16_t objectInfo,
                       std::vector<std::uint8_t> data) {
  // The two leading words take four bytes, so data passed in begins at token offset 10.
  std::vector<std::uint8_t> all;
  AppendValue(all, objectInfo);
  AppendValue(all, std::int16_t{-1});
  all.insert(all.end(), data.begin(), data.end());
  return Raw(EventCode(number, kind), std::move(all));
}

Tokens& Tokens::ObjectAtIndex(std::int16_t kind, std::int16_t number, std::uint16_t objectInfo, std::int16_t index) {
  std::vector<std::uint8_t> data;
  AppendValue(data, index);
  return Object(kind, number, objectInfo, std::move(data));
}

// Each token other than a string constant is added here, with its text unset so that Stream writes
// the data bytes.
Tokens& Tokens::Raw(std::uint32_t code, std::vector<std::uint8_t> data) {
  tokens_.push_back(Token{code, std::move(data), std::nullopt});
  return *this;
}

std::vector<std::uint8_t> Tokens::Encode(StringWidth width) const {
  Encoder encoder(width);
  encoder.Stream(*this);
  // The explicit move matters: a member of a local object would otherwise be copied on return.
  return std::move(encoder.bytes);
}

// Data writes value, value2 and value3 in turn, so the layout is -1, the object-info number, the
// kind.
ParameterSpec ObjectParameter(std::uint16_t objectInfo, std::int16_t kind) {
  return WithValues(kParameterObject, -1, objectInfo, kind);
}

ParameterSpec WordParameter(std::int16_t code, std::int32_t value) { return WithValues(code, value); }

ParameterSpec SoundParameter(std::int16_t code, std::uint16_t number, std::uint16_t flags, std::wstring name) {
  ParameterSpec parameter = WithValues(code, number, flags);
  parameter.text = std::move(name);
  return parameter;
}

// Built as raw data, so the four words are written for whatever code is given, with no case for it
// in Data.
ParameterSpec ZoneParameter(std::int16_t code, std::int16_t left, std::int16_t top, std::int16_t right,
                            std::int16_t bottom) {
  std::vector<std::uint8_t> data;
  for (const std::int16_t value : {left, top, right, bottom}) AppendValue(data, value);
  return RawParameter(code, std::move(data));
}

ParameterSpec PositionParameter(std::int16_t code, const PositionSpec& position) {
  ParameterSpec parameter = WithValues(code, 0);
  parameter.position = position;
  return parameter;
}

ParameterSpec ShortStringParameter(std::int16_t value, std::wstring text) {
  ParameterSpec parameter = WithValues(kParameterShortString, value);
  parameter.text = std::move(text);
  return parameter;
}

ParameterSpec CounterParameter(std::int32_t initial, std::int32_t running) {
  return WithValues(kParameterCounter, initial, running);
}

ParameterSpec ExpressionParameter(std::int16_t code, Tokens tokens, std::int16_t word) {
  ParameterSpec parameter = WithValues(code, word);
  parameter.tokens = std::move(tokens);
  return parameter;
}

// The comparison travels as the expression's leading word; note that the last two arguments change
// places.
ParameterSpec ComparisonParameter(std::int16_t code, std::int16_t comparison, Tokens tokens) {
  return ExpressionParameter(code, std::move(tokens), comparison);
}

ParameterSpec ProgramParameter(std::uint16_t flags, std::wstring path, std::wstring text) {
  ParameterSpec parameter = WithValues(kParameterProgram, flags);
  parameter.text = std::move(path);
  parameter.text2 = std::move(text);
  return parameter;
}

ParameterSpec GroupDefinitionParameter(std::uint16_t flags, std::uint16_t identifier, std::wstring name,
                                       std::wstring text, std::uint32_t word) {
  // The 32-bit word passes through a signed field and is cast back when written, so its bits
  // survive.
  ParameterSpec parameter = WithValues(kParameterGroupDefinition, flags, identifier, static_cast<std::int32_t>(word));
  parameter.text = std::move(name);
  parameter.text2 = std::move(text);
  return parameter;
}

// The index counts in EventsHeaderSpec::groups. It may name a later group, or the one that holds
// the parameter.
ParameterSpec GroupReferenceParameter(std::int32_t group) {
  ParameterSpec parameter = WithValues(kParameterGroupReference, 0);
  parameter.group = group;
  return parameter;
}

ParameterSpec FileNameParameter(std::int16_t code, std::wstring path) {
  ParameterSpec parameter = WithValues(code, 0);
  parameter.text = std::move(path);
  return parameter;
}

ParameterSpec ValueComparisonParameter(std::uint32_t value, std::int16_t comparison) {
  return WithValues(kParameterValueComparison, static_cast<std::int32_t>(value), comparison);
}

ParameterSpec FrameOptionParameter(std::int16_t option) { return WithValues(kParameterFrameOption, option); }

ParameterSpec TextParameter(std::uint16_t value, std::wstring text) {
  ParameterSpec parameter = WithValues(kParameterText, value);
  parameter.text = std::move(text);
  return parameter;
}

ParameterSpec StringParameter(std::wstring text) {
  ParameterSpec parameter = WithValues(kParameterString, 0);
  parameter.text = std::move(text);
  return parameter;
}

// Empty data still counts as raw: the parameter is then its head alone, even for a code that has a
// layout.
ParameterSpec RawParameter(std::int16_t code, std::vector<std::uint8_t> data) {
  ParameterSpec parameter = WithValues(code, 0);
  parameter.raw = std::move(data);
  return parameter;
}

ParameterSpec KeyParameter(std::int16_t virtualKey) { return WithValues(14, virtualKey); }
ParameterSpec ClickParameter(std::int16_t click) { return WithValues(32, click); }

RecordSpec Record(std::int16_t kind, std::int16_t number, std::vector<ParameterSpec> parameters) {
  RecordSpec record;
  record.kind = kind;
  record.number = number;
  record.parameters = std::move(parameters);
  return record;
}

// Works on its own copy of the record. Flags are replaced, not merged, so leaving the argument out
// resets them to 0.
RecordSpec On(RecordSpec record, std::uint16_t objectInfo, std::uint8_t flags) {
  record.objectInfo = objectInfo;
  record.flags = flags;
  return record;
}

// The encoder starts empty, so the parameter begins at byte 0. The noted sites are dropped with
// it.
std::vector<std::uint8_t> EncodeParameter(const ParameterSpec& parameter, StringWidth width) {
  Encoder encoder(width);
  encoder.Parameter(parameter);
  return std::move(encoder.bytes);
}

std::vector<std::uint8_t> EncodeRecord(const RecordSpec& record, StringWidth width) {
  Encoder encoder(width);
  encoder.Record(record);
  return std::move(encoder.bytes);
}

// Encodes the groups first, since their total size precedes them in the chunk, then writes header,
// size, blocks and end marker in that order, and last translates the sites.
WrittenEvents WriteEvents(const EventsHeaderSpec& events, StringWidth width) {
  WrittenEvents written;
  Encoder stored = EncodeGroups(events.groups, width);
  written.groups = stored.groups;
  written.records = stored.records;
  if (width == StringWidth::Wide) {
    written.widenedGroups = stored.groups;
    written.widenedRecords = stored.records;
  } else {
    // Narrow groups are encoded a second time in wide form just for the offsets: strings take more
    // bytes there, so whatever follows one lies further on. The wide bytes are thrown away.
    const Encoder wide = EncodeGroups(events.groups, StringWidth::Wide);
    written.widenedGroups = wide.groups;
    written.widenedRecords = wide.records;
  }

  std::vector<std::uint8_t>& chunk = written.chunk;
  AppendValue(chunk, kEventsHeaderMarker);
  AppendValue(chunk, events.maximumObjects);
  AppendValue(chunk, events.objectInfoCount);
  AppendValue(chunk, events.players);
  AppendValue(chunk, events.conditionCounts);
  AppendValue(chunk, static_cast<std::int16_t>(events.qualifiers.size()));
  for (const auto& [qualifier, kind] : events.qualifiers) {
    AppendValue(chunk, qualifier);
    AppendValue(chunk, kind);
  }
  const std::size_t size = stored.bytes.size();
  AppendValue(chunk, kEventsSizeMarker);
  // Noted before the value is appended, so chunk.size() is the offset of the size field itself.
  written.sites.push_back({chunk.size(), DamageKind::kSize32});
  // An override changes only this declared size; the blocks still carry their true sizes and all
  // the bytes.
  AppendValue(chunk, events.sizeOverride.value_or(static_cast<std::uint32_t>(size)));

  // Blocks between the split points; none for no groups.
  std::vector<std::size_t> bounds = {0};
  for (std::size_t split : events.blockSplits) {
    // Splits must rise and lie strictly inside the groups; others are skipped, so no block is
    // empty. With 100 bytes, the splits 40, 40, 120, 60 give the bounds 0, 40, 60, 100, hence
    // three blocks.
    if (split > bounds.back() && split < size) bounds.push_back(split);
  }
  // Without groups the bounds stay at the single 0, which makes the block count 0.
  if (size) bounds.push_back(size);
  const std::size_t blocks = bounds.size() - 1;
  auto strays = [&](std::size_t block) {
    // Words for the same block keep their order in the list; an entry numbered beyond the block
    // count is not written.
    for (const auto& [before, word] : events.strayMarkers) {
      if (before == block) AppendValue(chunk, word);
    }
  };
  // Where each block's data begins in the chunk, behind its marker and size; needed to translate
  // the sites below.
  std::vector<std::size_t> blockAt;
  for (std::size_t n = 0; n < blocks; ++n) {
    strays(n);
    AppendValue(chunk, kEventsBlockMarker);
    written.sites.push_back({chunk.size(), DamageKind::kSize32});
    AppendValue(chunk, static_cast<std::uint32_t>(bounds[n + 1] - bounds[n]));
    blockAt.push_back(chunk.size());
    AppendBytes(chunk, stored.bytes.data() + bounds[n], bounds[n + 1] - bounds[n]);
  }
  strays(blocks);
  AppendValue(chunk, kEventsEndMarker);

  for (const DamageSite& site : stored.sites) {
    // Finds the last bound at or before the site. With the bounds 0, 40, 100, offset 55 falls in
    // block 1, and its place in the chunk is blockAt[1] + 15. An offset equal to a bound belongs
    // to the block that starts there.
    const std::size_t n = static_cast<std::size_t>(std::upper_bound(bounds.begin(), bounds.end(), site.offset) -
                                                   bounds.begin()) - 1;
    // An offset at or past the end of the groups has no block, and blockAt no entry for it.
    if (n >= blocks) continue;
    written.sites.push_back({blockAt[n] + site.offset - bounds[n], site.kind, site.length});
  }
  // Moved only now, because the block loop above still copies from this buffer.
  written.stored = std::move(stored.bytes);
  return written;
}

std::vector<std::uint8_t> EncodeEventsChunk(const EventsHeaderSpec& events, StringWidth width) {
  return WriteEvents(events, width).chunk;
}

}  // namespace qvx::tools
