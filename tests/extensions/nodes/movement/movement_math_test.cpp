// The vector arithmetic of the first-person camera, held to the bit: the
// expected values were computed apart from the plug-in, in double precision
// with every rounding to float that the camera's description makes done by
// hand, so that a step taken in the other precision shows.
#include <gtest/gtest.h>

#include "nodes/movement/movement_math.h"

namespace qvx::nodes::movement {
namespace {

TEST(MovementMath, HorizontalAnglesToTheBit) {
  struct Case {
    Vector3 direction;
    Vector3 angles;  // pitch, yaw, 0
  };
  const Case cases[] = {
      {{300, -300, 300}, {0x1.1a1d78p+5f, 45.0f, 0.0f}},
      {{0, -1, 0}, {90.0f, 0.0f, 0.0f}},
      {{0, 1, 0}, {270.0f, 0.0f, 0.0f}},
      // Straight ahead is not quite level: the factor to degrees is not
      // exactly 180 / pi.
      {{0, 0, 1}, {0x1.618b8p-29f, 0.0f, 0.0f}},
      {{-1, 0, -1}, {0x1.618b8p-29f, 225.0f, 0.0f}},
      {{3, 4, -12}, {0x1.56146cp+8f, 0x1.4bed72p+7f, 0.0f}},
      {{0.1f, -2.5f, -0.3f}, {0x1.4b29dcp+6f, 0x1.43214ep+7f, 0.0f}},
      // Rounded to float once, after the factor, or these differ.
      {{-5, -5, -1}, {0x1.638184p+5f, 0x1.02b0a8p+8f, 0.0f}},
      {{-5, -5, 2}, {0x1.570206p+5f, 0x1.23cd28p+8f, 0.0f}},
      {{-5, -5, -3}, {0x1.44e72p+5f, 0x1.de129p+7f, 0.0f}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HorizontalAngles(c.direction), c.angles)
        << c.direction[0] << ", " << c.direction[1] << ", " << c.direction[2];
  }
}

TEST(MovementMath, RotationMatrixToTheBit) {
  struct Case {
    float x, y, z;
    std::array<float, 9> rotation;  // m0, m1, m2, m4, m5, m6, m8, m9, m10
  };
  const Case cases[] = {
      {30, 90, 0,
       {0x1.8aea24p-35f, 0.0f, -1.0f, 0.5f, 0x1.bb67aep-1f, 0x1.8aea24p-36f, 0x1.bb67aep-1f, -0.5f, 0x1.56018ep-35f}},
      {10, 200, -45,
       {-0x1.543480p-1f, 0x1.543480p-1f, 0x1.5e3a88p-2f, 0x1.4f095ep-1f, 0x1.7a0a58p-1f, -0x1.4e2f2cp-3f,
        -0x1.719f14p-2f, 0x1.d89ba0p-4f, -0x1.d9d034p-1f}},
  };
  for (const Case& c : cases) {
    Matrix m{};
    m.fill(7.0f);
    BuildRotationMatrix(m, c.x, c.y, c.z);
    const std::array<float, 9> rotation{m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
    EXPECT_EQ(rotation, c.rotation) << c.x << ", " << c.y << ", " << c.z;
    // The other entries are the caller's.
    for (int i : {3, 7, 11, 12, 13, 14, 15}) EXPECT_EQ(m[i], 7.0f) << i;
  }
}

TEST(MovementMath, AngleBetweenToTheBit) {
  struct Case {
    float v, u;
    float degrees;
  };
  const Case cases[] = {
      {-4, -3, 0x1.d2429cp+7f},
      // Divided by pi in double, or these differ.
      {-8, -4, 0x1.e6deb2p+7f},
      {-5, -2, 0x1.f065aep+7f},
      {2.5f - 0.1f, -1, 0x1.c27abcp+6f},
      {-1, 1, 315.0f},
      {0, -1, 180.0f},
      {1, 0, 90.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(AngleBetween(c.v, c.u), c.degrees) << c.v << ", " << c.u;
}

}  // namespace
}  // namespace qvx::nodes::movement
