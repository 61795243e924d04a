/*
 * Checks how an end request becomes the application's next state and frame. MakeEndCode packs the
 * request and its parameter into one number, and ChooseNextFrame reads that number against the
 * application's frame count, handle table and start frame. The table of cases runs both in
 * sequence, while the later tests look at the packing and at the one-frame flag by themselves.
 */
#include "runner/cycle/next_frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace qvx::player {
namespace {

struct EndCase {
  const char* name;
  std::int32_t current;
  std::int16_t request;
  // Matters for jumps: with bit 0x8000 set the rest is a frame index, otherwise it is a position
  // in the handle table.
  std::int32_t parameter;
  ApplicationState state;
  std::int32_t next;
};

class NextFrameTest : public ::testing::TestWithParam<EndCase> {};

// Three frames, and a handle table whose second entry names no frame.
TEST_P(NextFrameTest, ChoosesStateAndIndex) {
  const EndCase& c = GetParam();
  // Handle 0 leads to frame 2 and handle 2 to frame 0, so a handle mistaken for an index gives a
  // wrong result.
  std::vector<std::uint16_t> handles{2, kNoFrameHandle, 0};
  ApplicationRecord application{};
  application.header.frameCount = 3;
  application.frameHandles = handles.data();
  application.frameHandleCount = static_cast<std::uint32_t>(handles.size());
  // The start frame is not 0, so a restart can be told from a return to the first frame.
  application.startFrameIndex = 1;
  application.currentFrameIndex = c.current;
  application.nextFrameIndex = c.current;
  const NextFrame next = ChooseNextFrame(application, MakeEndCode(c.request, c.parameter));
  EXPECT_EQ(next.state, c.state);
  // The index carries no meaning once the application quits, so it is not compared.
  if (c.state != ApplicationQuitting) {
    EXPECT_EQ(next.index, c.next);
  }
}

// 0x8005 asks for index 5 and is clamped to 2, the last frame. An empty or out-of-range handle
// acts like a request for the next frame, so from the last frame it ends the application.
INSTANTIATE_TEST_SUITE_P(
    EndRequests, NextFrameTest,
    ::testing::Values(EndCase{"next", 0, kEndNextFrame, 0, ApplicationEnteringFrame, 1},
                      EndCase{"next_from_last_ends", 2, kEndNextFrame, 0, ApplicationQuitting, 0},
                      EndCase{"previous", 2, kEndPreviousFrame, 0, ApplicationEnteringFrame, 1},
                      EndCase{"previous_from_first_stays", 0, kEndPreviousFrame, 0, ApplicationEnteringFrame, 0},
                      EndCase{"jump_index_clamped", 0, kEndJump, 0x8005, ApplicationEnteringFrame, 2},
                      EndCase{"jump_index_zero", 2, kEndJump, 0x8000, ApplicationEnteringFrame, 0},
                      EndCase{"jump_handle", 0, kEndJump, 0, ApplicationEnteringFrame, 2},
                      EndCase{"jump_empty_handle_is_next", 0, kEndJump, 1, ApplicationEnteringFrame, 1},
                      EndCase{"jump_empty_handle_from_last_ends", 2, kEndJump, 1, ApplicationQuitting, 0},
                      EndCase{"jump_handle_out_of_range_is_next", 1, kEndJump, 7, ApplicationEnteringFrame, 2},
                      EndCase{"restart_application", 2, kEndRestartApplication, 0, ApplicationStarting, 1},
                      EndCase{"end", 1, kEndApplication, 0, ApplicationQuitting, 0},
                      EndCase{"quit", 1, kEndQuit, 0, ApplicationQuitting, 0},
                      EndCase{"above_100_quits", 0, 150, 0, ApplicationQuitting, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EndCodeTest, PacksParameterAndTurnsHighRequestsIntoQuit) {
  // The parameter fills the upper 16 bits and the request, 3 for a jump, the lower 16.
  EXPECT_EQ(MakeEndCode(kEndJump, 0x8005), static_cast<std::int32_t>(0x80050003));
  // Requests above 100 all become 0xFFFE, while 100 itself is kept.
  EXPECT_EQ(MakeEndCode(150, 0), 0xFFFE);
  EXPECT_EQ(MakeEndCode(kEndApplication, 0), 100);
  EXPECT_EQ(MakeEndCode(kEndQuit, 0), 0xFFFE);
}

TEST(EndCodeTest, OneFrameApplicationEndsWhateverTheRequest) {
  ApplicationRecord application{};
  // With three frames a next one exists, so only the flag can be what ends the application.
  application.header.frameCount = 3;
  application.header.flags2 = kHeaderOneFrameOnly;
  EXPECT_EQ(ChooseNextFrame(application, MakeEndCode(kEndNextFrame, 0)).state, ApplicationQuitting);
  EXPECT_EQ(ChooseNextFrame(application, MakeEndCode(kEndRestartApplication, 0)).state, ApplicationQuitting);
}

}  // namespace
}  // namespace qvx::player
