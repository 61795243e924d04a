#include <gtest/gtest.h>

#include <random>

#include "objects/movements/play_area.h"
#include "objects/movements/position_tests.h"
#include "player/objects/movements/movement_fixture.h"

namespace qvx::player {
namespace {

// Event flags of the tests.
constexpr std::uint16_t kStopAtLeft = 0x1;
constexpr std::uint16_t kStopAtRight = 0x2;
constexpr std::uint16_t kStopAtTop = 0x4;
using test::kStopAtBackdrops;

class PositionTestsTest : public test::MovementFixture {
 protected:
  PositionTestsTest() {
    AddMover(1, kMover);
    AddMover(2, kMover);
    AddMover(3, kMover);
    StartRun();
    number = Create(1, -1, 100, 100);
    Object(number)->width = 20;
    Object(number)->height = 10;
    Object(number)->hotSpotX = 5;
    Object(number)->hotSpotY = 2;
    other = Create(2);
    same = Create(1);
  }
  ObjectHeader* Mover() { return Object(number); }
  ObjectInfo& MoverInfo() { return *Info(1); }
  void StopAndBounceAgainst(std::vector<std::uint16_t> partners) {
    partners_ = std::move(partners);
    State().partnerLists = partners_.data();
    MoverInfo().stopBouncePartners = 0;
  }

  std::int32_t number = -1;
  std::int32_t other = -1;
  std::int32_t same = -1;

 private:
  std::vector<std::uint16_t> partners_;
};

TEST_F(PositionTestsTest, SidesOfThePlayArea) {
  const RunHeader& header = *frame.runHeader;
  struct Case {
    std::int32_t left, top, right, bottom;
    std::uint32_t sides;
  } const cases[] = {
      {-30, 100, 10, 140, 1},    // left
      {620, 100, 650, 140, 2},   // right
      {0, 0, 640, 480, 0},       // touching every edge is inside
      {-10, -5, 20, 30, 5},      // left and top
      {-10, 100, 700, 140, 0},   // wider than the play area
      {10, 470, 40, 490, 8},     // bottom
      {100, -10, 140, 500, 0},   // taller than the play area
      {-10, -10, 20, 500, 0},    // taller, and out on the left too: still none
      {-10, -5, 700, 30, 0},     // wider, and out at the top too: still none
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetOutOfPlayAreaFlags(header, c.left, c.top, c.right, c.bottom), c.sides) << c.left << "," << c.top;
  }
}

// The play-area sides that the object's events stop it at block it there;
// other sides, and an object wider than the play area, do not.
TEST_F(PositionTestsTest, PlayAreaSidesBlockOnlyTheSidesAskedFor) {
  MoverInfo().eventFlags = kStopAtLeft;
  EXPECT_FALSE(TestPositionFree(Mover(), 4, 100, 0, 1, false)) << "left edge at -1";
  EXPECT_TRUE(TestPositionFree(Mover(), 5, 100, 0, 1, false));
  EXPECT_TRUE(TestPositionFree(Mover(), 100, 1, 0, 1, false)) << "the top is not asked for";
  MoverInfo().eventFlags = kStopAtTop;
  EXPECT_FALSE(TestPositionFree(Mover(), 100, 1, 0, 1, false));
  MoverInfo().eventFlags = kStopAtLeft | kStopAtRight;
  Mover()->width = 700;
  EXPECT_TRUE(TestPositionFree(Mover(), 0, 100, 0, 1, false)) << "wider than the play area";
  EXPECT_EQ(checks.obstacleTests, 0) << "no backdrop test asked for";
}

TEST_F(PositionTestsTest, BackdropObstaclesBlockWhenAskedFor) {
  checks.obstacle = [](std::int32_t x, std::int32_t) { return x >= 150; };
  EXPECT_TRUE(TestPositionFree(Mover(), 200, 100, 0, 1, false)) << "not asked for";
  MoverInfo().eventFlags = kStopAtBackdrops;
  EXPECT_FALSE(TestPositionFree(Mover(), 200, 100, 0, 1, false));
  EXPECT_TRUE(TestPositionFree(Mover(), 149, 100, 0, 1, false));
}

// Only the objects of the stop-and-bounce partner list block; with the
// ignore argument not those of the object's own definition.
TEST_F(PositionTestsTest, PartnersOfTheStopAndBounceListBlock) {
  std::vector<ObjectHeader*> touched;
  checks.touching = [&](std::int32_t, std::int32_t) { return touched; };
  touched = {Object(other)};
  EXPECT_TRUE(TestPositionFree(Mover(), 100, 100, 0, 1, false)) << "no partner list";
  StopAndBounceAgainst({3, 0xFFFF});
  EXPECT_TRUE(TestPositionFree(Mover(), 100, 100, 0, 1, false)) << "definition 2 is no partner";
  StopAndBounceAgainst({3, 2, 0xFFFF});
  EXPECT_FALSE(TestPositionFree(Mover(), 100, 100, 0, 1, false));
  StopAndBounceAgainst({1, 0xFFFF});
  touched = {Object(same)};
  EXPECT_FALSE(TestPositionFree(Mover(), 100, 100, 0, 1, false));
  EXPECT_TRUE(TestPositionFree(Mover(), 100, 100, 0, 1, true)) << "its own definition ignored";
  touched = {};
  EXPECT_TRUE(TestPositionFree(Mover(), 100, 100, 0, 1, false)) << "nothing touched";
}

// The collision list needs room for an entry per object at the scratch
// position: a half too full for it grows the pool, and the partner found
// there still blocks.
TEST_F(PositionTestsTest, AFullScratchHalfGrowsForTheCollisionList) {
  checks.touching = [this](std::int32_t, std::int32_t) { return std::vector<ObjectHeader*>{Object(other)}; };
  StopAndBounceAgainst({2, 0xFFFF});
  std::uint8_t* const end = State().scratchEnd;
  State().scratchPosition = end - sizeof(CollisionEntry);
  EXPECT_FALSE(TestPositionFree(Mover(), 100, 100, 0, 1, false));
  EXPECT_NE(State().scratchOverflow[0], nullptr) << "an overflow block holds the list";
  EXPECT_NE(State().scratchEnd, end);
}

// The halving search against a mask of blocked x positions on a horizontal
// segment (display origin 0).
class FindLastFreeTest : public PositionTestsTest {
 protected:
  FindLastFreeTest() {
    MoverInfo().eventFlags = kStopAtBackdrops;
    checks.obstacle = [this](std::int32_t x, std::int32_t) { return x < 0 || x >= 64 || blocked[x]; };
  }
  bool Find(std::int32_t x0, std::int32_t x1, std::int32_t& x) {
    std::int32_t y = 0;
    const bool found = FindLastFreePosition(Mover(), x0, 7, x1, 7, 0, 1, x, y);
    EXPECT_EQ(y, 7);
    return found;
  }
  bool blocked[64] = {};
};

// Blocked up to a point and free after it: the search finds the first free
// position, as a scan from the near end does.
TEST_F(FindLastFreeTest, AgreesWithAScanWhereTheMaskChangesOnce) {
  for (std::int32_t edge = 1; edge <= 40; ++edge) {
    for (std::int32_t x = 0; x < 64; ++x) blocked[x] = x < edge;
    std::int32_t found = -1;
    ASSERT_TRUE(Find(0, 40, found)) << edge;
    std::int32_t scan = 0;
    while (blocked[scan]) ++scan;
    EXPECT_EQ(found, scan) << "edge " << edge;
  }
}

// Where the mask changes more than once the halving sees only the points
// it tests: blocked 0-9 and 12-19, free 10-11 and from 20. From 0 to 20 it
// tests 10 (free), 5, 7, 8, 9 (blocked) and answers 10, as a scan would.
// From 2 to 30 it tests 16 (blocked), 23 (free), 19 (blocked), 21, 20
// (free), 19 and answers 20, where a scan from 2 stops at 10: the halving
// is what the runtime does.
TEST_F(FindLastFreeTest, TheHalvingOnlySeesThePointsItTests) {
  for (std::int32_t x = 0; x < 64; ++x) blocked[x] = x < 10 || (x >= 12 && x < 20);
  std::int32_t found = -1;
  ASSERT_TRUE(Find(0, 20, found));
  EXPECT_EQ(found, 10);
  ASSERT_TRUE(Find(2, 30, found));
  EXPECT_EQ(found, 20) << "a scan from 2 would stop at 10";
}

TEST_F(FindLastFreeTest, ASegmentBlockedEverywhereFindsNothing) {
  for (bool& cell : blocked) cell = true;
  std::int32_t found = -1;
  EXPECT_FALSE(Find(0, 40, found));
  std::int32_t x = 0;
  std::int32_t y = 0;
  EXPECT_EQ(frame.runHeader->services.findFreePositionOnSegment(Mover(), 0, 0, 40, 0, 0, 1, &x, &y), 0);
}

// Slot 35 takes frame coordinates: the display origin is taken off before
// the search and added to its result.
TEST_F(FindLastFreeTest, TheServiceWorksInFrameCoordinates) {
  frame.runHeader->displayOriginX = 100;
  checks.obstacle = [](std::int32_t x, std::int32_t) { return x < 130; };
  std::int32_t x = 0;
  std::int32_t y = 0;
  EXPECT_EQ(frame.runHeader->services.findFreePositionOnSegment(Mover(), 100, 5, 164, 5, 0, 1, &x, &y), 1);
  EXPECT_EQ(x, 130);
  EXPECT_EQ(y, 5);
}

// Against random masks the search always answers a free position, or none
// with result 0.
TEST_F(FindLastFreeTest, RandomMasksGiveAFreePositionOrNone) {
  std::mt19937 random(42);
  for (int round = 0; round < 200; ++round) {
    for (bool& cell : blocked) cell = random() % 3 == 0;
    std::int32_t found = -1;
    if (Find(0, 63, found)) {
      EXPECT_FALSE(blocked[found]) << round;
    }
  }
}

}  // namespace
}  // namespace qvx::player
