#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "objects/display/frame_surfaces.h"
#include "objects/kinds/builtin_kind_record.h"
#include "objects/kinds/question_object.h"
#include "player/display_driver/driver_frame_fixture.h"
#include "qvx/memory.h"
#include "qvx/object_definition.h"
#include "runner/data/unaligned.h"

namespace qvx::player {
namespace {

using Lines = std::vector<std::string>;

// The question alone (no answer), so that the quit command ends the loop.
class QuestionDriverTest : public test::DriverFrameFixture {
 protected:
  void SetUp() override {
    test::DriverFrameFixture::SetUp();
    const std::wstring text = L"Asked on the driver";
    std::vector<std::uint8_t> block(64 + 20 + 8 + (text.size() + 1) * 2, 0);
    Store(block.data() + kPropertyKindData, std::uint16_t{64});
    Store(block.data() + 64 + 12, std::uint32_t{1});
    Store(block.data() + 64 + 16, std::uint32_t{20});
    std::memcpy(block.data() + 64 + 28, text.c_str(), text.size() * 2);
    ASSERT_TRUE(AllocateBlock(block.size(), properties));
    std::memcpy(properties, block.data(), block.size());
    ASSERT_TRUE(AllocateBlock(BuiltinKindRecordBytes(0), object));
    object->runHeader = header;
    object->kind = kKindQuestion;
    object->x = 30;
    object->y = 40;
    object->properties = reinterpret_cast<ObjectProperties*>(properties);
  }
  void TearDown() override {
    FreeFrameEffectSurface(frame);
    FreeBlock(frame.frameEffect);
    FreeBlock(object);
    FreeBlock(properties);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    test::DriverFrameFixture::TearDown();
  }

  std::uint8_t* properties = nullptr;
  ObjectHeader* object = nullptr;
};

// With a display driver the frame's picture is its effect surface: the
// loop carries it, with the frame's ink effect, through a temporary render
// surface under the box, and puts it back on the window surface at the end.
TEST_F(QuestionDriverTest, TheEffectSurfaceCarriesTheFrameUnderTheBox) {
  ASSERT_TRUE(AllocateBlock(8, frame.frameEffect));
  const std::uint32_t effect[2] = {9, 0};
  std::memcpy(frame.frameEffect, effect, sizeof effect);
  frame.frameEffectSize = 8;
  CreateFrameEffectSurface(application, frame);
  ASSERT_NE(frame.effectSurface, nullptr);
  test::TakeDriverLog();
  PostThreadMessageW(GetCurrentThreadId(), WM_COMMAND, 1008, 0);
  EXPECT_EQ(RunQuestionLoop(*object), 0);
  const Lines blits = test::LinesStartingWith(test::TakeDriverLog(), "blit render");
  ASSERT_GE(blits.size(), 3u);
  EXPECT_EQ(blits.front(), "blit render 320x240 (0, 0, 320, 240) to render 320x240 at (0, 0) mode 0 ink 9 flags 0")
      << "the frame's picture into the temporary surface";
  EXPECT_EQ(blits.back(), "blit render 320x240 (0, 0, 320, 240) to screen 320x240 at (0, 0) mode 0 ink 9 flags 0")
      << "the frame's picture back on the window surface";
}

// Without the frame's effect surface a driver has nothing to show under the
// box: the loop ends at once with nothing, taking no message.
TEST_F(QuestionDriverTest, NoEffectSurfaceEndsTheLoopAtOnce) {
  ASSERT_EQ(frame.effectSurface, nullptr);
  PostThreadMessageW(GetCurrentThreadId(), WM_COMMAND, 1009, 0);
  EXPECT_EQ(RunQuestionLoop(*object), 0);
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(LOWORD(message.wParam), 1009);
}

}  // namespace
}  // namespace qvx::player
