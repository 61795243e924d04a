// The material list as events change and read it, and the header the engine
// reads in place.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "extensions/material/material_harness.h"
#include "framework/address_words.h"

namespace qvx::test {
namespace {

// These are positions in the plug-in's action and expression tables, so the values must follow the
// order of registration.
enum ListAction { kAdd = 0, kCopy = 1, kRemove = 2, kSetName = 3, kSetType = 4, kSetTypeDataOne = 5 };
enum ListExpression { kAddress = 0, kCount = 1, kFind = 2, kName = 3, kType = 4, kTypeDataOne = 5, kTypeDataTwo = 6 };

// Runs the list routines by number and then looks at the records directly. ExpectHeaderExact is
// called after changes that move records, because each record stores its own index and owner,
// which must match its new place.
class MaterialList : public ::testing::Test {
 protected:
  MaterialHarness harness_;

  // The header the engine reads describes the records exactly.
  static void ExpectHeaderExact(ObjectHeader* cache) {
    // A failed ASSERT leaves this helper only, not the calling test. It still keeps the loop from
    // running over a range whose pointers are out of order.
    const material::MaterialList& list = *MaterialHarness::Cache(cache).materials;
    ASSERT_LE(list.first, list.last);
    ASSERT_LE(list.last, list.end);
    for (std::size_t index = 0; index < list.Count(); ++index) {
      EXPECT_EQ(list.first[index].index, static_cast<std::int32_t>(index));
      EXPECT_EQ(list.first[index].owner, cache);
    }
  }
};

// Removing M0 from three leaves M1 at index 0 and M2 at index 1. After that, 2 is the first index
// past the end, so it and -1 must both be ignored.
TEST_F(MaterialList, RemovingMovesTheLaterMaterialsDownAndRenumbersThem) {
  ObjectHeader* cache = harness_.CreateWith(3);
  harness_.Act(kRemove, cache, {0});
  ASSERT_EQ(MaterialHarness::Count(cache), 2u);
  EXPECT_STREQ(MaterialHarness::Material(cache, 0).name, "M1");
  EXPECT_STREQ(MaterialHarness::Material(cache, 1).name, "M2");
  ExpectHeaderExact(cache);
  for (std::int32_t outside : {-1, 2}) harness_.Act(kRemove, cache, {outside});
  EXPECT_EQ(MaterialHarness::Count(cache), 2u);
}

// The copy takes the name, type and texts but keeps index 1. Its former texts are replaced: the
// empty pixel text of material 0 is held as null, so "old pixel" must disappear as well.
TEST_F(MaterialList, ACopyOwnsItsShaderTextAndKeepsItsIndex) {
  ObjectHeader* cache = harness_.CreateWith(2);
  harness_.Act(kLoadStrings, cache, {0, "vertex text", ""});
  harness_.Act(kLoadStrings, cache, {1, "old", "old pixel"});
  harness_.Act(kSetType, cache, {0, 17});
  harness_.Act(kCopy, cache, {0, 1});
  const MaterialRecord& copy = MaterialHarness::Material(cache, 1);
  EXPECT_STREQ(copy.name, "M0");
  EXPECT_EQ(copy.index, 1);
  EXPECT_EQ(copy.type, 17);
  ASSERT_NE(copy.vertexShaderSource, nullptr);
  EXPECT_NE(copy.vertexShaderSource, MaterialHarness::Material(cache, 0).vertexShaderSource);
  EXPECT_EQ(copy.pixelShaderSource, nullptr);
  // The copy now moves down to index 0. If both records shared one text, removing the source would
  // take it away from the copy too.
  harness_.Act(kRemove, cache, {0});
  EXPECT_EQ(harness_.Evaluate(kVertexSource, cache, {0}).text, "vertex text");
}

// Source and target are the same record here, so releasing the target's texts before duplicating
// the source's would lose them.
TEST_F(MaterialList, CopyingOntoItselfKeepsTheText) {
  ObjectHeader* cache = harness_.CreateWith(1);
  harness_.Act(kLoadStrings, cache, {0, "vs", "ps"});
  harness_.Act(kCopy, cache, {0, 0});
  EXPECT_EQ(harness_.Evaluate(kVertexSource, cache, {0}).text, "vs");
  EXPECT_EQ(MaterialHarness::Material(cache, 0).index, 0);
}

// Each pair has one index outside the list of two. Material 0 gets type 3 first, so a copy that
// reached material 1 would show in both its name and its type.
TEST_F(MaterialList, CopyWithAnIndexOutsideChangesNothing) {
  ObjectHeader* cache = harness_.CreateWith(2);
  harness_.Act(kSetType, cache, {0, 3});
  for (auto [from, to] : {std::pair{0, 2}, {2, 1}, {-1, 1}, {0, -1}}) harness_.Act(kCopy, cache, {from, to});
  EXPECT_STREQ(MaterialHarness::Material(cache, 1).name, "M1");
  EXPECT_EQ(MaterialHarness::Material(cache, 1).type, 0);
  EXPECT_EQ(MaterialHarness::Count(cache), 2u);
}

// After the renaming, materials 1 and 2 are both called "M1", and the lower index wins. The other
// searches differ in case, are only a prefix, or run longer than the name, and each gives -1.
TEST_F(MaterialList, FindingByNameIsExactAndTakesTheFirst) {
  ObjectHeader* cache = harness_.CreateWith(3);
  harness_.Act(kSetName, cache, {2, "M1"});
  EXPECT_EQ(harness_.Evaluate(kFind, cache, {"M1"}).AsInteger(), 1);
  EXPECT_EQ(harness_.Evaluate(kFind, cache, {"m1"}).AsInteger(), -1);
  EXPECT_EQ(harness_.Evaluate(kFind, cache, {"M"}).AsInteger(), -1);
  EXPECT_EQ(harness_.Evaluate(kFind, cache, {"M10"}).AsInteger(), -1);
}

// A missing material still gives a result of the expression's declared kind: an empty text for the
// name and a float zero for the type data. Address and search give -1 instead, since 0 is a valid
// index for the search.
TEST_F(MaterialList, AnEmptyList) {
  ObjectHeader* cache = harness_.CreateWith(0);
  EXPECT_EQ(harness_.Evaluate(kAddress, cache, {0}).AsInteger(), -1);
  EXPECT_EQ(harness_.Evaluate(kCount, cache).AsInteger(), 0);
  EXPECT_EQ(harness_.Evaluate(kFind, cache, {""}).AsInteger(), -1);
  const ExpressionResult name = harness_.Evaluate(kName, cache, {0});
  EXPECT_EQ(name.kind, ExpressionResult::Kind::kText);
  EXPECT_EQ(name.text, "");
  const ExpressionResult data = harness_.Evaluate(kTypeDataTwo, cache, {0});
  EXPECT_EQ(data.kind, ExpressionResult::Kind::kFloat);
  EXPECT_EQ(data.AsFloat(), 0.0f);
  EXPECT_EQ(harness_.Evaluate(kType, cache, {0}).AsInteger(), 0);
}

// The integer is the address of the record inside the list's own storage, not of a copy. It stays
// the same between reads, but adding or removing may move the records, so it must be fetched again
// afterwards.
TEST_F(MaterialList, TheAddressNamesTheRecordUntilTheListChanges) {
  ObjectHeader* cache = harness_.CreateWith(2);
  const std::int32_t address = harness_.Evaluate(kAddress, cache, {1}).AsInteger();
  EXPECT_EQ(extension::IntegerToAddress(address), &MaterialHarness::Material(cache, 1));
  EXPECT_EQ(harness_.Evaluate(kAddress, cache, {1}).AsInteger(), address);
  EXPECT_EQ(harness_.Evaluate(kCount, cache).AsInteger(), 2);
}

TEST_F(MaterialList, ManyMaterialsKeepTheHeaderExact) {
  ObjectHeader* cache = harness_.CreateWith(40);
  ExpectHeaderExact(cache);
  // Each removal shifts the rest down, so index i takes the material first numbered 2 * i: M0, M2,
  // M4 and so on to M38. The twenty odd ones remain, with M39 last at index 19.
  for (int i = 0; i < 20; ++i) harness_.Act(kRemove, cache, {i});
  ASSERT_EQ(MaterialHarness::Count(cache), 20u);
  EXPECT_STREQ(MaterialHarness::Material(cache, 19).name, "M39");
  ExpectHeaderExact(cache);
}

// Both ways of naming are covered: adding makes material 1, and renaming changes material 0. Of
// 300 characters 127 are kept, leaving one byte for the null, and the index must come through
// untouched.
TEST_F(MaterialList, NamesAreCutToTheirField) {
  ObjectHeader* cache = harness_.CreateWith(1);
  const std::string longName(300, 'n');
  harness_.Act(kAdd, cache, {longName.c_str()});
  harness_.Act(kSetName, cache, {0, longName.c_str()});
  for (std::size_t index : {0, 1}) {
    EXPECT_EQ(harness_.Evaluate(kName, cache, {static_cast<std::int32_t>(index)}).text, std::string(127, 'n'));
    EXPECT_EQ(MaterialHarness::Material(cache, index).index, static_cast<std::int32_t>(index));
  }
}

// The type is kept as a signed 16-bit number: 0x12345 loses its upper bits and reads back as
// 0x2345, while -2 keeps its sign. The type data is a float, unchanged by setting the type again.
TEST_F(MaterialList, TypeAndItsDataAsGiven) {
  ObjectHeader* cache = harness_.CreateWith(1);
  harness_.Act(kSetType, cache, {0, 0x12345});
  harness_.Act(kSetTypeDataOne, cache, {0, 2.75f});
  EXPECT_EQ(harness_.Evaluate(kType, cache, {0}).AsInteger(), 0x2345);
  harness_.Act(kSetType, cache, {0, -2});
  EXPECT_EQ(harness_.Evaluate(kType, cache, {0}).AsInteger(), -2);
  const ExpressionResult data = harness_.Evaluate(kTypeDataOne, cache, {0});
  EXPECT_EQ(data.kind, ExpressionResult::Kind::kFloat);
  EXPECT_EQ(data.AsFloat(), 2.75f);
}

}  // namespace
}  // namespace qvx::test
