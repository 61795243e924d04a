// Raising a condition: the runtime runs its events at once, inside the call,
// and they may evaluate the same object's expressions again.
#include <gtest/gtest.h>

#include "extensions/framework/framework_fixture.h"

namespace qvx::test {
namespace {

TEST_F(FrameworkTest, RaisedConditionRunsItsEventsBeforeTheRaiserGoesOn) {
  ObjectHeader* object = NewObject();
  std::int32_t inner = 0;
  runtime_.OnEvent(5, [&](ObjectHeader* raiser) {
    EXPECT_EQ(raiser, object);
    inner = runtime_.Evaluate({raiser, kSum, {100, 200}}).AsInteger();
  });

  // The outer expression reads one argument, raises, then reads the next.
  EXPECT_EQ(runtime_.Evaluate({object, kSumAroundEvent, {1, 2}}).AsInteger(), 3);
  EXPECT_EQ(inner, 300);
  ASSERT_EQ(runtime_.raised.size(), 1u);
  EXPECT_EQ(runtime_.raised[0].object, object);
  EXPECT_EQ(runtime_.raised[0].condition, 5);
  EXPECT_EQ(runtime_.raised[0].parameter, 0);
  EXPECT_EQ(runtime_.overreads, 0);
}

TEST_F(FrameworkTest, RaisingWhilePausedRunsNoEvent) {
  ObjectHeader* object = NewObject();
  int runs = 0;
  runtime_.OnEvent(5, [&](ObjectHeader*) { ++runs; });
  runtime_.paused = true;
  EXPECT_EQ(runtime_.Evaluate({object, kSumAroundEvent, {1, 2}}).AsInteger(), 3);
  EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace qvx::test
