// Where strings live: the per-cycle pool of what expressions make, and the
// copies that global and alterable values own.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "events/expressions/owned_values.h"
#include "events/expressions/temporary_strings.h"
#include "events/expressions/value_conversions.h"
#include "player/events/events_fixture.h"
#include "runner/data/heap_string.h"
#include "runner/state/global_values.h"
#include "runner/state/run_state.h"
#include "support/heap_blocks.h"

namespace qvx::player {
namespace {

class StringStores : public ::testing::Test, public test::EventStateFixture {};

TEST_F(StringStores, ThePoolGrowsBy64AndFreesEveryString) {
  const int before = test::BusyHeapBlocks();
  for (int i = 0; i < 65; ++i) {
    const wchar_t* made = NewTemporaryString(events(), L"text");
    EXPECT_STREQ(made, L"text");
    EXPECT_EQ(events().temporaryCapacity, i < 64 ? 64 : 128) << i;
  }
  EXPECT_EQ(events().temporaryCount, 65);
  EXPECT_STREQ(ConcatenateTemporary(events(), L"ab", L"cd"), L"abcd");
  FreeTemporaryStrings(events());
  EXPECT_EQ(events().temporaryCount, 0);
  EXPECT_EQ(events().temporaryCapacity, 128) << "the array stays";
  EXPECT_EQ(test::BusyHeapBlocks(), before + 1);
  FreeTemporaryPool(events());
  EXPECT_EQ(test::BusyHeapBlocks(), before);
}

// A string the pool cannot take (its array cannot grow) is freed, and the
// caller is handed the empty string, as for a string never made.
TEST_F(StringStores, AStringThePoolCannotTakeIsFreed) {
  EXPECT_EQ(AddTemporaryString(events(), nullptr), kEmptyText);
  EXPECT_EQ(events().temporaryCount, 0);
  events().temporaryCount = events().temporaryCapacity = INT_MAX - 10;  // as full as it can be
  const int before = test::BusyHeapBlocks();
  EXPECT_EQ(AddTemporaryString(events(), NewHeapString(L"lost")), kEmptyText);
  EXPECT_EQ(test::BusyHeapBlocks(), before);
  events().temporaryCount = events().temporaryCapacity = 0;
}

// A stored text is a copy of the value's own: it outlives the pool, and
// what it replaces is freed.
TEST_F(StringStores, StoredTextsAreTheValuesOwn) {
  RunValue stored{};
  const int before = test::BusyHeapBlocks();
  for (int i = 0; i < 10; ++i) {
    const RunValue made = TextValue(ConcatenateTemporary(events(), L"round ", L"trip"));
    StoreValue(stored, made);
    EXPECT_NE(stored.text, made.text);
    FreeTemporaryStrings(events());
    EXPECT_STREQ(ValueAsString(stored), L"round trip");
  }
  StoreValue(stored, stored);
  EXPECT_STREQ(ValueAsString(stored), L"round trip") << "stored over itself";
  StoreValue(stored, IntegerValue(3));
  EXPECT_EQ(stored.type, kRunValueInteger);
  EXPECT_EQ(stored.integer, 3);
  FreeTemporaryPool(events());
  EXPECT_EQ(test::BusyHeapBlocks(), before) << "every copy replaced was freed";

  RunValue values[3] = {IntegerValue(1), {}, DoubleValue(2.5)};
  StoreValue(values[1], TextValue(L"x"));
  ReleaseValues(values, 3);
  for (const RunValue& value : values) EXPECT_EQ(value.type, kRunValueInteger);
  EXPECT_EQ(test::BusyHeapBlocks(), before);
}

// Global values keep copies, freed with the application's tables.
TEST_F(StringStores, GlobalValuesOwnTheirTexts) {
  ApplicationRecord application{};
  const int before = test::BusyHeapBlocks();
  SetGlobalValue(&application, 4, TextValue(ConcatenateTemporary(events(), L"kept", L"")));
  FreeTemporaryPool(events());
  EXPECT_STREQ(ValueAsString(GetGlobalValue(&application, 4)), L"kept");
  SetGlobalValue(&application, 4, GetGlobalValue(&application, 4));
  EXPECT_STREQ(ValueAsString(GetGlobalValue(&application, 4)), L"kept");
  FreeRunStateTables(application, true);
  EXPECT_EQ(test::BusyHeapBlocks(), before);
}

}  // namespace
}  // namespace qvx::player
