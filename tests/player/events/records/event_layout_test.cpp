// The event records' bytes, typed by hand from their stored layout: the
// writer must produce them, and the reader must hold them (an 8-bit
// application's widened) exactly so, whatever either one computes.
#include <gtest/gtest.h>

#include "appdata/event_chunks.h"
#include "player/events/events_fixture.h"

namespace qvx::player {
namespace {

using test::Bytes;
using tools::StringWidth;

// Collision condition (-14) of an active object (kind 2) on object-info 5,
// every cycle (0x20), negated, handled-list key 7, with one object
// parameter naming object-info 6 of kind 2.
const Bytes kCondition = {
    0x1A, 0x00, 0x02, 0x00, 0xF2, 0xFF, 0x05, 0x00,  // size 26, kind 2, number -14, object-info 5
    0xFF, 0xFF, 0x20, 0x01, 0x01, 0x00, 0x07, 0x00,  // no object yet, flags, negated, 1 parameter, key 7
    0x0A, 0x00, 0x01, 0x00,                          // parameter: size 10, code 1
    0xFF, 0xFF, 0x06, 0x00, 0x02, 0x00,              // index (not yet), object-info 6, kind 2
};

// Special action 19 (kind -1): a 16-bit parameter (code 5) holding 2, and
// a string expression (code 45) of the string constant "abc".
const Bytes kWideAction = {
    0x2E, 0x00, 0xFF, 0xFF, 0x13, 0x00, 0x00, 0x00,  // size 46, kind -1, number 19, object-info 0
    0xFF, 0xFF, 0x00, 0x00, 0x02, 0x00,              // no object, flags 0, not negated, 2 parameters
    0x06, 0x00, 0x05, 0x00, 0x02, 0x00,              // size 6, code 5, 2
    0x1A, 0x00, 0x2D, 0x00, 0x00, 0x00,              // size 26, code 45, word 0
    0xFF, 0xFF, 0x03, 0x00, 0x0E, 0x00,              // string constant, 14 bytes
    0x61, 0x00, 0x62, 0x00, 0x63, 0x00, 0x00, 0x00,  // "abc"
    0x00, 0x00, 0x00, 0x00, 0x06, 0x00,              // end
};
const Bytes kNarrowAction = {
    0x2A, 0x00, 0xFF, 0xFF, 0x13, 0x00, 0x00, 0x00,  // size 42
    0xFF, 0xFF, 0x00, 0x00, 0x02, 0x00,              //
    0x06, 0x00, 0x05, 0x00, 0x02, 0x00,              //
    0x16, 0x00, 0x2D, 0x00, 0x00, 0x00,              // size 22
    0xFF, 0xFF, 0x03, 0x00, 0x0A, 0x00,              // string constant, 10 bytes
    0x61, 0x62, 0x63, 0x00,                          // "abc"
    0x00, 0x00, 0x00, 0x00, 0x06, 0x00,              // end
};

// 1 + 2 * 3.
const Bytes kOnePlusTwoTimesThree = {
    0xFF, 0xFF, 0x00, 0x00, 0x0A, 0x00, 0x01, 0x00, 0x00, 0x00,  // integer 1
    0x00, 0x00, 0x02, 0x00, 0x06, 0x00,                          // add
    0xFF, 0xFF, 0x00, 0x00, 0x0A, 0x00, 0x02, 0x00, 0x00, 0x00,  // integer 2
    0x00, 0x00, 0x06, 0x00, 0x06, 0x00,                          // multiply
    0xFF, 0xFF, 0x00, 0x00, 0x0A, 0x00, 0x03, 0x00, 0x00, 0x00,  // integer 3
    0x00, 0x00, 0x00, 0x00, 0x06, 0x00,                          // end
};

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The group of the condition and the action.
Bytes Group(const Bytes& action) {
  const auto size = static_cast<std::uint16_t>(-static_cast<int>(16 + kCondition.size() + action.size()));
  const Bytes head = {static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8), 0x01, 0x01, 0, 0, 0, 0,
                      0, 0, 0, 0, 0, 0, 0, 0};  // one condition, one action
  return Concat({head, kCondition, action});
}

// An events chunk by hand: 300 objects, 3 object infos, 1 player, no
// condition counts nor qualifiers; the size; one block; the end.
Bytes Chunk(const Bytes& groups) {
  const auto size = static_cast<std::uint8_t>(groups.size());
  return Concat({{'E', 'R', '>', '>', 0x2C, 0x01, 0x03, 0x00, 0x01, 0x00}, Bytes(2 * 17 + 2, 0),
                 {'E', 'R', 'e', 's', size, 0, 0, 0}, {'E', 'R', 'e', 'v', size, 0, 0, 0}, groups, {'<', '<', 'E', 'R'}});
}

tools::RecordSpec WrittenCondition() {
  tools::RecordSpec condition = tools::Record(2, -14, {tools::ObjectParameter(6, 2)});
  condition.objectInfo = 5;
  condition.flags = 0x20;
  condition.negated = true;
  condition.handledKey = 7;
  return condition;
}

tools::RecordSpec WrittenAction() {
  tools::Tokens abc;
  abc.String(L"abc");
  return tools::Record(-1, 19, {tools::WordParameter(5, 2), tools::ExpressionParameter(45, abc)});
}

TEST(EventLayout, TheWriterWritesTheStoredBytes) {
  EXPECT_EQ(tools::EncodeRecord(WrittenCondition(), StringWidth::Wide), kCondition);
  EXPECT_EQ(tools::EncodeRecord(WrittenCondition(), StringWidth::Narrow), kCondition);
  EXPECT_EQ(tools::EncodeRecord(WrittenAction(), StringWidth::Wide), kWideAction);
  EXPECT_EQ(tools::EncodeRecord(WrittenAction(), StringWidth::Narrow), kNarrowAction);
  EXPECT_EQ(tools::Tokens(L"1+2*3").Encode(StringWidth::Wide), kOnePlusTwoTimesThree);
  EXPECT_EQ(tools::Tokens(L"1 + 2 * 3").Encode(StringWidth::Narrow), kOnePlusTwoTimesThree);
  tools::EventsHeaderSpec events;
  events.groups = {tools::GroupSpec{0, {WrittenCondition()}, {WrittenAction()}}};
  EXPECT_EQ(tools::WriteEvents(events, StringWidth::Narrow).stored, Group(kNarrowAction));
}

// The reader keeps wide events as stored, and widens 8-bit ones into the
// same bytes, the chain ended by 0 (and the -1 of the end marker).
TEST(EventLayout, TheReaderHoldsTheWideBytes) {
  const Bytes wide = Group(kWideAction);
  for (const auto& [width, groups] : {std::pair{StringWidth::Wide, wide}, std::pair{StringWidth::Narrow,
                                                                                    Group(kNarrowAction)}}) {
    SCOPED_TRACE(width == StringWidth::Wide ? "wide" : "8-bit");
    const auto loaded = test::ReadEventsChunk(Chunk(groups), width);
    ASSERT_EQ(loaded->result, 0);
    EXPECT_EQ(loaded->frame.maximumObjects, 300);
    EXPECT_EQ(loaded->frame.objectInfoCount, 3);
    const Bytes expected = Concat({wide, {0x00, 0x00}, width == StringWidth::Wide ? Bytes{0xFF, 0xFF} : Bytes{}});
    EXPECT_EQ(loaded->Prefix(expected.size()), expected);
  }
}

TEST(EventLayout, OnePlusTwoTimesThreeIsSeven) {
  test::EventStateFixture fixture;
  const auto* stream = reinterpret_cast<const std::byte*>(kOnePlusTwoTimesThree.data());
  const RunValue value = EvaluateTokens(fixture.header, stream, stream + kOnePlusTwoTimesThree.size());
  EXPECT_EQ(value.type, kRunValueInteger);
  EXPECT_EQ(value.integer, 7);
}

}  // namespace
}  // namespace qvx::player
