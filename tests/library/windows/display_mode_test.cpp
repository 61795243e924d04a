// Play window records and the screen mode one of them may switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "app/media_app.h"
#include "qvx/display_modes.h"
#include "qvx/surface_handle.h"
#include "support/media_app_holder.h"
#include "support/recording_surface.h"
#include "windows/play_window.h"
#include "windows/play_window_display_mode.h"

namespace {

using qvx::test::MediaAppHolder;

// A window record whose drawing surface records what it is asked.
class SwitchingWindow : public ::testing::Test {
 protected:
  // The record gets the desktop's handle and the recording drawing by hand, so no window is
  // created and a mode request ends up in the log.
  SwitchingWindow() {
    surface = new qvx::test::RecordingSurface(log, 4, 4);
    drawing.SetSurfaceImplementation(surface);
    window = qvx::lib::NewPlayWindowRecord(app);
    window->window = GetDesktopWindow();
    window->surface0 = &drawing;
  }
  ~SwitchingWindow() override {
    // The switched mode is held by the library, not by the fixture, so a test that stops halfway
    // would otherwise leave it held for the next one. With nothing switched the call just answers
    // 0.
    RestorePlayWindowDisplayMode();
    if (window) qvx::lib::FreePlayWindowRecord(window);
  }
  std::size_t Calls(const std::string& operation) const {
    return std::count_if(log.begin(), log.end(), [&](const auto& call) { return call.operation == operation; });
  }

  // Declared before the drawing so that it is destroyed after it: the recording surface writes to
  // this log.
  qvx::test::CallLog log;
  cSurfaceHandle drawing;
  qvx::test::RecordingSurface* surface;
  MediaAppHolder app;
  PlayWindow* window;
};

TEST_F(SwitchingWindow, RecordsJoinAndLeaveTheirApplication) {
  // Set before the second record is made, because a record takes over its application's mode at
  // creation.
  SetMediaAppDisplayMode(app, qvx::kMode16Bit);
  PlayWindow* second = qvx::lib::NewPlayWindowRecord(app);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->app, app.get());
  EXPECT_EQ(second->mode, qvx::kMode16Bit);
  EXPECT_EQ(HandleList_Find(&app->windows, reinterpret_cast<qvx::Word>(second)), app->windows.last);
  qvx::lib::FreePlayWindowRecord(second);
  EXPECT_EQ(HandleList_Find(&app->windows, reinterpret_cast<qvx::Word>(second)), 0);
  // With the second record gone, the fixture's own window is first and last at once.
  EXPECT_EQ(app->windows.first, app->windows.last);
  EXPECT_EQ(qvx::lib::NewPlayWindowRecord(nullptr), nullptr);
}

TEST_F(SwitchingWindow, OneWindowAtATimeHoldsASwitchedMode) {
  EXPECT_EQ(SetPlayWindowDisplayMode(window, 800, 600, 16), 16);
  ASSERT_EQ(log.back().operation, "SetDisplayMode");
  EXPECT_EQ(log.back().arguments, (std::vector<double>{qvx::test::AsNumber(window->window), 800, 600, 16}));
  EXPECT_EQ(qvx::lib::DisplayModeWindow(), window);

  // This record has a window and a surface, so the refusal below can come just from the mode
  // already being held.
  PlayWindow* other = qvx::lib::NewPlayWindowRecord(app);
  other->window = window->window;
  other->surface0 = &drawing;
  EXPECT_EQ(SetPlayWindowDisplayMode(other, 640, 480, 8), 0);
  // Even the holder has to restore before it can switch again.
  EXPECT_EQ(SetPlayWindowDisplayMode(window, 640, 480, 8), 0);
  qvx::lib::FreePlayWindowRecord(other);  // not the switched one: nothing restored
  EXPECT_EQ(Calls("RestoreDisplayMode"), 0u);

  EXPECT_EQ(RestorePlayWindowDisplayMode(), 1);
  EXPECT_EQ(Calls("RestoreDisplayMode"), 1u);
  EXPECT_EQ(RestorePlayWindowDisplayMode(), 0);
  EXPECT_EQ(qvx::lib::DisplayModeWindow(), nullptr);
}

TEST_F(SwitchingWindow, RefusedSwitches) {
  EXPECT_EQ(SetPlayWindowDisplayMode(nullptr, 640, 480, 16), 0);
  // Each step takes away one requirement and puts it back before the next, so each 0 has a single
  // cause.
  window->window = nullptr;
  EXPECT_EQ(SetPlayWindowDisplayMode(window, 640, 480, 16), 0);
  window->window = GetDesktopWindow();
  window->surface0 = nullptr;
  EXPECT_EQ(SetPlayWindowDisplayMode(window, 640, 480, 16), 0);
  window->surface0 = &drawing;
  surface->result = 0;  // the system refuses the mode
  EXPECT_EQ(SetPlayWindowDisplayMode(window, 640, 480, 16), 0);
  // A refused mode must not leave the window registered as the holder, or later switches would be
  // turned down.
  EXPECT_EQ(qvx::lib::DisplayModeWindow(), nullptr);
  EXPECT_EQ(RestorePlayWindowDisplayMode(), 0);
}

TEST_F(SwitchingWindow, AFreedWindowGivesItsModeBackFirst) {
  ASSERT_EQ(SetPlayWindowDisplayMode(window, 640, 480, 32), 32);
  qvx::lib::FreePlayWindowRecord(window);
  // Keeps the fixture's destructor from freeing the record a second time.
  window = nullptr;
  EXPECT_EQ(Calls("RestoreDisplayMode"), 1u);
  EXPECT_EQ(qvx::lib::DisplayModeWindow(), nullptr);
  EXPECT_EQ(RestorePlayWindowDisplayMode(), 0);
}

TEST(SupportedModes, TheListEndsAtItsFourthRecord) {
  SupportedMode modes[10];
  // The filler shows which bytes were written: the reserved words must turn to 0, and the fifth
  // record must keep its 0xCC bytes.
  std::memset(modes, 0xCC, sizeof modes);
  ASSERT_EQ(GetSupportedModes(modes, 10, 0), 4);
  // The first and last records are equal on purpose.
  const std::uint32_t expected[4][3] = {{8, 8, 3}, {16, 15, 6}, {24, 24, 4}, {8, 8, 3}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(modes[i].bitsPerPixel, expected[i][0]);
    EXPECT_EQ(modes[i].modeBits, expected[i][1]);
    EXPECT_EQ(modes[i].depthMode, expected[i][2]);
    for (std::uint32_t word : modes[i].reserved) EXPECT_EQ(word, 0u);
  }
  EXPECT_EQ(modes[4].bitsPerPixel, 0xCCCCCCCCu);  // nothing past the list
  // The capacity caps the answer: room for 2 gives 2 of the 4 records.
  EXPECT_EQ(GetSupportedModes(modes, 2, 0), 2);
  EXPECT_EQ(GetSupportedModes(modes, 0, 0), 0);
  EXPECT_EQ(GetSupportedModes(nullptr, 10, 0), 0);
}

}  // namespace
