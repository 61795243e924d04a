// The walks other parts of the program make over a frame's events: file
// names for relocation, sounds and musics for the bank step, and the frame
// options.
#include "events/records/event_walkers.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "player/events/events_fixture.h"
#include "runner/banks/bank_usage.h"

namespace qvx::player {
namespace {

using tools::StringWidth;

// Puts the first list on a condition and the second on an action that follows one without
// parameters, in another group. A walk finds both only if it visits conditions and actions, passes
// over empty records and goes on to the next group.
tools::EventsHeaderSpec TwoGroups(std::vector<tools::ParameterSpec> first, std::vector<tools::ParameterSpec> second) {
  tools::EventsHeaderSpec events;
  events.groups = {tools::GroupSpec{0, {tools::Record(-1, -1, std::move(first))}, {}},
                   tools::GroupSpec{0, {}, {tools::Record(-1, 3, {}), tools::Record(-1, 4, std::move(second))}}};
  return events;
}

TEST(EventWalkers, FileNamesInChainOrderAndRewrittenInPlace) {
  const auto loaded = test::ReadEvents(
      TwoGroups({tools::FileNameParameter(40, L"a.txt"), tools::WordParameter(2, 1)},
                {tools::ProgramParameter(0, L"b.exe", L"not a file"), tools::FileNameParameter(63, L"c.sav")}),
      StringWidth::Wide);
  ASSERT_EQ(loaded->result, 0);
  std::vector<std::pair<std::wstring, std::size_t>> seen;
  // The callback gets a pointer into the loaded events, so changing a unit there changes the frame
  // itself.
  WalkEventFileParameters(loaded->buffer(), [&](wchar_t* path, std::size_t units) {
    seen.emplace_back(path, units);
    path[0] = L'Z';
  });
  // 260 is the room of the field in units, not the length of the name. The plain value and the
  // program's text "not a file" are not reported.
  const std::vector<std::pair<std::wstring, std::size_t>> expected = {{L"a.txt", 260}, {L"b.exe", 260}, {L"c.sav", 260}};
  EXPECT_EQ(seen, expected);
  seen.clear();
  // A second walk reads the events afresh: "b.exe" coming back as "Z.exe" shows that the first
  // walk wrote to them and not to a copy.
  WalkEventFileParameters(loaded->buffer(), [&](wchar_t* path, std::size_t units) { seen.emplace_back(path, units); });
  EXPECT_EQ(seen[1].first, L"Z.exe");
}

// Count is passed as a plain function and cannot capture, so it records here. Clear it before each
// walk, or the pairs of the previous one remain.
std::vector<std::pair<std::uint16_t, std::int32_t>> g_counted;

// Notes the number as found, then writes back a changed one, as a bank step replacing numbers by
// handles would. The 11 and 22 only have to arrive as they were passed in.
Word QVX_STDCALL Count(std::uint16_t* number, std::int32_t bank, Word counts, Word arrays) {
  g_counted.emplace_back(*number, bank);
  *number = static_cast<std::uint16_t>(*number + 100);
  EXPECT_EQ(counts, 11);
  EXPECT_EQ(arrays, 22);
  return 0;
}

TEST(EventWalkers, SoundsAndMusicsForTheBankStep) {
  for (StringWidth width : {StringWidth::Wide, StringWidth::Narrow}) {
    const auto loaded = test::ReadEvents(
        TwoGroups({tools::SoundParameter(6, 4, 0, L"a"), tools::SoundParameter(7, 2, 0, L"b")},
                  {tools::SoundParameter(36, 9, 0, L"c"), tools::WordParameter(2, 5), tools::SoundParameter(35, 1, 0, L"d")}),
        width);
    ASSERT_EQ(loaded->result, 0);
    g_counted.clear();
    EXPECT_EQ(CountEventSoundUsage(loaded->frame, Count, 11, 22), 0);
    // The second value follows from the parameter's code: 6 and 35 give 2, 7 and 36 give 3. The
    // value parameter between the sounds is skipped.
    const std::vector<std::pair<std::uint16_t, std::int32_t>> expected = {{4, 2}, {2, 3}, {9, 3}, {1, 2}};
    EXPECT_EQ(g_counted, expected);
    // The bank step's hook walks the frame being loaded, and the handles
    // written back stay in the events.
    ApplicationRecord application{};
    // The hook is given the application and no frame, so it reaches the events through this field.
    application.currentFrame = &loaded->frame;
    g_counted.clear();
    ASSERT_NE(FrameResources().enumFrameEvents, nullptr);
    FrameResources().enumFrameEvents(application, Count, 11, 22);
    // The first walk found 4 and left 4 + 100 in the events, which is what this one reads.
    EXPECT_EQ(g_counted.front(), std::make_pair(std::uint16_t{104}, 2));
  }
}

TEST(EventWalkers, FrameOptionsFromCode43) {
  struct Row {
    std::vector<std::int16_t> options;
    std::uint32_t expected;
  };
  // The options combine as bits, so a repeated one changes nothing: 2, 1, 2 gives 3 and not 5.
  // Values other than 1 and 2 add nothing, not even 3, which has both bits.
  const Row rows[] = {{{}, 0}, {{1}, 1}, {{2}, 2}, {{2, 1, 2}, 3}, {{0, 3, -1}, 0}};
  for (const Row& row : rows) {
    std::vector<tools::ParameterSpec> parameters;
    for (std::int16_t option : row.options) parameters.push_back(tools::FrameOptionParameter(option));
    const auto loaded = test::ReadEvents(TwoGroups({}, parameters), StringWidth::Wide);
    ASSERT_EQ(loaded->result, 0);
    // Set beforehand to show that the scan replaces the old value: with no options the result must
    // be 0, not 0xF0.
    loaded->frame.collisionKinds = 0xF0;
    ScanEventsForFrameOptions(loaded->frame);
    EXPECT_EQ(loaded->frame.collisionKinds, row.expected) << row.options.size();
  }
}

}  // namespace
}  // namespace qvx::player
