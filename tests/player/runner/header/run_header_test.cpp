/*
 * Checks how a frame's run header is created, initialised, made current and freed. CreateRunHeader
 * reads the application, the frame and the program globals, and leaves the header both on the
 * frame and in Globals().runHeader. InitRunHeader then prepares that header for a run, so several
 * tests change fields between the two calls to see what it resets or derives. Tests that try
 * several frame settings free the header after each case, because the settings are taken over at
 * creation; the fixture's destructor frees whatever a test leaves.
 */
#include <gtest/gtest.h>

#include <vector>

#include "player/runner/header/run_header_fixture.h"
#include "player/shell/test_window.h"
#include "qvx/playfield_planes.h"
#include "events/expressions/temporary_strings.h"
#include "shell/frame_wait.h"
#include "support/heap_blocks.h"

namespace qvx::player {
namespace {

using RunHeaderTest = test::RunHeaderFixture;

TEST_F(RunHeaderTest, CreationTakesTheApplicationTheFrameAndTheDisplay) {
  test::TestWindow top(L"RunHeaderTop");
  // A child of the top window stands in as the main window, so the header's topWindow can only be
  // right if creation climbs to the ancestor instead of copying mainWindow.
  HWND main = CreateWindowW(L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, top.handle, nullptr, nullptr, nullptr);
  application.mainWindow = main;
  application.mediaApp = Globals().mediaApp;
  frame.scrollX = 30;
  frame.scrollY = 20;
  // The palette is a made-up handle value that is only compared, never drawn with. It goes back to
  // null at the end of the test because the globals outlive it.
  Globals().palette = reinterpret_cast<HPALETTE>(0x1234);
  Globals().displayModePrivate = 4;

  RunHeader& header = MakeRunHeader();
  RunHeaderState& state = State(header);
  EXPECT_EQ(header.application, &application);
  EXPECT_EQ(header.frame, &frame);
  EXPECT_EQ(header.mediaApp, Globals().mediaApp);
  EXPECT_EQ(header.mainWindow, main);
  EXPECT_EQ(header.topWindow, top.handle) << "the main window's topmost ancestor";
  EXPECT_EQ(header.globals, &Globals());
  EXPECT_EQ(Globals().runHeader, &header);
  EXPECT_EQ(frame.runHeaderExists, 1);
  EXPECT_EQ(header.objectCapacity, 100);
  EXPECT_EQ(header.liveObjects, 0);
  EXPECT_EQ(header.displayOriginX, 30);
  EXPECT_EQ(header.displayOriginY, 20);
  EXPECT_EQ(header.randomSeed, 1234);
  EXPECT_EQ(state.players, 2);
  EXPECT_EQ(state.flags, kRunCreated | kRunScaleMouse);
  EXPECT_EQ(state.redrawLists[0], kEmptyRedrawList);
  EXPECT_EQ(state.redrawLists[1], kEmptyRedrawList);
  EXPECT_EQ(state.mouseCentre.x, 100);
  EXPECT_EQ(state.mouseCentre.y, 100);
  EXPECT_EQ(state.positionSavedCycle, kNoPositionSaved);
  EXPECT_EQ(state.palette, Globals().palette);
  EXPECT_EQ(state.depthMode, 4);
  EXPECT_EQ(state.knum, Atoms().knum);
  Globals().palette = nullptr;
  Globals().displayModePrivate = 0;
  DestroyWindow(main);
}

TEST_F(RunHeaderTest, AFrameWithoutSeedTakesTheClocksLowWord) {
  frame.randomSeed = kFrameSeedFromClock;
  // The seed is 16 bits wide, so of 0x12345678 only 0x5678 remains.
  platform.now = 0x12345678;
  EXPECT_EQ(MakeRunHeader().randomSeed, 0x5678);
}

TEST_F(RunHeaderTest, TheScratchPoolHalvesGrowWithTheObjectTable) {
  const struct {
    std::int16_t objects;
    std::uint32_t half;
  } cases[] = {{100, 12288}, {300, 15360}, {1000, 50176}, {-5, 12288}};
  // The halves are whole kilobytes: 12 for 100 objects, 15 for 300 and 49 for 1000. A negative
  // count gets the same 12 as a small table, so a damaged frame still has a usable pool. Both
  // halves are adjoining parts of one pool, and filling starts in the first.
  for (const auto& c : cases) {
    frame.maximumObjects = c.objects;
    RunHeaderState& state = State(MakeRunHeader());
    EXPECT_EQ(state.scratchHalves[1] - state.scratchHalves[0], static_cast<std::ptrdiff_t>(c.half)) << c.objects;
    EXPECT_EQ(state.scratchPosition, state.scratchHalves[0]);
    EXPECT_EQ(state.scratchEnd, state.scratchHalves[1]);
    EXPECT_EQ(state.scratchKilobytes, c.half / 1024);
    FreeRunHeader(frame);
  }
}

TEST_F(RunHeaderTest, AnOpenOrOversizedSideOfTheVirtualRectangleIsUnlimited) {
  const struct {
    std::int32_t side;
    std::int32_t kept;
  } cases[] = {{640, 640}, {0, 0}, {-1, kUnlimitedVirtualSize}, {-300, kUnlimitedVirtualSize},
               {0x7FFFF000, kUnlimitedVirtualSize}, {0x7FFFFFFF, kUnlimitedVirtualSize}};
  // Zero is a size and is kept; a negative side means no limit. Values from 0x7FFFF000 up are also
  // treated as unlimited, which leaves room to add a margin to the side without overflowing 32
  // bits.
  for (const auto& c : cases) EXPECT_EQ(VirtualSize(c.side), c.kept) << c.side;

  frame.virtualRect = {0, 0, -1, 480};
  RunHeaderState& state = State(MakeRunHeader());
  EXPECT_EQ(state.virtualWidth, kUnlimitedVirtualSize);
  EXPECT_EQ(state.virtualHeight, 480);
}

TEST_F(RunHeaderTest, FreeingGivesEverythingBackAndLeavesOtherRunHeadersCurrent) {
  const int before = test::BusyHeapBlocks();
  RunHeader& made = MakeRunHeader();
  NewTemporaryString(State(made).events, L"a string of the cycle");  // and the pool's array
  FreeRunHeader(frame);
  // The comparison is "at most" because the count may also drop through blocks released elsewhere
  // in the process.
  EXPECT_LE(test::BusyHeapBlocks(), before);
  EXPECT_EQ(frame.runHeader, nullptr);
  EXPECT_EQ(frame.runHeaderExists, 0);
  EXPECT_EQ(Globals().runHeader, nullptr);
  FreeRunHeader(frame);  // none left: nothing happens

  MakeRunHeader();
  // Freeing a frame's header may clear the global pointer only while it still points at that
  // header. With another header current, it has to stay. That other one is a local variable here,
  // so the pointer is reset by hand before the test returns.
  RunHeader other{};
  Globals().runHeader = &other;
  FreeRunHeader(frame);
  EXPECT_EQ(Globals().runHeader, &other);
  Globals().runHeader = nullptr;
}

TEST_F(RunHeaderTest, NoFrameNoRunHeader) {
  application.currentFrame = nullptr;
  // Without a current frame there is nowhere to hang the header, so creation answers -1 and
  // publishes nothing.
  EXPECT_EQ(CreateRunHeader(application), -1);
  EXPECT_EQ(Globals().runHeader, nullptr);
}

TEST_F(RunHeaderTest, MakingTheApplicationCurrentMakesItsFramesRunHeaderCurrent) {
  RunHeader& header = MakeRunHeader();
  // Taking the application away clears only the global pointer. The header stays alive on the
  // frame, which is why the reference is still valid for the comparison below.
  SetCurrentApplication(nullptr);
  EXPECT_EQ(Globals().runHeader, nullptr);
  SetCurrentApplication(&application);
  EXPECT_EQ(Globals().runHeader, &header);
}

TEST_F(RunHeaderTest, ResettingTheSlotsEmptiesTheTableAndTurnsFineCollisionsOn) {
  MakeFramePlayWindow(320, 240);
  RunHeader& header = MakeRunHeader();
  ObjectHeader object{};
  header.objects[0].object = &object;
  // Slots 0 and 99 are the first and last of the fixture's 100, so clearing must cover the whole
  // table.
  header.objects[99].object = &object;
  SetFineCollision(header.framePlayWindow, 0);
  EXPECT_EQ(ResetObjectSlots(header), 0);
  EXPECT_EQ(header.objects[0].object, nullptr);
  EXPECT_EQ(header.objects[99].object, nullptr);
  // SetFineCollision returns the previous setting, so the 1 shows that the reset had turned it on.
  // The same call turns it off again, which the second half needs: there a 0 proves that the reset
  // left it alone.
  EXPECT_EQ(SetFineCollision(header.framePlayWindow, 0), 1u);

  State(header).fineCollisionsOff = 1;
  header.objects[5].object = &object;
  EXPECT_EQ(ResetObjectSlots(header), 0);
  EXPECT_EQ(header.objects[5].object, &object) << "a frame that keeps fine collisions off keeps its slots";
  EXPECT_EQ(SetFineCollision(header.framePlayWindow, 0), 0u);
}

TEST_F(RunHeaderTest, TheFirstCycleAfterInitialisationFindsAFramePeriodDue) {
  application.frameStartTime = 1000;
  // 1000 ms have passed since the frame's start, and at 50 per second a period lasts 20 ms, so 50
  // periods have elapsed. Setting the frame number to 49 leaves one period due at once. The stored
  // cycle durations start at the same 20 ms.
  platform.now = 2000;  // 50 frame periods at 50 per second
  RunHeader& header = MakeRunHeader();
  header.endRequest = 3;
  InitRunHeader(header);
  RunHeaderState& state = State(header);
  EXPECT_EQ(state.frameNumber, FramesElapsed() - 1);
  EXPECT_EQ(state.frameNumber, 49u);
  EXPECT_EQ(state.runStartTime, 2000u);
  EXPECT_EQ(header.endRequest, 0);
  EXPECT_EQ(state.pauseEndedCycle, -1);
  EXPECT_EQ(state.cycleDurations[9], 20u);
  EXPECT_NE(header.services.randomService, nullptr);
}

TEST_F(RunHeaderTest, OnlyTheFramesPlayersHaveControlBits) {
  const struct {
    std::int16_t players;
    // Each player owns eight bits, the first player the lowest ones. Four players fill the 32-bit
    // mask, so a count of 9 must give the full mask and not shift past its end.
    std::uint32_t mask;
  } cases[] = {{0, 0}, {1, 0xFF}, {2, 0xFFFF}, {3, 0xFFFFFF}, {4, 0xFFFFFFFF}, {9, 0xFFFFFFFF}};
  for (const auto& c : cases) {
    frame.players = c.players;
    RunHeader& header = MakeRunHeader();
    InitRunHeader(header);
    EXPECT_EQ(State(header).validPlayersMask, c.mask) << c.players;
    EXPECT_EQ(State(header).controlMask, 0xFFFFFFFFu);
    FreeRunHeader(frame);
  }
}

TEST_F(RunHeaderTest, InitialisationClearsTheDestroyLaterSet) {
  RunHeader& header = MakeRunHeader();
  RunHeaderState& state = State(header);
  state.destroyLater[0] = 0x80000001;
  // The set holds 32 slots to a word, and word 3 is the last one a table of 100 slots needs.
  state.destroyLater[3] = 0x10;
  state.destroyLaterPending = 1;
  InitRunHeader(header);
  EXPECT_EQ(state.destroyLater[0], 0u);
  EXPECT_EQ(state.destroyLater[3], 0u);
  EXPECT_EQ(state.destroyLaterPending, 0);
}

TEST_F(RunHeaderTest, MouseControlledPlayersFindTheCursorAtTheFrameWindowsCentre) {
  test::TestWindow window(L"RunHeaderFrame");
  SetWindowPos(window.handle, nullptr, 100, 50, 200, 120, SWP_NOZORDER | SWP_NOACTIVATE);
  application.frameWindow = window.handle;
  RunHeader& header = MakeRunHeader();
  InitRunHeader(header);
  EXPECT_TRUE(platform.cursorMoves.empty()) << "no player uses the mouse";

  // Bit 1 alone is enough to have the cursor moved. The centre follows from the window placed
  // above: 100 + 200 / 2 = 200 and 50 + 120 / 2 = 110, which differs from the 100, 100 set at
  // creation.
  State(header).mouseControlledPlayers = 0x2;
  InitRunHeader(header);
  ASSERT_EQ(platform.cursorMoves.size(), 1u);
  EXPECT_EQ(platform.cursorMoves[0].x, 200);
  EXPECT_EQ(platform.cursorMoves[0].y, 110);
  EXPECT_EQ(State(header).mouseCentre.x, 200);
  EXPECT_EQ(State(header).mouseCentre.y, 110);
}

// The areas around the visible part of the frame: objects are deactivated
// outside the first and destroyed outside the second.
TEST_F(RunHeaderTest, TheActivityAreaSurroundsTheWindowWithinTheFrame) {
  MakeFramePlayWindow(320, 240);
  const struct {
    RECT virtualRect;
    POINT origin;
    RECT activity;
    RECT destruction;
  } cases[] = {
      {{0, 0, 640, 480}, {100, 50}, {36, 34, 484, 306}, {-480, -300, 1120, 780}},
      {{0, 0, 640, 480}, {0, 0}, {-480, -300, 384, 256}, {-480, -300, 1120, 780}},
      {{0, 0, 640, 480}, {400, 300}, {336, 284, 1120, 780}, {-480, -300, 1120, 780}},
      {{0, 0, -1, 480}, {5000, 0}, {4936, -300, 5384, 256}, {-480, -300, 0x7FFFF1E0, 780}},
  };
  // The activity area is the visible part widened by 64 across and 16 down: from origin 100, 50
  // the left is 100 - 64 = 36 and the right 100 + 320 + 64 = 484. A side that would pass the
  // frame's edge moves out to the destruction area's side, 480 across or 300 down beyond the
  // frame. In the third case the right would be 784, past 640, so it becomes 640 + 480 = 1120. The
  // unlimited width still takes the 480 without overflowing.
  for (const auto& c : cases) {
    frame.virtualRect = c.virtualRect;
    frame.scrollX = c.origin.x;
    frame.scrollY = c.origin.y;
    RunHeader& header = MakeRunHeader();
    InitRunHeader(header);
    const RunHeaderState& state = State(header);
    EXPECT_EQ(state.clientWidth, 320);
    EXPECT_EQ(state.clientHeight, 240);
    const RECT& a = state.activityRect;
    const RECT& d = state.destructionRect;
    EXPECT_EQ((std::vector<LONG>{a.left, a.top, a.right, a.bottom}),
              (std::vector<LONG>{c.activity.left, c.activity.top, c.activity.right, c.activity.bottom}))
        << c.origin.x << "," << c.origin.y;
    EXPECT_EQ((std::vector<LONG>{d.left, d.top, d.right, d.bottom}),
              (std::vector<LONG>{c.destruction.left, c.destruction.top, c.destruction.right, c.destruction.bottom}));
    FreeRunHeader(frame);
  }
}

}  // namespace
}  // namespace qvx::player
