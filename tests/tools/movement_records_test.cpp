/*
 * Checks the bytes of the movement bodies and the geometry behind path nodes. Simple bodies are
 * compared field by field, then segments are measured on their own, and last whole paths are
 * encoded, whose nodes hold such measures. A wrong measure therefore fails in two tests, a wrong
 * layout only in the path test.
 */
#include "appdata/movement_records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace qvx::tools {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(MovementRecords, BodiesAreLittleEndianWordsInTheirOrder) {
  EXPECT_EQ(EncodeBallBody({.speed = 40, .randomizer = 20, .angleSetting = 1, .security = 50, .deceleration = 3}),
            (Bytes{40, 0, 20, 0, 1, 0, 50, 0, 3, 0}));
  // The directions fill 32 bits where the other fields take 16, so 0x01020304 ends the body as 4,
  // 3, 2, 1.
  EXPECT_EQ(EncodeEightDirectionBody({.maximumSpeed = 300, .acceleration = 1, .deceleration = 2, .word18 = 3,
                                      .allowedDirections = 0x01020304}),
            (Bytes{0x2C, 1, 1, 0, 2, 0, 3, 0, 4, 3, 2, 1}));
  EXPECT_EQ(EncodeRaceCarBody({1, 2, 3, 4, 5, 6, 7}), (Bytes{1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0}));
  EXPECT_EQ(EncodePlatformBody({1, 2, 3, 4, 5, 6}), (Bytes{1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0}));
  EXPECT_EQ(EncodeMouseBody({.left = -1, .right = 2, .top = -3, .bottom = 4}),
            (Bytes{0xFF, 0xFF, 2, 0, 0xFD, 0xFF, 4, 0}));
}

// Length rounded, direction the nearest of 32 counter-clockwise with y
// down, unit steps x 16384 truncated.
TEST(MovementRecords, SegmentsAreMeasured) {
  struct Case {
    std::int32_t dx, dy;
    std::int16_t length;
    std::uint8_t direction;
    // Steps are divided by the exact length, not the rounded one: 1,1 has length 1 but steps of
    // 11585, which is 16384 / 1.4142. For 30,40 the angle is 306.87 degrees, and 306.87 / 11.25 =
    // 27.3 gives direction 27.
    std::int16_t xStep, yStep;
  } const cases[] = {
      {100, 0, 100, 0, 16384, 0},   {0, -10, 10, 8, 0, -16384}, {-10, 0, 10, 16, -16384, 0},
      {30, 40, 50, 27, 9830, 13107}, {1, 1, 1, 28, 11585, 11585}, {0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const SegmentMeasures measures = MeasureSegment(c.dx, c.dy);
    EXPECT_EQ(measures.length, c.length) << c.dx << "," << c.dy;
    EXPECT_EQ(measures.direction, c.direction) << c.dx << "," << c.dy;
    EXPECT_EQ(measures.xStep, c.xStep) << c.dx << "," << c.dy;
    EXPECT_EQ(measures.yStep, c.yStep) << c.dx << "," << c.dy;
  }
}

// The path header, then each node from the previous point: sizes back and
// forward, speed, direction, dx, dy, steps, length, pause, name.
TEST(MovementRecords, PathNodesFollowTheirPoints) {
  PathSpec path;
  path.nodes = {{100, 0, 64, 50, L"a"}, {100, -10, 8, 0, L""}};
  path.minimumSpeed = 2;
  path.maximumSpeed = 300;
  path.loop = true;
  path.reverse = true;
  // The first node's size back is 0; the second's is 20, the first's size forward. Its dy is -10
  // because points are absolute: 100,0 to 100,-10.
  EXPECT_EQ(EncodePathBody(StringWidth::Wide, path),
            (Bytes{2, 0, 2, 0, 0x2C, 1, 1, 0, 1, 0,
                   // node 0: 16 + "a\0" wide
                   0, 20, 64, 0, 100, 0, 0, 0, 0x00, 0x40, 0, 0, 100, 0, 50, 0, 'a', 0, 0, 0,
                   // node 1: up 10
                   20, 18, 8, 8, 0, 0, 0xF6, 0xFF, 0, 0, 0x00, 0xC0, 10, 0, 0, 0, 0, 0}));
  // Narrow names take one byte a character, so the node is 16 + 3 = 19 bytes. The header shows the
  // defaults: speeds 0 to 100, no loop, no reverse.
  EXPECT_EQ(EncodePathBody(StringWidth::Narrow, {.nodes = {{0, 5, 8, 0, L"ab"}}}),
            (Bytes{1, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 19, 8, 24, 0, 0, 5, 0, 0, 0, 0, 0x40, 5, 0, 0, 0, 'a', 'b', 0}));
}

}  // namespace
}  // namespace qvx::tools
