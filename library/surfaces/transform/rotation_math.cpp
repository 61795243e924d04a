/*
 * Turns an angle into its cosine and sine.
 */
#include "surfaces/transform/rotation_math.h"

#include <cmath>

namespace qvx::lib {

Turn TurnOfDegrees(float degrees) {
  // Angles are not wrapped, so -90 or 450 takes the rounded path below.
  if (degrees == 90.0f) return {0.0f, 1.0f};
  if (degrees == 180.0f) return {-1.0f, 0.0f};
  if (degrees == 270.0f) return {0.0f, -1.0f};
  const float radians = degrees * 3.141592653589f / 180.0f;
  return {std::cos(radians), std::sin(radians)};
}

}  // namespace qvx::lib
