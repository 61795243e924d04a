// The turn of an image by an angle in degrees, counter-clockwise on the
// screen (y grows downward): a point (x, y) relative to the centre goes to
// (x cos + y sin, -x sin + y cos). Worked in single precision, as the
// rotated sizes that sprites and collision masks share must come out the
// same everywhere.
#pragma once

namespace qvx::lib {

struct Turn {
  float cosine;
  float sine;
};

// Exact at 90, 180 and 270 degrees; otherwise from the angle in radians,
// degrees x 3.141592653589 / 180.
Turn TurnOfDegrees(float degrees);

}  // namespace qvx::lib
