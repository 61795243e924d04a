/*
 * Computes lengths, turns, angles and matrix entries on plain float triples, keeping no state
 * between calls. Angles come in and go out in degrees and become radians just before the
 * trigonometry. Widening and rounding happen at fixed places, so moving a cast changes the last
 * bits of a result.
 */
#include "nodes/movement/movement_math.h"

#include <cmath>

namespace qvx::nodes::movement {

namespace {

constexpr float kDegreesToRadiansF = 0.017453292f;
constexpr double kDegreesToRadians = 0.017453292519444445;
constexpr double kRadiansToDegrees = 57.29577951471995;
constexpr double kPi = 3.14159265358979323846;

struct CosineSine {
  float c;
  float s;
};

CosineSine TurnOf(float degrees) {
  const float a = degrees * kDegreesToRadiansF;
  return {static_cast<float>(std::cos(static_cast<double>(a))), static_cast<float>(std::sin(static_cast<double>(a)))};
}

// Turns the point (a, b) of a plane by an angle in degrees, in float.
void TurnInPlane(float degrees, float& a, float& b) {
  const auto [c, s] = TurnOf(degrees);
  // Both old values are kept because b still needs the a from before the turn: 90 degrees takes
  // (1, 0) to about (0, 1).
  const float oldA = a;
  const float oldB = b;
  a = oldA * c - oldB * s;
  b = oldA * s + oldB * c;
}

// Into [0, 360) by one turn at most, in float.
float OneTurn(float degrees) {
  if (degrees < 0.0f) degrees += 360.0f;
  // -90 has become 270 by now. A tiny negative angle rounds to exactly 360 in the addition, and
  // this second test brings it to 0.
  if (degrees >= 360.0f) degrees -= 360.0f;
  return degrees;
}

}  // namespace

float Length(const Vector3& v) {
  const float sum = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

float Distance(const Vector3& a, const Vector3& b) {
  return Length({a[0] - b[0], a[1] - b[1], a[2] - b[2]});
}

void RotateAboutX(float degrees, Vector3& v) { TurnInPlane(degrees, v[1], v[2]); }
// A positive angle turns +x toward +z here, whereas BuildRotationMatrix with the same ay turns +x
// toward -z.
void RotateAboutY(float degrees, Vector3& v) { TurnInPlane(degrees, v[0], v[2]); }
void RotateAboutZ(float degrees, Vector3& v) { TurnInPlane(degrees, v[0], v[1]); }

float AngleBetween(float v, float u) {
  const auto radians = static_cast<float>(std::atan2(static_cast<double>(v), static_cast<double>(u)));
  const float scaled = radians * 180.0f;
  const auto degrees = static_cast<float>(static_cast<double>(scaled) / kPi);
  return degrees < 0.0f ? degrees + 360.0f : degrees;
}

Vector3 HorizontalAngles(const Vector3& v) {
  const double x = v[0];
  const double y = v[1];
  const double z = v[2];
  const auto yaw = static_cast<float>(std::atan2(x, z) * kRadiansToDegrees);
  const double h = std::sqrt(z * z + x * x);
  // Straight up has h = 0, so atan2 gives 0, the pitch is -90 and OneTurn makes it 270.
  const auto pitch = static_cast<float>(std::atan2(h, y) * kRadiansToDegrees - 90.0);
  return {OneTurn(pitch), OneTurn(yaw), 0.0f};
}

void Normalize(Vector3& v) {
  const float q = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  // q is a squared length, so 1e-8 stands for a length of 1e-4. Returning here also keeps k from
  // dividing by zero.
  if (static_cast<double>(q) <= 1e-8) return;
  const double x = v[0];
  const double y = v[1];
  const double z = v[2];
  const double k = 1.0 / std::sqrt(x * x + y * y + z * z);
  for (float& component : v) component = static_cast<float>(component * k);
}

Vector3 CrossProduct(const Vector3& a, const Vector3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

void BuildRotationMatrix(Matrix& m, float ax, float ay, float az) {
  const double x = ax * kDegreesToRadians;
  const double y = ay * kDegreesToRadians;
  const double z = az * kDegreesToRadians;
  const double cx = std::cos(x);
  const double sx = std::sin(x);
  const double cy = std::cos(y);
  const double sy = std::sin(y);
  const double cz = std::cos(z);
  const double sz = std::sin(z);
  // Row by row, these are the images of the x, y and z axes after a turn about x first, then y,
  // then z.
  m[0] = static_cast<float>(cz * cy);
  m[1] = static_cast<float>(sz * cy);
  m[2] = static_cast<float>(-sy);
  m[4] = static_cast<float>((sy * sx) * cz - sz * cx);
  m[5] = static_cast<float>((sy * sx) * sz + cz * cx);
  m[6] = static_cast<float>(cy * sx);
  m[8] = static_cast<float>((sy * cx) * cz + sz * sx);
  m[9] = static_cast<float>((sy * cx) * sz - cz * sx);
  m[10] = static_cast<float>(cy * cx);
}

Vector3 TransformPoint(const Vector3& v, const Matrix& m) {
  // v is a row on the left of m: entries 12 to 14 shift the point, and the fourth column is not
  // read.
  return {m[0] * v[0] + m[4] * v[1] + m[8] * v[2] + m[12], m[1] * v[0] + m[5] * v[1] + m[9] * v[2] + m[13],
          m[2] * v[0] + m[6] * v[1] + m[10] * v[2] + m[14]};
}

}  // namespace qvx::nodes::movement
