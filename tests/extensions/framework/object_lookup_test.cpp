// The walks of the frame's object table by Fixed Value and by address.
#include <gtest/gtest.h>

#include "extensions/framework/framework_fixture.h"
#include "framework/object_lookup.h"

namespace qvx::test {
namespace {

using extension::FindObjectByFixedValue;
using extension::IsObjectInFrame;

TEST_F(FrameworkTest, FixedValuesNameLiveObjectsOnly) {
  ObjectHeader* first = NewObject();
  ObjectHeader* second = NewObject();
  ObjectHeader* third = NewObject();
  const std::int32_t secondValue = FixedValueOf(*second);
  DestroyObject(second);
  // The freed slot goes to a new object with another creation number.
  ObjectHeader* reused = runtime_.AddObject(TestRunDataSize(), kTestIdentifier);
  ASSERT_EQ(reused->number, 1);
  DestroyObject(first);  // a free slot ahead of the others

  const struct {
    std::int32_t value;
    ObjectHeader* found;
  } cases[] = {
      {0, nullptr},
      {secondValue, nullptr},
      {FixedValueOf(*reused), reused},
      {FixedValueOf(*third), third},
      {FixedValueOf(*third) & 0xFFFF, nullptr},  // the number without its creation number
      {(FixedValueOf(*third) & ~0xFFFF) | 9, nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(FindObjectByFixedValue(c.value, third), c.found) << std::hex << c.value;
}

TEST_F(FrameworkTest, FixedValueIsTheNumberAndTheCreationNumber) {
  ObjectHeader* first = NewObject();
  ObjectHeader* second = NewObject();
  EXPECT_EQ(FixedValueOf(*first), (first->creationNumber << 16) | 0);
  EXPECT_EQ(FixedValueOf(*second), (second->creationNumber << 16) | 1);
  EXPECT_GE(FixedValueOf(*first), 0x10000);
}

// Only addresses are compared: an object created later at a freed address
// counts as present.
TEST_F(FrameworkTest, IsObjectInFrameComparesAddresses) {
  ObjectHeader* kept = NewObject();
  ObjectHeader* gone = NewObject();
  EXPECT_TRUE(IsObjectInFrame(gone, kept));
  DestroyObject(gone);
  EXPECT_FALSE(IsObjectInFrame(gone, kept));
  ObjectHeader* impostor = runtime_.AddObject(TestRunDataSize(), 0x494D504F, gone);
  ASSERT_EQ(impostor, gone);
  EXPECT_TRUE(IsObjectInFrame(gone, kept));
  EXPECT_TRUE(IsObjectInFrame(kept, kept));
}

}  // namespace
}  // namespace qvx::test
