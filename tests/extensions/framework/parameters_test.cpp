// Parameters of actions, conditions and expressions, read through the
// runtime's services in the kind the routine asks for.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "extensions/framework/framework_fixture.h"
#include "framework/parameters.h"

namespace qvx::test {
namespace {

using extension::ReadFloatParameter;
using extension::ReadIntegerParameter;

struct NumberCase {
  Value value;
  bool asFloat;
  float expected;
};

TEST_F(FrameworkTest, ActionNumbersAreReadAsTheRoutineAsks) {
  ObjectHeader* object = NewObject();
  const NumberCase cases[] = {
      {2.7f, false, 2.0f},  {2.7f, true, 2.7f},           {-2.7f, false, -2.0f},
      {3, true, 3.0f},      {-3, false, -3.0f},           {std::int32_t{-2147483647 - 1}, false, -2147483648.0f},
      {0.999f, false, 0.0f}, {16777217, true, 16777216.0f},
  };
  for (const NumberCase& c : cases) {
    runtime_.SetParameters({c.value});
    const float read = c.asFloat ? ReadFloatParameter(object) : static_cast<float>(ReadIntegerParameter(object));
    EXPECT_EQ(read, c.expected) << (c.asFloat ? "float " : "integer ") << c.expected;
  }
  EXPECT_EQ(runtime_.overreads, 0);
}

TEST_F(FrameworkTest, ActionParametersAreReadInOrderOneCallEach) {
  ObjectHeader* object = NewObject();
  ObjectHeader* other = NewObject();
  runtime_.SetParameters({other, 5, 1.5f, "mesh.x", static_cast<ObjectHeader*>(nullptr)});

  EXPECT_EQ(extension::ReadObjectParameter(object), other);
  EXPECT_EQ(ReadIntegerParameter(object), 5);
  EXPECT_EQ(ReadFloatParameter(object), 1.5f);
  EXPECT_STREQ(extension::ReadTextParameter(object), "mesh.x");
  EXPECT_EQ(extension::ReadObjectParameter(object), nullptr);  // no object selected
  EXPECT_EQ(runtime_.UnreadParameters(), 0u);
  EXPECT_EQ(runtime_.overreads, 0);
}

TEST_F(FrameworkTest, ExpressionArgumentsConvertToTheTypeRead) {
  ObjectHeader* object = NewObject();
  // Half reads a float: an integer argument arrives as its float.
  ExpressionResult half = runtime_.Evaluate({object, kHalf, {5}});
  EXPECT_EQ(half.kind, ExpressionResult::Kind::kFloat);
  EXPECT_EQ(half.AsFloat(), 2.5f);
  // Sum reads integers: float arguments arrive truncated toward zero.
  EXPECT_EQ(runtime_.Evaluate({object, kSum, {2.7f, -4.9f}}).AsInteger(), -2);
  EXPECT_EQ(runtime_.Evaluate({object, kEcho, {"a text"}}).text, "a text");
  EXPECT_EQ(runtime_.overreads, 0);
}

// An expression of the same object inside an argument reads from its own
// first argument, and the outer one goes on with its next, also when the
// inner one reads nothing.
TEST_F(FrameworkTest, NestedExpressionsOfOneObjectEachReadTheirOwnArguments) {
  ObjectHeader* object = NewObject();
  ObjectHeader* other = NewObject();
  auto sum = [](ObjectHeader* target, Value a, Value b) { return ExpressionCall{target, kSum, {a, b}}; };
  const ExpressionCall seven{object, kSeven, {}};
  const struct {
    ExpressionCall call;
    std::int32_t expected;
  } cases[] = {
      {sum(object, sum(object, 1, 2), 10), 13},
      {sum(object, 10, sum(object, 1, 2)), 13},
      {sum(object, seven, 1), 8},
      {sum(object, 1, seven), 8},
      {sum(object, sum(object, seven, 1), sum(object, 2, seven)), 17},
      {sum(object, sum(other, 100, 200), 1), 301},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runtime_.Evaluate(c.call).AsInteger(), c.expected);
    // Between evaluations the reader starts from the first argument again.
    EXPECT_EQ(runtime_.Evaluate(sum(object, 4, 5)).AsInteger(), 9);
  }
  EXPECT_EQ(runtime_.overreads, 0);
}

TEST_F(FrameworkTest, ExpressionsHandTheirWordToTheServicesUnchanged) {
  ObjectHeader* object = NewObject();
  runtime_.Evaluate({object, kSum, {ExpressionCall{object, kSum, {1, 2}}, 3}});
  ASSERT_EQ(runtime_.tokenWords.size(), 4u);
  for (Word word : runtime_.tokenWords) EXPECT_EQ(word, runtime_.tokenWords.front());
}

}  // namespace
}  // namespace qvx::test
