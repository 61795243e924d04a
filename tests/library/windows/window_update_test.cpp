// The update list, the copy of window surface 0 to the window, and its
// pacing to the vertical blank.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "app/media_app.h"
#include "library/windows/window_fixture.h"
#include "qvx/surface_handle.h"
#include "support/fake_clock.h"
#include "support/fake_direct_draw.h"
#include "support/recording_surface.h"

namespace qvx::test {
namespace {

// A 200 x 120 play area whose drawing surface records what it is asked.
class WindowUpdateTest : public PlayWindowTest {
 protected:
  void SetUp() override {
    pw = Create(ClientDescriptor(kPlayWindowPlayArea, 200, 120));
    ASSERT_TRUE(Made(pw));
    surface = new RecordingSurface(log, 200, 120);
    drawing.SetSurfaceImplementation(surface);
    ASSERT_EQ(AttachWindowSurface(pw, &drawing), 1);
    // Attaching makes calls on the surface too; the log is emptied so that tests count only what
    // they cause themselves.
    log.clear();
  }
  void TearDown() override {
    // TearDown runs even when SetUp stopped at a failed assertion, when there may be no real
    // window to destroy. The window goes here, while the drawing handle it refers to still exists.
    if (Made(pw)) DestroyPlayWindow(pw);
  }

  void Add(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    AddUpdateRectXY(pw, left, top, right, bottom);
  }
  // The calls surface 0 received of one operation, their arguments.
  std::vector<std::vector<double>> Calls(const std::string& operation) const {
    std::vector<std::vector<double>> calls;
    for (const RecordedCall& call : log) {
      // The log is shared by the surfaces built on it, so calls are filtered by receiver as well
      // as by name.
      if (call.receiver == surface && call.operation == operation) calls.push_back(call.arguments);
    }
    return calls;
  }
  // Areas blitted to the window: x, y, width, height.
  std::vector<std::vector<double>> Copies() const {
    std::vector<std::vector<double>> copies;
    // In a recorded Blit, argument 0 is the destination, 1 and 2 the place there, 3 and 4 the
    // place in the source, and 5 and 6 the size. Checking that the places agree lets the result
    // keep only one of them.
    for (const auto& blit : Calls("Blit")) {
      EXPECT_NE(blit[0], AsNumber(surface)) << "copied to the window, not onto itself";
      EXPECT_EQ(blit[1], blit[3]) << "to the same place";
      EXPECT_EQ(blit[2], blit[4]);
      copies.push_back({blit[1], blit[2], blit[5], blit[6]});
    }
    return copies;
  }

  PlayWindow* pw = nullptr;
  // The log is declared before the drawing handle, so it is destroyed after it.
  CallLog log;
  cSurfaceHandle drawing;
  RecordingSurface* surface = nullptr;
};

using ::testing::ElementsAre;

// Overlap means a shared area, so rectangles that only share an edge stay separate. In the restart
// case, {12,5,20,25} misses the first entry and joins the second as {5,0,30,25}. That now overlaps
// the first, giving {0,0,30,30}, which is appended after {40,40,50,50}. With
// kWindowContainedUpdates, only containment removes a rectangle, and the walk ends at the first
// one replaced, so {10,10,15,15} survives although it is covered.
TEST_F(WindowUpdateTest, OverlappingRectanglesMergeTouchingOnesDoNot) {
  const struct {
    const char* what;
    std::uint16_t flags;
    std::vector<RECT> added;
    std::vector<RECT> expected;
  } cases[] = {
      {"overlap merges", 0, {{10, 10, 20, 20}, {15, 15, 30, 30}}, {{10, 10, 30, 30}}},
      {"overlap kept with 0x10", kWindowContainedUpdates, {{10, 10, 20, 20}, {15, 15, 30, 30}},
       {{10, 10, 20, 20}, {15, 15, 30, 30}}},
      {"touching edges stay apart", 0, {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 10, 10}, {10, 0, 20, 10}}},
      {"normalised", 0, {{20, 30, 10, 5}}, {{10, 5, 20, 30}}},
      // The union with the second meets the first, passed already: the
      // walk starts again. The last rectangle fills the freed slot.
      {"the walk restarts after a union", 0, {{0, 20, 10, 30}, {5, 0, 30, 10}, {40, 40, 50, 50}, {12, 5, 20, 25}},
       {{40, 40, 50, 50}, {0, 0, 30, 30}}},
      {"inside one with 0x10: dropped", kWindowContainedUpdates, {{0, 0, 20, 20}, {5, 5, 10, 10}}, {{0, 0, 20, 20}}},
      {"around one with 0x10: takes its slot, the walk stops", kWindowContainedUpdates,
       {{0, 0, 5, 5}, {10, 10, 15, 15}, {0, 0, 20, 20}},
       {{0, 0, 20, 20}, {10, 10, 15, 15}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the one flag changes between cases; the others, such as the one marking a caller's
    // surface, have to stay as SetUp left them.
    SetPlayWindowFlags(pw, (pw->flags & ~kWindowContainedUpdates) | c.flags);
    ClearUpdateRects(pw);
    for (const RECT& r : c.added) AddUpdateRect(pw, &r);
    const std::vector<RECT> rects = Rects(pw);
    ASSERT_EQ(rects.size(), c.expected.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
      const RECT& e = c.expected[i];
      EXPECT_THAT(rects[i], IsRect(e.left, e.top, e.right, e.bottom)) << i;
    }
  }
}

TEST_F(WindowUpdateTest, AFullListEnlargesItsFirstRectangle) {
  for (const std::uint16_t flags : {std::uint16_t{0}, kWindowContainedUpdates}) {
    SetPlayWindowFlags(pw, (pw->flags & ~kWindowContainedUpdates) | flags);
    ClearUpdateRects(pw);
    // Rectangles one pixel wide at every second pixel never touch, so none merge in either mode
    // and each takes a slot. The last, at index 512, is {1024,0,1025,1}.
    for (std::int32_t i = 0; i < kMaxUpdateRects; ++i) Add(i * 2, 0, i * 2 + 1, 1);
    ASSERT_EQ(GetUpdateRects(pw)->count, 513u);
    // With no slot left, the new rectangle is joined to entry 0: {0,0,1,1} and {2000,5,2001,6}
    // give {0,0,2001,6}. The other entries stay as they are, even those the larger rectangle now
    // covers.
    Add(2000, 5, 2001, 6);
    EXPECT_EQ(GetUpdateRects(pw)->count, 513u);
    EXPECT_THAT(GetUpdateRects(pw)->rects[0], IsRect(0, 0, 2001, 6));
    EXPECT_THAT(GetUpdateRects(pw)->rects[512], IsRect(1024, 0, 1025, 1));
  }
  // A count the caller left past the end is not followed past it.
  GetUpdateRects(pw)->count = 100000;
  Add(3000, 0, 3001, 1);
  EXPECT_EQ(GetUpdateRects(pw)->count, 513u);
}

TEST_F(WindowUpdateTest, NullIsTheWholeWindowAndDriversKeepNoList) {
  Add(1, 1, 2, 2);
  Add(5, 5, 6, 6);
  // A null rectangle stands for the whole client area, so it absorbs both earlier entries and one
  // rectangle of 200 x 120 remains.
  AddUpdateRect(pw, nullptr);
  EXPECT_THAT(Rects(pw), ElementsAre(IsRect(0, 0, 200, 120)));
  ClearUpdateRects(pw);
  // With the display-driver bit in the mode, neither form of the add records anything.
  pw->mode = static_cast<std::uint16_t>(pw->mode | kModeDisplayDriver);
  Add(1, 1, 2, 2);
  AddUpdateRect(pw, nullptr);
  EXPECT_EQ(GetUpdateRects(pw)->count, 0u);
  // Null windows and windows without a list do nothing.
  AddUpdateRect(nullptr, nullptr);
  ClearUpdateRects(nullptr);
  EXPECT_EQ(GetUpdateRects(nullptr), nullptr);
}

TEST_F(WindowUpdateTest, OnlyTheDirtyRectanglesReachTheWindowCutToItsClientArea) {
  Add(0, 0, 10, 10);
  // Cutting to 200 x 120 leaves 10 x 10 of this rectangle. The one at negative coordinates has
  // nothing left and causes no copy, yet it is removed from the list with the others.
  Add(190, 110, 250, 250);
  Add(-20, 5, -1, 9);  // wholly outside
  UpdatePlayWindow(pw);
  EXPECT_THAT(Copies(), ElementsAre(ElementsAre(0, 0, 10, 10), ElementsAre(190, 110, 10, 10)));
  EXPECT_EQ(GetUpdateRects(pw)->count, 0u);
  EXPECT_TRUE(Calls("Stretch").empty());
}

TEST_F(WindowUpdateTest, SuspendedWindowsCopyNothingButKeepTheirRectangles) {
  // An argument of 0 suspends updates by setting an option bit. The rectangle added meanwhile
  // stays listed, and the first update after resuming copies it.
  EnablePlayWindowUpdate(pw, 0);
  EXPECT_EQ(pw->options, kOptionUpdatesSuspended);
  Add(0, 0, 10, 10);
  UpdatePlayWindow(pw);
  EXPECT_TRUE(Copies().empty());
  EXPECT_EQ(GetUpdateRects(pw)->count, 1u);
  EnablePlayWindowUpdate(pw, 1);
  UpdatePlayWindow(pw);
  EXPECT_EQ(Copies().size(), 1u);
  EnablePlayWindowUpdate(nullptr, 0);
  UpdatePlayWindow(nullptr);
}

TEST_F(WindowUpdateTest, StretchedWindowsScaleTheWholeSurfaceUnlessTheScaleIsOne) {
  // The stretch flag alone does not cause scaling; the surface and the client area must also
  // differ in size.
  SetPlayWindowFlags(pw, pw->flags | kWindowStretch);
  Add(0, 0, 10, 10);
  UpdatePlayWindow(pw);
  EXPECT_THAT(Copies(), ElementsAre(ElementsAre(0, 0, 10, 10))) << "same size: only the dirty rectangle";
  EXPECT_TRUE(Calls("Stretch").empty());

  // The recorded size is changed directly, without attaching again, so the window keeps its 200 x
  // 120 client area while the surface reports 100 x 40.
  surface->width = 100;
  surface->height = 40;
  log.clear();
  Add(0, 0, 10, 10);
  UpdatePlayWindow(pw);
  EXPECT_TRUE(Copies().empty());
  const auto stretches = Calls("Stretch");
  ASSERT_EQ(stretches.size(), 1u);
  // Arguments 1 to 8 are the target and source rectangles: the whole client area is filled from
  // the whole surface, although only 10 x 10 was dirty.
  EXPECT_EQ(std::vector<double>(stretches[0].begin() + 1, stretches[0].begin() + 9),
            (std::vector<double>{0, 0, 200, 120, 0, 0, 100, 40}));
  EXPECT_THAT(Rects(pw), ElementsAre(IsRect(0, 0, 200, 120))) << "the next copy scales all again";

  // A surface too large for a 16.16 scale copies nothing and keeps the list.
  surface->width = 200 << 16 | 1;
  log.clear();
  ClearUpdateRects(pw);
  Add(0, 0, 10, 10);
  UpdatePlayWindow(pw);
  EXPECT_TRUE(Copies().empty());
  EXPECT_TRUE(Calls("Stretch").empty());
  EXPECT_THAT(Rects(pw), ElementsAre(IsRect(0, 0, 10, 10)));
  surface->width = 200;
  surface->height = 120;
}

TEST_F(WindowUpdateTest, DriverSurfacesPresentThemselves) {
  // The last kind lies just past the Direct3D 9 screen: it is neither presented nor waited for,
  // but its list is still emptied. Waiting happens only together with a present.
  const struct {
    std::int32_t kind;
    std::uint16_t options;
    std::size_t presents, waits;
  } cases[] = {
      {kKindDirect3D9Screen, 0, 1, 0},
      {kKindDirect3D8Screen, kOptionWaitVerticalBlank, 1, 1},
      {kKindDirect3D9Screen + 1, kOptionWaitVerticalBlank, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    surface->kind = c.kind;
    // Written directly and not through ControlPlayWindow, so no pacing device is made and the wait
    // has to be asked of the surface itself.
    pw->options = c.options;
    log.clear();
    // The count is enough to make the list look dirty; these surfaces present as a whole, so the
    // rectangle's contents do not matter.
    pw->updateList->count = 1;
    UpdatePlayWindow(pw);
    EXPECT_EQ(GetUpdateRects(pw)->count, 0u);
    EXPECT_EQ(Calls("Present").size(), c.presents);
    EXPECT_EQ(Calls("WaitForVerticalBlank").size(), c.waits);
    EXPECT_TRUE(Copies().empty());
  }
  surface->kind = RecordingSurface::kKindMemory;
}

TEST_F(WindowUpdateTest, PaintMessagesCopyTheSurfaceWithoutTouchingTheList) {
  // A hidden window gets no paint messages, so it is shown, without being activated.
  ShowWindow(pw->window, SW_SHOWNA);
  Add(0, 0, 5, 5);
  RECT area{0, 0, 200, 120};
  // TRUE asks for the background to be erased, and UpdateWindow sends the paint message at once,
  // so the copies are in the log when it returns.
  InvalidateRect(pw->window, &area, TRUE);
  UpdateWindow(pw->window);
  EXPECT_FALSE(Copies().empty()) << "WM_ERASEBKGND presents the surface";
  EXPECT_EQ(GetUpdateRects(pw)->count, 1u);
  log.clear();
  // Suspending updates also stops the copies made for paint messages, not just those of
  // UpdatePlayWindow.
  EnablePlayWindowUpdate(pw, 0);
  InvalidateRect(pw->window, &area, TRUE);
  UpdateWindow(pw->window);
  EXPECT_TRUE(Copies().empty());
}

TEST_F(WindowUpdateTest, AttachingTellsTheSurfaceAndHandsOverThePreviousOne) {
  EXPECT_EQ(pw->flags & kWindowCallerSurface, kWindowCallerSurface);
  EXPECT_EQ(pw->surfaceIndicator, -1);
  EXPECT_EQ(GetWindowSurface(pw, 0), &drawing);
  EXPECT_EQ(GetWindowSurface(pw, 1), nullptr);
  EXPECT_EQ(GetWindowSurface(pw, 2), nullptr);

  // This handle is local to the test and dies before TearDown, so the window must be detached from
  // it before the test ends.
  cSurfaceHandle other;
  auto* second = new RecordingSurface(log, 80, 60);
  other.SetSurfaceImplementation(second);
  ASSERT_EQ(AttachWindowSurface(pw, &other), 1);
  EXPECT_EQ(pw->clientWidth, 80) << "the window takes the surface's size";
  EXPECT_EQ(pw->clientHeight, 60);
  // The first three calls are checked by position: the new surface learns its window, is told of
  // the activation, and then receives a release callback that carries the previous surface.
  const RecordedCall attach = log.at(0), activated = log.at(1), handOver = log.at(2);
  EXPECT_EQ(attach.operation, "AttachWindow");
  EXPECT_EQ(attach.arguments.at(0), AsNumber(pw->window));
  EXPECT_EQ(activated.operation, "OnWindowActivated");
  EXPECT_EQ(handOver.operation, "AddReleaseCallback");
  EXPECT_EQ(handOver.receiver, second);
  EXPECT_EQ(handOver.arguments, (std::vector<double>{0, AsNumber(&other), AsNumber(surface)}));

  cSurfaceHandle empty;
  // A handle without a surface and a null handle are both refused, and the surface attached before
  // stays in place.
  EXPECT_EQ(AttachWindowSurface(pw, &empty), 0);
  EXPECT_EQ(AttachWindowSurface(pw, nullptr), 0);
  EXPECT_EQ(GetWindowSurface(pw, 0), &other);

  DetachWindowSurface(pw);
  EXPECT_EQ(GetWindowSurface(pw, 0), nullptr);
  EXPECT_EQ(pw->flags & kWindowCallerSurface, 0);
  EXPECT_EQ(pw->surfaceIndicator, 0);
  EXPECT_EQ(pw->spritePool, nullptr) << "made again with ControlPlayWindow before sprites are added";
  UpdatePlayWindow(pw);  // no surface: nothing
  // A new pool can be made even while no surface is attached.
  EXPECT_EQ(ControlPlayWindow(pw, kControlNewSpritePool, 0, 10), 1);
}

// Pacing: the clock and the DirectDraw device are the tests' own. The
// window's bottom is far above the scan lines that count as reached.
class PacingTest : public WindowUpdateTest {
 protected:
  void SetUp() override {
    WindowUpdateTest::SetUp();
    ASSERT_EQ(ControlPlayWindow(pw, kControlSetOptions, kOptionWaitVerticalBlank, 0), 1);
    // The option would have been dropped if no device could be made, so its presence shows that
    // pacing is active.
    ASSERT_EQ(pw->options, kOptionWaitVerticalBlank);
  }
  void TearDown() override {
    // The device must be released while the fake DirectDraw still exists: that is a member here
    // and is destroyed before the application object in the base class.
    lib::ReleaseVBlankDevice(app);
    WindowUpdateTest::TearDown();
  }
  // Updates `elapsed` ms after the last one with these scan-line answers.
  void UpdateAfter(DWORD elapsed, std::deque<ScanLineAnswer> lines) {
    // The scripted answers and the counters start afresh on each call, so one test can run many
    // cases on the same window. Setting lastUpdateTime back from the fake clock sets the spacing
    // without real waiting.
    directDraw.scanLines = std::move(lines);
    directDraw.scanLineReads = 0;
    directDraw.waits = 0;
    clock.sleeps.clear();
    pw->lastUpdateTime = clock.now - elapsed;
    UpdatePlayWindow(pw);
    EXPECT_EQ(pw->lastUpdateTime, clock.now);
  }

  FakeDirectDraw directDraw;
  FakeClock clock;
  static constexpr DWORD kReached = 30000;
};

TEST_F(PacingTest, PollsTheBeamAfterSpacingUpdatesOut) {
  // Forty sleeps of 1 ms, the expected result of the capped run at the end.
  const std::vector<DWORD> ones(40, 1);
  // Updates closer than 5 ms are first spaced out: after 2 ms, the sleep is 3. Polling then sleeps
  // 1 ms between reads until the line is reached or falls back, as from 3 to 1. A line that
  // repeats, a failed read or -1 gives no usable position, so the blocking wait takes over. After
  // 20 ms the beam is not read at all.
  const struct {
    const char* what;
    DWORD elapsed;
    std::deque<ScanLineAnswer> lines;
    std::vector<DWORD> sleeps;
    std::int32_t reads, waits;
  } cases[] = {
      {"2 ms after: 3 ms first", 2, {{DD_OK, 1}, {DD_OK, 2}, {DD_OK, kReached}}, {3, 1, 1}, 3, 0},
      {"5 ms after: no spacing", 5, {{DD_OK, kReached}}, {}, 1, 0},
      {"20 ms after: no wait at all", 20, {{DD_OK, 1}}, {}, 0, 0},
      {"the blank in progress counts as reached", 10, {{DDERR_VERTICALBLANKINPROGRESS, 0}}, {}, 1, 0},
      {"the beam wrapped", 10, {{DD_OK, 3}, {DD_OK, 1}}, {1}, 2, 0},
      {"a beam that does not move: blocking wait", 10, {{DD_OK, 7}, {DD_OK, 7}}, {1}, 2, 1},
      {"a failed read: blocking wait", 10, {{DDERR_GENERIC, 0}}, {}, 1, 1},
      {"line -1: blocking wait", 10, {{DD_OK, DWORD(-1)}}, {}, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UpdateAfter(c.elapsed, c.lines);
    EXPECT_EQ(clock.sleeps, c.sleeps);
    EXPECT_EQ(directDraw.scanLineReads, c.reads);
    EXPECT_EQ(directDraw.waits, c.waits);
    if (c.waits) {
      EXPECT_EQ(directDraw.lastWaitFlags, static_cast<DWORD>(DDWAITVB_BLOCKBEGIN));
    }
  }
  // At most 40 polls of 1 ms.
  std::deque<ScanLineAnswer> climbing;
  // The window starts at row 10 with 120 client rows, so lines up to 40 are still above its
  // bottom. The line rises on each read, so only the limit on polls can end the loop.
  for (DWORD line = 1; line < 100; ++line) climbing.push_back({DD_OK, line});
  UpdateAfter(10, climbing);
  EXPECT_EQ(clock.sleeps, ones);
  EXPECT_EQ(directDraw.scanLineReads, 40);
}

TEST_F(PacingTest, TheBeamIsFollowedToTheWindowsBottom) {
  RECT outer{};
  GetWindowRect(pw->window, &outer);
  // A window that reaches below the screen is followed only to the last screen line, as the beam
  // goes no further.
  const DWORD bottom = static_cast<DWORD>(std::min<LONG>(outer.bottom, GetSystemMetrics(SM_CYSCREEN)));
  // Keeps bottom - 2 above zero; the value is unsigned and would otherwise wrap to a huge line.
  ASSERT_GT(bottom, 2u);
  // Two lines short and one line short each cost a sleep of 1 ms; the bottom line itself ends the
  // polling.
  UpdateAfter(10, {{DD_OK, bottom - 2}, {DD_OK, bottom - 1}, {DD_OK, bottom}});
  EXPECT_EQ(clock.sleeps, (std::vector<DWORD>{1, 1}));
}

TEST_F(PacingTest, NoDeviceNoPacing) {
  // The window's option stays set and only the device is gone. With a device, 2 ms would have
  // brought a 3 ms sleep; without one, even that spacing is skipped.
  lib::ReleaseVBlankDevice(app);
  UpdateAfter(2, {{DD_OK, 1}});
  EXPECT_TRUE(clock.sleeps.empty());
  EXPECT_EQ(directDraw.scanLineReads, 0);
}

}  // namespace
}  // namespace qvx::test
