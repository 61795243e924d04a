// Results of expressions: the state word tells the runtime a float or a text.
#include <gtest/gtest.h>

#include <string>

#include "extensions/framework/framework_fixture.h"

namespace qvx::test {
namespace {

TEST_F(FrameworkTest, IntegerAndFloatResultsAreMarkedByTheirType) {
  ObjectHeader* object = NewObject();
  const ExpressionResult sum = runtime_.Evaluate({object, kSum, {2, 3}});
  EXPECT_EQ(sum.kind, ExpressionResult::Kind::kInteger);
  EXPECT_EQ(sum.AsInteger(), 5);
  const ExpressionResult half = runtime_.Evaluate({object, kHalf, {-3.0f}});
  EXPECT_EQ(half.kind, ExpressionResult::Kind::kFloat);
  EXPECT_EQ(half.AsFloat(), -1.5f);
}

// A text is copied with its terminating zero into a buffer of its length
// plus one from the runtime's per-cycle pool.
TEST_F(FrameworkTest, TextResultsAskThePoolForTheirLengthPlusOne) {
  ObjectHeader* object = NewObject();
  for (const std::string text : {"hello", "", "a longer text with spaces"}) {
    const ExpressionResult result = runtime_.Evaluate({object, kEcho, {text.c_str()}});
    EXPECT_EQ(result.kind, ExpressionResult::Kind::kText);
    EXPECT_EQ(result.text, text);
    EXPECT_EQ(runtime_.stringBufferSizes.back(), static_cast<Word>(text.size() + 1));
  }
}

// The pool may have no buffer to give: the result is then a constant empty
// text, still marked as a text, never a null address.
TEST_F(FrameworkTest, TextResultWithoutABufferIsTheEmptyText) {
  ObjectHeader* object = NewObject();
  runtime_.failStringBuffers = true;
  const ExpressionResult result = runtime_.Evaluate({object, kEcho, {"hello"}});
  EXPECT_EQ(result.kind, ExpressionResult::Kind::kText);
  ASSERT_NE(result.word, 0);
  EXPECT_EQ(result.text, "");
}

}  // namespace
}  // namespace qvx::test
