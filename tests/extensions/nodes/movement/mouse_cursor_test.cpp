// The cursor as the movement object reads and moves it, through a cursor of
// the test's own: the clip rectangle widened for the call and always put
// back, and the last position that the per-frame step and the mouse
// actions keep.
#include <vector>

#include "extensions/nodes/movement/movement_fixture.h"
#include "nodes/movement/mouse_cursor.h"

// Found by argument-dependent lookup, beside the system's records.
static bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
static bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

namespace qvx::test {
namespace {

using nodes::movement::CursorCalls;
using nodes::movement::ScopedCursorCalls;

constexpr int kSetMouseX = 9;
constexpr int kSetMouseY = 10;
constexpr int kMouseX = 9;
constexpr int kMouseY = 10;
constexpr int kLastMouseXMovement = 11;
constexpr int kLastMouseYMovement = 12;

// One cursor for the test program; a test sets what fails.
struct FakeCursor {
  RECT clip{10, 20, 300, 200};
  POINT position{50, 60};
  bool failGetClip = false;
  bool failClip = false;
  bool failPosition = false;
  std::vector<RECT> clipsSet;
  std::vector<POINT> moves;
  std::vector<int> metrics;
};
FakeCursor cursor;

BOOL WINAPI FakeGetClipCursor(RECT* clip) {
  if (cursor.failGetClip) return FALSE;
  *clip = cursor.clip;
  return TRUE;
}
BOOL WINAPI FakeClipCursor(const RECT* clip) {
  cursor.clipsSet.push_back(*clip);
  if (cursor.failClip && cursor.clipsSet.size() % 2 == 1) return FALSE;
  cursor.clip = *clip;
  return TRUE;
}
BOOL WINAPI FakeGetCursorPos(POINT* position) {
  if (cursor.failPosition) return FALSE;
  *position = cursor.position;
  return TRUE;
}
BOOL WINAPI FakeSetCursorPos(int x, int y) {
  cursor.moves.push_back({x, y});
  cursor.position = {x, y};
  return TRUE;
}
int WINAPI FakeGetSystemMetrics(int index) {
  cursor.metrics.push_back(index);
  switch (index) {
    case SM_CXMAXTRACK: return 2000;
    case SM_CYMAXTRACK: return 1500;
    case SM_CXFULLSCREEN: return 1024;
    case SM_CYFULLSCREEN: return 700;
    default: return 0;
  }
}
constexpr CursorCalls kFakeCursorCalls = {&FakeGetClipCursor, &FakeClipCursor, &FakeGetCursorPos, &FakeSetCursorPos,
                                          &FakeGetSystemMetrics};

class MouseCursorTest : public MovementTest {
 protected:
  MouseCursorTest() { cursor = FakeCursor{}; }

  std::int32_t Integer(int expression) { return harness_.Evaluate(expression, mover_).AsInteger(); }
  const nodes::movement::MovementRunData& Mover() const { return nodes::movement::MovementOf(mover_); }

  ScopedCursorCalls calls_{kFakeCursorCalls};
  ObjectHeader* mover_ = NewMover();
};

TEST_F(MouseCursorTest, ReadingWidensTheClipAndPutsItBack) {
  EXPECT_EQ(Mover().lastCursorX, -1);
  EXPECT_EQ(Mover().lastCursorY, -1);
  EXPECT_EQ(Integer(kMouseX), 50);
  EXPECT_EQ(Integer(kMouseY), 60);
  EXPECT_EQ(cursor.clipsSet, (std::vector<RECT>{{0, 0, 2000, 1500}, {10, 20, 300, 200},
                                                {0, 0, 2000, 1500}, {10, 20, 300, 200}}));
  EXPECT_EQ(cursor.clip, (RECT{10, 20, 300, 200}));
}

TEST_F(MouseCursorTest, FailedCallsGiveZeroAndKeepTheClip) {
  cursor.failGetClip = true;
  EXPECT_EQ(Integer(kMouseX), 0);
  EXPECT_TRUE(cursor.clipsSet.empty());
  cursor.failGetClip = false;

  cursor.failClip = true;  // the widening fails, the restoring does not
  EXPECT_EQ(Integer(kMouseY), 0);
  EXPECT_EQ(Integer(kLastMouseXMovement), 0);
  EXPECT_EQ(cursor.clip, (RECT{10, 20, 300, 200}));
  EXPECT_EQ(cursor.clipsSet.size(), 4u);
  harness_.Handle(mover_);
  EXPECT_EQ(Mover().lastCursorX, -1);
  cursor.failClip = false;

  cursor.failPosition = true;
  EXPECT_EQ(Integer(kMouseX), 0);
  harness_.Handle(mover_);
  EXPECT_EQ(Mover().lastCursorX, -1);
  EXPECT_EQ(cursor.clip, (RECT{10, 20, 300, 200}));
}

// The per-frame step keeps the position read; movements are measured from it.
TEST_F(MouseCursorTest, MovementIsMeasuredFromTheLastFrame) {
  harness_.Handle(mover_);
  EXPECT_EQ(Mover().lastCursorX, 50);
  EXPECT_EQ(Mover().lastCursorY, 60);
  cursor.position = {45, 100};
  EXPECT_EQ(Integer(kLastMouseXMovement), -5);
  EXPECT_EQ(Integer(kLastMouseYMovement), 40);
}

// Each action moves the cursor on its axis inside the full-screen client
// area and makes the new position the last one.
TEST_F(MouseCursorTest, SettingAnAxisMovesTheCursorAndTheLastPosition) {
  harness_.Act(kSetMouseX, mover_, {300});
  EXPECT_EQ(cursor.moves, (std::vector<POINT>{{300, 60}}));
  EXPECT_EQ(cursor.clipsSet, (std::vector<RECT>{{0, 0, 1024, 700}, {10, 20, 300, 200}}));
  EXPECT_EQ(Integer(kLastMouseXMovement), 0);
  harness_.Act(kSetMouseY, mover_, {400});
  EXPECT_EQ(cursor.position, (POINT{300, 400}));
  EXPECT_EQ(Mover().lastCursorX, 300);
  EXPECT_EQ(Mover().lastCursorY, 400);

  cursor.failClip = true;
  cursor.clipsSet.clear();
  harness_.Act(kSetMouseX, mover_, {5});
  EXPECT_EQ(cursor.moves.size(), 2u);
  EXPECT_EQ(Mover().lastCursorX, 300);
  EXPECT_EQ(cursor.clip, (RECT{10, 20, 300, 200}));
}

}  // namespace
}  // namespace qvx::test
