// The engine in force by default: it frees the cycle's strings and scans
// a frame's events for its options (its lists: preparation/, evaluation/).
#include "events/frame_event_engine.h"

#include <gtest/gtest.h>

#include "events/expressions/temporary_strings.h"
#include "player/events/events_fixture.h"

namespace qvx::player {
namespace {

TEST(FrameEventEngine, IsTheEngineInForce) {
  EXPECT_NE(dynamic_cast<FrameEventEngine*>(&Events()), nullptr);
}

TEST(FrameEventEngine, FreesTheCyclesStringsAndScansTheFramesOptions) {
  test::EventStateFixture fixture;
  NewTemporaryString(fixture.events(), L"made this cycle");
  Events().FreeTemporaryStrings(fixture.header);
  EXPECT_EQ(fixture.events().temporaryCount, 0);

  tools::EventsHeaderSpec events;
  events.groups = {tools::GroupSpec{0, {}, {tools::Record(-1, 3, {tools::FrameOptionParameter(1)})}}};
  const auto loaded = test::ReadEvents(events, tools::StringWidth::Wide);
  ASSERT_EQ(loaded->result, 0);
  ApplicationRecord application{};
  Events().ScanEventsForFrameOptions(application, loaded->frame);
  EXPECT_EQ(loaded->frame.collisionKinds, 1u);
}

}  // namespace
}  // namespace qvx::player
