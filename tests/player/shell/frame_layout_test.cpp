/*
 * Checks the arithmetic that places the frame window, the docked windows and the main window. The
 * functions work on plain sizes, boxes and flags, so no window is created. FrameWindowTarget
 * returns the box a window should get, or no value when it is to be left alone.
 * LayoutDockedWindows changes the boxes it is given and returns the area that remains for the MDI
 * client.
 */
#include <gtest/gtest.h>

#include <vector>

#include "qvx/application_record.h"
#include "shell/frame_layout.h"

namespace qvx::player {
namespace {

constexpr std::uint16_t kStretch = kHeaderStretchedWindow;
constexpr std::uint16_t kAspect = kHeaderStretchedWindow | kHeaderKeepAspectRatio;

// The current box starts at 5, 6 with a size of 100 by 100, values the layouts do not produce
// themselves, so a place that was kept can be told from one that was computed.
FrameLayoutInputs TopLevel(std::uint16_t flags1, SIZE client, std::optional<SIZE> frame = SIZE{640, 480}) {
  FrameLayoutInputs in;
  in.current = WindowBox{5, 6, 100, 100};
  in.headerFlags1 = flags1;
  in.client = client;
  in.screen = SIZE{1024, 768};
  in.frame = frame;
  in.headerWindow = SIZE{320, 240};
  return in;
}

TEST(FrameLayout, TheFrameWindowFollowsTheLayoutOptions) {
  struct Case {
    const char* what;
    FrameLayoutInputs in;
    std::optional<WindowBox> target;
  };
  FrameLayoutInputs notCentred = TopLevel(0, SIZE{800, 600});
  notCentred.headerFlags2 = kHeaderFrameNotCentred;
  FrameLayoutInputs mdi = TopLevel(0, SIZE{800, 600});
  mdi.multipleDocumentTopLevel = true;
  // With the aspect kept, a 640 by 480 frame in 800 by 800 gets the full width, a height of 800 *
  // 480 / 640 = 600 and y = (800 - 600) / 2 = 100. Fractions are dropped: 801 wide gives 600.75,
  // so 600. No side falls below 1, even for an empty frame or client.
  const Case cases[] = {
      {"aspect kept, tall client", TopLevel(kAspect, SIZE{800, 800}), WindowBox{0, 100, 800, 600}},
      {"aspect kept, wide client", TopLevel(kAspect, SIZE{1000, 600}), WindowBox{100, 0, 800, 600}},
      {"aspect kept, odd room", TopLevel(kAspect, SIZE{801, 701}), WindowBox{0, 50, 801, 600}},
      {"aspect kept, frame without width", TopLevel(kAspect, SIZE{800, 600}, SIZE{0, 480}),
       WindowBox{399, 0, 1, 600}},
      {"aspect kept, frame without height", TopLevel(kAspect, SIZE{800, 600}, SIZE{640, 0}),
       WindowBox{0, 299, 800, 1}},
      {"aspect kept, empty client", TopLevel(kAspect, SIZE{0, 0}), WindowBox{0, 0, 1, 1}},
      {"stretched fills the client", TopLevel(kStretch, SIZE{800, 700}), WindowBox{0, 0, 800, 700}},
      {"plain: the frame's size centred", TopLevel(0, SIZE{800, 600}), WindowBox{80, 60, 640, 480}},
      {"plain: centred within the screen", TopLevel(0, SIZE{2000, 1000}), WindowBox{192, 144, 640, 480}},
      {"plain without a frame: the header's size", TopLevel(0, SIZE{800, 600}, std::nullopt),
       WindowBox{240, 180, 320, 240}},
      {"not centred: only the size follows", notCentred, WindowBox{5, 6, 640, 480}},
      {"multiple-document top level: untouched", mdi, std::nullopt},
  };
  // In the plain cases the room is the smaller of client and screen: a 2000 by 1000 client on a
  // 1024 by 768 screen gives x = (1024 - 640) / 2 = 192 and y = (768 - 480) / 2 = 144.
  for (const Case& c : cases) {
    EXPECT_EQ(FrameWindowTarget(c.in), c.target) << c.what;
  }
}

TEST(FrameLayout, ASubApplicationTakesTheSizeItsParentGrants) {
  // The aspect flag is set but has no effect on a sub-application: none of the results below keeps
  // the frame's ratio.
  FrameLayoutInputs in = TopLevel(kAspect, SIZE{800, 600});
  in.subApplication = true;
  in.granted = SIZE{1000, 200};
  in.subApplicationFlags = kSubApplicationFixedSize;
  EXPECT_EQ(FrameWindowTarget(in), (WindowBox{5, 6, 1000, 200})) << "fixed: the given size, the place kept";
  // Each side is the smaller of granted and frame size: 1000 against 640 gives 640, 200 against
  // 480 gives 200.
  in.subApplicationFlags = 0;
  EXPECT_EQ(FrameWindowTarget(in), (WindowBox{5, 6, 640, 200})) << "clamped to the frame";
  in.subApplicationFlags = kSubApplicationKeepSize;
  EXPECT_EQ(FrameWindowTarget(in), std::nullopt);
}

TEST(FrameLayout, DockedWindowsTakeTheEdgesAndLeaveTheRestToTheMdiClient) {
  const SIZE client{800, 600};
  std::vector<DockedWindow> top{{kSubApplicationDockTop, true, {7, 8, 10, 50}}};
  EXPECT_EQ(LayoutDockedWindows(client, top).mdiClient, (WindowBox{0, 50, 800, 550}));
  EXPECT_EQ(top[0].box, (WindowBox{7, 8, 800, 50})) << "a top window keeps its place and takes the width";

  // Flags of 0 dock at the left. The visible windows take 30 at the top, 40 at the bottom, 100 at
  // the left and 70 at the right, which leaves 800 - 170 = 630 by 600 - 70 = 530. The bottom
  // window moves to y = 600 - 40 = 560 and the right one to x = 800 - 70 = 730.
  std::vector<DockedWindow> all{{kSubApplicationDockBottom, true, {9, 9, 10, 40}},
                                {kSubApplicationDockTop, true, {0, 0, 10, 30}},
                                {0, true, {3, 3, 100, 10}},
                                {kSubApplicationDockRight, true, {0, 0, 70, 10}},
                                {kSubApplicationDockTop, false, {0, 0, 10, 300}}};
  const DockLayout layout = LayoutDockedWindows(client, all);
  EXPECT_EQ(layout.mdiClient, (WindowBox{100, 30, 630, 530}));
  EXPECT_EQ(all[0].box, (WindowBox{9, 560, 800, 40}));
  EXPECT_EQ(all[2].box, (WindowBox{3, 30, 100, 530})) << "a left window keeps its x";
  EXPECT_EQ(all[3].box, (WindowBox{730, 30, 70, 530}));
  EXPECT_EQ(all[4].box.width, 800) << "a hidden window is sized but takes no margin";

  // Top and bottom together want 1000 of the 600 pixels, so the height left for the side window
  // would be -400.
  std::vector<DockedWindow> crowded{{kSubApplicationDockTop, true, {0, 0, 0, 500}},
                                    {kSubApplicationDockBottom, true, {0, 0, 0, 500}},
                                    {0, true, {0, 0, 10, 0}}};
  LayoutDockedWindows(client, crowded);
  EXPECT_EQ(crowded[2].box.height, 0) << "never a negative height";
}

TEST(FrameLayout, TheMainWindowStyleFollowsTheHeader) {
  constexpr DWORD kAll = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
  // Without a border an overlapped window keeps only its minimise box and visibility, while a
  // popup stays as it is. A popup whose header allows a border gains the whole overlapped set and
  // keeps its popup bit.
  struct Case {
    DWORD style;
    std::uint16_t flags1;
    std::uint16_t flags2;
    DWORD expected;
  } cases[] = {
      {kAll, kHeaderNoBorder, 0, WS_OVERLAPPED | WS_MINIMIZEBOX | WS_VISIBLE},
      {WS_POPUP, kHeaderNoBorder, 0, WS_POPUP},
      {WS_POPUP, 0, 0, WS_POPUP | WS_OVERLAPPEDWINDOW},
      {kAll, 0, kHeaderNoMinimiseBox | kHeaderNoMaximiseBox | kHeaderNoSizingBorder,
       WS_CAPTION | WS_SYSMENU | WS_VISIBLE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MainWindowStyle(c.style, c.flags1, c.flags2), c.expected) << std::hex << c.style << " " << c.flags1;
  }
}

TEST(FrameLayout, AWindowLargerThanTheScreenStartsAtItsEdge) {
  // Half the spare room on each axis: (1024 - 400) / 2 = 312 and (768 - 300) / 2 = 234. A width of
  // 2000 would give -488, which is raised to 0 so that the left edge stays on the screen; each
  // axis is limited by itself.
  EXPECT_EQ(CentredPosition(SIZE{400, 300}, SIZE{1024, 768}).x, 312);
  EXPECT_EQ(CentredPosition(SIZE{400, 300}, SIZE{1024, 768}).y, 234);
  EXPECT_EQ(CentredPosition(SIZE{2000, 300}, SIZE{1024, 768}).x, 0);
  EXPECT_EQ(CentredPosition(SIZE{400, 1000}, SIZE{1024, 768}).y, 0);
}

}  // namespace
}  // namespace qvx::player
