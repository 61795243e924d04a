/*
 * Checks how a new object's values, flags and strings are filled from its definition's property
 * block, and how its strings change afterwards. A test adds a definition, starts the run, creates
 * an object from it and inspects the object's ObjectValues part. One test patches the property
 * block between creations instead, so that each new object meets different damaged counts and
 * offsets.
 */
#include <gtest/gtest.h>

#include "objects/object_sprites.h"
#include "player/objects/object_fixture.h"
#include "qvx/object_parts.h"
#include "qvx/run_value.h"
#include "runner/data/unaligned.h"

namespace qvx::player {
namespace {

class ObjectValuesTest : public test::ObjectFixture {
 protected:
  // The definition must be added before the run starts and the object created after it. The
  // returned reference points at the part of that live object, so it is of use only until the
  // object is destroyed.
  ObjectValues& ValuesOfNew(const test::DefinitionSpec& spec) {
    AddDefinition(spec);
    StartRun();
    ObjectHeader* object = Object(Create(spec.handle));
    EXPECT_NE(object, nullptr);
    return *ValuesOf(object);
  }
  // Building a std::wstring from a null pointer is undefined, so null becomes a visible text and a
  // missing string shows up as a failed comparison.
  static std::wstring Text(const wchar_t* text) { return text ? text : L"(null)"; }
};

TEST_F(ObjectValuesTest, InitialValuesFlagsAndStringsComeFromTheDefinition) {
  // Four more values than the part holds: 125 is the last one kept, and 126 to 129 must be
  // dropped.
  std::vector<std::int32_t> values(30);
  for (int i = 0; i < 30; ++i) values[i] = 100 + i;
  const ObjectValues& part = ValuesOfNew({.handle = 1,
                                          .objectFlags = 0x0100,
                                          .values = values,
                                          .alterableFlags = 0x80000001u,
                                          .strings = {L"first", L"", L"third"}});
  ASSERT_EQ(part.valueCount, 26);
  for (int i = 0; i < 26; ++i) {
    EXPECT_EQ(part.values[i].type, kRunValueInteger);
    EXPECT_EQ(part.values[i].integer, 100 + i) << "only the first 26 of 30";
  }
  EXPECT_EQ(part.alterableFlags, 0x80000001u);
  EXPECT_EQ(Text(part.strings[0]), L"first");
  EXPECT_EQ(part.strings[1], nullptr) << "an empty string stays null";
  EXPECT_EQ(Text(part.strings[2]), L"third");
  EXPECT_EQ(part.strings[3], nullptr);
}

TEST_F(ObjectValuesTest, WithoutInitialBlocksEveryValueIsZeroAndEveryStringNull) {
  const ObjectValues& part = ValuesOfNew({.handle = 1, .objectFlags = 0x0100, .values = {5}});
  EXPECT_EQ(part.values[0].integer, 5);
  EXPECT_EQ(part.values[1].integer, 0);
  EXPECT_EQ(part.alterableFlags, 0u) << "no flags without second flag 0x80";
  for (int i = 0; i < 10; ++i) EXPECT_EQ(part.strings[i], nullptr) << i;
}

// Blocks whose counts or strings reach past the property block give what
// fits and nothing beyond it.
TEST_F(ObjectValuesTest, BlocksReachingPastThePropertyBlockAreNotRead) {
  ObjectDefinition& definition = AddDefinition({.handle = 1, .objectFlags = 0x0100, .values = {1, 2}});
  std::uint8_t* block = definition.properties;
  const std::size_t size = GetMemorySize(block);
  const std::uint16_t valuesAt = Load<std::uint16_t>(block + kPropertyValues);
  // Offsets count from the start of the block, and 0 means that there is no such list. The string
  // case reuses the values' offset because that place is known to lie inside the block.
  const struct {
    const char* what;
    std::uint16_t values, valueCount, strings, stringCount;
  } cases[] = {
      {"value count past the end", valuesAt, 0x7FFF, 0, 0},
      {"values offset past the end", static_cast<std::uint16_t>(size + 10), 1, 0, 0},
      {"string count past the end", 0, 0, valuesAt, 3},
  };
  StartRun();
  for (const auto& c : cases) {
    Store<std::uint16_t>(block + kPropertyValues, c.values);
    // The count is written only if its two bytes fit. With an offset of size + 10 the check
    // compares size + 12 with size and fails, so only the offset is stored.
    if (c.values && c.values + 2u <= size) Store<std::uint16_t>(block + c.values, c.valueCount);
    Store<std::uint16_t>(block + kPropertyStrings, c.strings);
    // The strings read from here hold 0x7FFF..., then run out of block
    // before a terminator.
    if (c.strings) {
      Store<std::uint16_t>(block + c.strings, c.stringCount);
      // Filling each whole 16-bit unit up to the end leaves no zero behind the count that could
      // end a string.
      for (std::size_t at = c.strings + 2; at + 1 < size; at += 2) Store<std::uint16_t>(block + at, 'x');
    }
    ObjectHeader* object = Object(Create(1));
    ASSERT_NE(object, nullptr) << c.what;
    const ObjectValues& part = *ValuesOf(object);
    // The definition's first value is 1, yet 0 is expected even when only the count is too large:
    // such a list is dropped as a whole.
    EXPECT_EQ(part.values[0].integer, 0) << c.what;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(part.strings[i], nullptr) << c.what;
    DestroyObject(*frame.runHeader, object->number, true);
  }
}

TEST_F(ObjectValuesTest, AlterableStringsAreCopiedReplacedAndCleared) {
  ValuesOfNew({.handle = 1, .objectFlags = 0x0100, .strings = {L"kept"}});
  ObjectHeader* object = Object(0);
  wchar_t text[] = L"hello";
  SetAlterableString(object, 4, text);
  // Had the call kept the caller's pointer, the string would now read "jello".
  text[0] = L'j';
  const ObjectValues& part = *ValuesOf(object);
  EXPECT_EQ(Text(part.strings[4]), L"hello") << "a copy";
  SetAlterableString(object, 4, L"");
  EXPECT_EQ(part.strings[4], nullptr);
  SetAlterableString(object, 0, nullptr);
  EXPECT_EQ(part.strings[0], nullptr);
  for (std::int32_t n : {-1, 10}) SetAlterableString(object, n, L"outside");  // nothing happens
  SetAlterableString(object, 9, L"last");
  EXPECT_EQ(Text(part.strings[9]), L"last");
}

}  // namespace
}  // namespace qvx::player
