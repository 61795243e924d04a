// The vector arithmetic of node movements and the first-person camera. Each
// step keeps the exact mix of float and double rounding that positions sent
// to the engine depend on: results are reproducible to the bit.
#pragma once

#include <array>

#include "nodes/node_definition.h"

namespace qvx::nodes::movement {

// Rows of four, as the engine's matrices.
using Matrix = std::array<float, 16>;

// The squares summed in float, the root taken in double and rounded.
float Length(const Vector3& v);
float Distance(const Vector3& a, const Vector3& b);

// Turns a vector about one axis by an angle in degrees.
void RotateAboutX(float degrees, Vector3& v);
void RotateAboutY(float degrees, Vector3& v);
void RotateAboutZ(float degrees, Vector3& v);

// The angle in degrees, in [0, 360), of atan2(v, u) for differences of points.
float AngleBetween(float v, float u);

// (pitch, yaw, 0) in degrees, each in [0, 360), of a direction: yaw 0 looks
// along +z and 90 along +x; a horizontal direction has pitch 0, straight
// down is 90 and straight up 270.
Vector3 HorizontalAngles(const Vector3& v);
// To unit length; a vector of length 1e-4 or less stays as it is.
void Normalize(Vector3& v);
Vector3 CrossProduct(const Vector3& a, const Vector3& b);
// The rotation entries of a matrix turning by angles x, y, z in degrees; the
// other seven entries are left as they are.
void BuildRotationMatrix(Matrix& m, float ax, float ay, float az);
Vector3 TransformPoint(const Vector3& v, const Matrix& m);

}  // namespace qvx::nodes::movement
