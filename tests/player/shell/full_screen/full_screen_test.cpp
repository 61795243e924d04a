/*
 * Checks which display mode is chosen for an application and what entering and leaving full screen
 * do with it. The first tests feed lists of modes straight to the matching callback. The others
 * enter and leave through fake mode services that log their calls as text, so the order of the
 * calls can be compared, next to the application's full-screen record, the globals and the real
 * main window. Enter takes a surface and changes global state, so a test that succeeds in entering
 * also leaves again.
 */
#include "shell/full_screen/full_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "player/program_environment.h"
#include "player/shell/test_window.h"
#include "qvx/media_app.h"
#include "qvx/memory.h"
#include "shell/full_screen/display_mode_match.h"
#include "shell/main_window.h"
#include "shell/menu/application_menu.h"
#include "support/fake_mode_services.h"

namespace qvx::player {
namespace {

using Modes = std::vector<DisplayModeRecord>;

// The mode kept after the enumeration of `modes`, and how many were seen.
struct Outcome {
  DisplayModeRecord best;
  // Includes the mode at which the callback stopped the enumeration, so a smaller number than the
  // list's length means an early stop.
  std::size_t seen;
};

// Plays the part of the system's enumeration: the callback gets the address of the match as its
// context and ends the loop by returning 0. The match is taken by value, so the caller's copy
// stays fresh for another list.
Outcome Enumerate(DisplayModeMatch match, const Modes& modes) {
  std::size_t seen = 0;
  for (const DisplayModeRecord& mode : modes) {
    ++seen;
    if (!MatchDisplayMode(&mode, reinterpret_cast<Word>(&match))) break;
  }
  return {{match.bestWidth, match.bestHeight, match.bestDepth}, seen};
}

bool Same(const DisplayModeRecord& a, const DisplayModeRecord& b) {
  return a.width == b.width && a.height == b.height && a.bitsPerPixel == b.bitsPerPixel;
}

// In pass 0 a mode must be at least as wide, high and deep as wanted, and it replaces the best one
// only if it is no worse in all three: 800 x 600 x 16 does not displace 640 x 480 x 32, although
// its depth is the one asked for. An exact match ends the search.
TEST(MatchDisplayMode, KeepsTheSmallestModeThatHoldsTheApplication) {
  struct Case {
    const char* what;
    // Pass 1 goes by the distance from the wanted size. For 640 x 480, the mode 800 x 400 is off
    // by 160 and 80, so it beats 1024 x 768 with 384 and 288. 480 x 400 is off by the same 160 and
    // 80 and is not taken, nor is 640 x 300 with 0 and 180, since both distances must shrink.
    DisplayModeMatch match;
    Modes modes;
    // Where nothing fits, the size stays at kNoBestSize and the depth at 0, the values a match
    // starts with.
    DisplayModeRecord best;
    std::size_t seen;
  } cases[] = {
      {"an exact match stops",
       StartMatch(640, 480, 16, 0),
       {{800, 600, 16}, {640, 480, 16}, {640, 480, 32}},
       {640, 480, 16},
       2},
      {"a smaller mode replaces a larger one",
       StartMatch(600, 400, 16, 0),
       {{800, 600, 32}, {640, 480, 32}},
       {640, 480, 32},
       2},
      {"all three at once", StartMatch(600, 400, 16, 0), {{640, 480, 32}, {800, 600, 16}}, {640, 480, 32}, 2},
      {"wider but lower: never in pass 0",
       StartMatch(640, 480, 16, 0),
       {{800, 400, 16}},
       {kNoBestSize, kNoBestSize, 0},
       1},
      {"too shallow", StartMatch(640, 480, 16, 0), {{640, 480, 8}, {1024, 768, 15}}, {kNoBestSize, kNoBestSize, 0}, 2},
      {"pass 1 takes a smaller first mode", StartMatch(640, 480, 16, 1), {{320, 200, 16}}, {320, 200, 16}, 1},
      {"pass 1: strictly nearer in both",
       StartMatch(640, 480, 16, 1),
       {{1024, 768, 32}, {800, 400, 32}},
       {800, 400, 32},
       2},
      {"pass 1: as near is not nearer",
       StartMatch(640, 480, 16, 1),
       {{800, 400, 32}, {480, 400, 32}},
       {800, 400, 32},
       2},
      {"pass 1: nearer in one only", StartMatch(640, 480, 16, 1), {{800, 400, 32}, {640, 300, 32}}, {800, 400, 32}, 2},
      {"pass 1: deeper than the best",
       StartMatch(640, 480, 16, 1),
       {{800, 400, 16}, {700, 450, 32}},
       {800, 400, 16},
       2},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Enumerate(c.match, c.modes);
    EXPECT_TRUE(Same(outcome.best, c.best))
        << c.what << ": " << outcome.best.width << "x" << outcome.best.height << "x" << outcome.best.bitsPerPixel;
    EXPECT_EQ(outcome.seen, c.seen) << c.what;
  }
}

TEST(MatchDisplayMode, TheRatioTestSkipsModesFarFromTheScreensShape) {
  DisplayModeMatch match = StartMatch(640, 480, 16, 0);
  match.ratioTest = 1;
  // The ratio is height over width, so 0.75 is the shape of a 4:3 screen. Both modes near it are
  // large and deep enough, which leaves the ratio alone to decide.
  match.screenRatio = 0.75;
  match.ratioTolerance = 0.005;
  // 800 x 603 is 0.00375 off, 800 x 605 0.00625.
  EXPECT_TRUE(Same(Enumerate(match, {{800, 605, 16}}).best, {kNoBestSize, kNoBestSize, 0}));
  EXPECT_TRUE(Same(Enumerate(match, {{800, 603, 16}}).best, {800, 603, 16}));
  EXPECT_TRUE(Same(Enumerate(match, {{0, 600, 16}}).best, {kNoBestSize, kNoBestSize, 0}));
}

class FullScreenTest : public test::ProgramEnvironment {
 protected:
  FullScreenTest() {
    application.header.windowWidth = 640;
    application.header.windowHeight = 480;
    application.bitsPerPixel = 32;
    // Entering and leaving do nothing while the application fades, so the tests start from a
    // running one.
    application.state = ApplicationFrameRunning;
    application.mediaApp = Globals().mediaApp;
    SetCurrentApplication(&application);
    // The ASSERT macros return from the function and cannot be used in a constructor, hence EXPECT
    // here.
    EXPECT_EQ(CreateMainWindow(application), 0);
    modes.mainWindow = Globals().mainWindow;
    // The second mode fits the application exactly, so it is the one a plain entry switches to.
    modes.modes = {{1024, 768, 32}, {640, 480, 32}};
    application.menu = CreateMenu();
    HMENU options = CreatePopupMenu();
    // The item that shows the full-screen state by its check mark; it must exist for
    // FullScreenItemChecked to mean anything.
    AppendMenuW(options, MF_STRING, 1025, L"&Full screen");
    AppendMenuW(application.menu, MF_POPUP, reinterpret_cast<UINT_PTR>(options), L"&Options");
  }
  ~FullScreenTest() override {
    // These globals outlive the fixture, and a value left behind would change the path the next
    // test takes.
    Globals().fullScreen = 0;
    Globals().displayMode = 0;
    Globals().displayModePrivate = 0;
    // Destroys the popup as well, since it belongs to the bar once it is appended.
    if (application.menu) DestroyMenu(application.menu);
    Free(application.extendedHeader);
  }
  template <typename T>
  static void Free(T*& block) {
    FreeBlock(block);
  }
  // Needs the item to be in the menu: for a missing one GetMenuState returns -1, in which the
  // checked bit is set too.
  bool FullScreenItemChecked() const { return GetMenuState(application.menu, 1025, MF_BYCOMMAND) & MF_CHECKED; }

  test::FakeModeServices modes;
  ApplicationRecord application{};
};

// A surface made from the prototype carries the switch: the modes are enumerated through it and
// the mode is set through it. Leaving goes the other way, first the old mode and then the surface,
// which is still needed for the restoring.
TEST_F(FullScreenTest, RoundTripsThroughTheModeServicesWithoutADriver) {
  HWND main = Globals().mainWindow;
  EnterFullScreen(application, false);
  EXPECT_EQ(modes.calls,
            (std::vector<std::string>{"Prototype 32 2 0", "NewSurface prototype 32x32", "EnumDisplayModes mode surface",
                                      "SetDisplayMode mode surface main 640x480x32"}));
  EXPECT_EQ(Globals().fullScreen, 1);
  EXPECT_EQ(application.fullScreen.depth, 32);
  EXPECT_NE(application.fullScreen.surface, nullptr);
  EXPECT_TRUE(IsWindowVisible(main));
  EXPECT_FALSE(IsZoomed(main));
  EXPECT_TRUE(FullScreenItemChecked());
  // Copied while in full screen, to compare the window's place with it after leaving.
  const WINDOWPLACEMENT saved = application.fullScreen.savedPlacement;
  EXPECT_EQ(saved.length, sizeof(WINDOWPLACEMENT));

  modes.calls.clear();
  LeaveFullScreen(application);
  EXPECT_EQ(modes.calls,
            (std::vector<std::string>{"RestoreDisplayMode mode surface main", "DeleteSurface mode surface"}));
  EXPECT_EQ(Globals().fullScreen, 0);
  EXPECT_EQ(application.fullScreen.surface, nullptr);
  EXPECT_EQ(modes.liveSurfaces, 0);
  EXPECT_FALSE(FullScreenItemChecked());
  WINDOWPLACEMENT now{};
  // GetWindowPlacement needs the length filled in beforehand.
  now.length = sizeof now;
  GetWindowPlacement(main, &now);
  EXPECT_TRUE(EqualRect(&now.rcNormalPosition, &saved.rcNormalPosition));
  // Windowed, leaving does nothing.
  modes.calls.clear();
  LeaveFullScreen(application);
  EXPECT_TRUE(modes.calls.empty());
}

// The second call makes no new surface and no new switch; it sets the depth to -1 and leaves the
// rest, so one leave is enough to undo both.
TEST_F(FullScreenTest, ASecondEnterOnlyForgetsTheDepth) {
  EnterFullScreen(application, false);
  modes.calls.clear();
  EnterFullScreen(application, false);
  EXPECT_TRUE(modes.calls.empty());
  EXPECT_EQ(application.fullScreen.depth, -1);
  EXPECT_EQ(Globals().fullScreen, 1);
  LeaveFullScreen(application);
}

TEST_F(FullScreenTest, NothingHappensDuringAFadeOrWithNOF) {
  for (const std::uint32_t state : {std::uint32_t{ApplicationFadingIn}, std::uint32_t{ApplicationFadingOut}}) {
    application.state = state;
    EnterFullScreen(application, false);
    EXPECT_EQ(Globals().fullScreen, 0);
  }
  application.state = ApplicationFrameRunning;
  Options().ignoreApplicationDisplayMode = true;
  EnterFullScreen(application, false);
  EXPECT_EQ(Globals().fullScreen, 0);
  EXPECT_TRUE(modes.calls.empty());
  Options().ignoreApplicationDisplayMode = false;
  EnterFullScreen(application, false);
  // Leaving is held back by a fade as well. The state has to return to running before the last
  // call, or the surface and the global flag would stay.
  application.state = ApplicationFadingOut;
  LeaveFullScreen(application);
  EXPECT_EQ(Globals().fullScreen, 1);
  application.state = ApplicationFrameRunning;
  LeaveFullScreen(application);
}

// The surface already exists when the switch is refused, so it has to be deleted again. Without a
// prototype no surface is made, and the log ends after its first entry.
TEST_F(FullScreenTest, ARefusedSwitchLeavesTheApplicationWindowed) {
  modes.refuseSwitch = true;
  application.fullScreen.savedHeaderFlags = 0;
  EnterFullScreen(application, true);
  EXPECT_EQ(Globals().fullScreen, 0);
  EXPECT_EQ(application.fullScreen.depth, -1);
  EXPECT_EQ(application.fullScreen.surface, nullptr);
  EXPECT_EQ(modes.liveSurfaces, 0);
  EXPECT_EQ(modes.calls.back(), "DeleteSurface mode surface");
  EXPECT_FALSE(FullScreenItemChecked());
  // No prototype: refused the same way, nothing enumerated.
  modes.calls.clear();
  modes.noPrototype = true;
  EnterFullScreen(application, true);
  EXPECT_EQ(Globals().fullScreen, 0);
  EXPECT_EQ(modes.calls, std::vector<std::string>{"Prototype 32 2 0"});
}

// 320 x 200 is too small for 640 x 480 in pass 0. A plain application then gets the desktop size,
// while one with a stretched window has the modes enumerated again in pass 1, where a smaller mode
// is allowed.
TEST_F(FullScreenTest, WithoutAFittingModeTheDesktopSizeAt32BitsOrThePass1Mode) {
  modes.modes = {{320, 200, 32}};
  EnterFullScreen(application, false);
  const std::string desktop = "SetDisplayMode mode surface main " + std::to_string(Program().screenWidth) + "x" +
                              std::to_string(Program().screenHeight) + "x32";
  EXPECT_EQ(modes.calls.back(), desktop);
  LeaveFullScreen(application);
  modes.calls.clear();
  application.header.flags1 = kHeaderStretchedWindow;
  EnterFullScreen(application, false);
  // The list runs on over both entries: one enumeration for the first, two for the second.
  ASSERT_EQ(modes.matches.size(), 3u);
  EXPECT_EQ(modes.matches[2].pass, 1);
  EXPECT_EQ(modes.calls.back(), "SetDisplayMode mode surface main 320x200x32");
  LeaveFullScreen(application);
  EXPECT_EQ(application.header.flags1, kHeaderStretchedWindow);
}

// The tolerance is a percentage of the screen's own ratio: with 10 on a 1920 x 1080 screen it is
// 0.1 x 0.5625 = 0.05625. It does not fall below 0.005, which is what a percentage of 0 gives.
// Without the flag, or with the option set, the ratio is not tested.
TEST_F(FullScreenTest, TheRatioToleranceComesFromTheExtendedHeader) {
  struct Case {
    std::uint32_t flags;
    std::uint16_t percentage;
    bool noK;
    std::int32_t ratioTest;
    double tolerance;  // in screen ratios
  } cases[] = {
      {0x01, 10, false, 1, 0.10},
      {0x01, 0, false, 1, -1},  // the floor, 0.005
      {0x00, 10, false, 0, 0},
      {0x01, 10, true, 0, 0},
  };
  for (const Case& c : cases) {
    Free(application.extendedHeader);
    void* block = nullptr;
    // Zeroed, so that the header fields other than the flags at offset 0 and the percentage at
    // offset 12 read as 0.
    AllocZeroedMemory(32, &block);
    std::memcpy(block, &c.flags, 4);
    std::memcpy(static_cast<std::uint8_t*>(block) + 12, &c.percentage, 2);
    application.extendedHeader = static_cast<std::uint32_t*>(block);
    Options().ignoreFullScreenResolution = c.noK;
    modes.matches.clear();
    EnterFullScreen(application, false);
    LeaveFullScreen(application);
    ASSERT_FALSE(modes.matches.empty());
    const DisplayModeMatch& match = modes.matches[0];
    EXPECT_EQ(match.ratioTest, c.ratioTest);
    const double screenRatio = static_cast<double>(Program().screenHeight) / Program().screenWidth;
    if (c.ratioTest) {
      EXPECT_DOUBLE_EQ(match.screenRatio, screenRatio);
      EXPECT_DOUBLE_EQ(match.ratioTolerance, c.tolerance < 0 ? 0.005 : c.tolerance * screenRatio);
    } else {
      // With the test off, the match carries neutral values and not the screen's ratio.
      EXPECT_DOUBLE_EQ(match.screenRatio, 1.0);
      EXPECT_DOUBLE_EQ(match.ratioTolerance, 0.0);
    }
    EXPECT_EQ(match.wantedWidth, 640);
    EXPECT_EQ(match.leastDepth, 32);
  }
  Options().ignoreFullScreenResolution = false;
}

// Passing true adds a last step to the entry that tells the media app its display mode; with false
// the round trip above ends at SetDisplayMode.
TEST_F(FullScreenTest, OpeningFollowsTheChosenDepthAndTheVerticalBlankSetsThePresentMode) {
  struct Case {
    std::int32_t driver;
    std::int32_t depth;
    std::uint32_t wanted;
  } cases[] = {{0, 8, 3}, {0, 15, 6}, {0, 16, 7}, {0, 24, 4}, {0, 32, 8}, {5, 32, 0x18}, {6, 16, 0x97}};
  Program().verticalBlank = true;
  application.header.presentValue = 2;
  for (const Case& c : cases) {
    modes.modes = {{640, 480, c.depth}};
    modes.driver = c.driver;
    application.bitsPerPixel = c.depth;
    modes.calls.clear();
    EnterFullScreen(application, true);
    EXPECT_NE(std::find(modes.calls.begin(), modes.calls.end(), "SetPresentMode mode surface 37"), modes.calls.end());
    EXPECT_EQ(modes.calls.back(), "SetMediaAppDisplayMode " + std::to_string(c.wanted)) << c.depth;
    EXPECT_EQ(Globals().displayMode, c.wanted);
    // Only the low four bits are kept here: 0x97 gives 7 and 0x18 gives 8.
    EXPECT_EQ(Globals().displayModePrivate, c.wanted & 0xF);
    LeaveFullScreen(application);
    // The same mode again needs no change.
    modes.calls.clear();
    EnterFullScreen(application, true);
    // The global still holds the value of this case, so the second entry has nothing to tell the
    // media app. A position of 0 from rfind would mean that the last call starts with that name.
    EXPECT_NE(modes.calls.back().rfind("SetMediaAppDisplayMode", 0), 0u);
    LeaveFullScreen(application);
    // Back to 0, so that the next case counts as a change again.
    Globals().displayMode = 0;
  }
  Program().verticalBlank = false;
}

// With a display driver the frame window, not the main window, is given to the switch, and the
// image surface bank is freed on the way in and on the way out. The border, the menu bar and the
// visible frame window are put back by leaving.
TEST_F(FullScreenTest, WithADisplayDriverTheFrameWindowTakesTheModeWithoutCaptionOrMenu) {
  Globals().displayMode = kModeDisplayDriver;
  application.header.flags1 = kHeaderHasMenuBar;
  test::TestWindow frame{L"QvxFullScreenFrame"};
  application.frameWindow = frame.handle;
  modes.frameWindow = frame.handle;
  ShowWindow(frame.handle, SW_SHOWNA);
  EnterFullScreen(application, false);
  EXPECT_EQ(modes.calls.front(), "FreeImageSurfaceBank");
  EXPECT_EQ(modes.calls[1], "Prototype 32 4 5");
  EXPECT_EQ(modes.calls.back(), "SetDisplayMode mode surface frame 640x480x32");
  // The menu shown while the window first showed, then taken off.
  EXPECT_EQ(application.fullScreen.menuWasShown, 1);
  EXPECT_EQ(GetMenu(Globals().mainWindow), nullptr);
  EXPECT_EQ(application.header.flags1, kHeaderNoBorder | kHeaderMenuBarHidden);
  EXPECT_EQ(GetWindowLongW(Globals().mainWindow, GWL_STYLE) & WS_CAPTION, 0);
  EXPECT_FALSE(GetWindowLongW(frame.handle, GWL_STYLE) & WS_VISIBLE);
  modes.calls.clear();
  LeaveFullScreen(application);
  // No frame surface: the mode is not restored through it.
  EXPECT_EQ(modes.calls, (std::vector<std::string>{"FreeImageSurfaceBank", "DeleteSurface mode surface"}));
  EXPECT_EQ(application.header.flags1, kHeaderHasMenuBar);
  EXPECT_EQ(GetMenu(Globals().mainWindow), application.menu);
  EXPECT_TRUE(GetWindowLongW(frame.handle, GWL_STYLE) & WS_VISIBLE);
  // The fixture destroys the menu itself, so it must no longer be attached to the main window. The
  // frame window ends with this test, and the record must not keep its handle.
  HideApplicationMenu(application);
  application.frameWindow = nullptr;
}

}  // namespace
}  // namespace qvx::player
