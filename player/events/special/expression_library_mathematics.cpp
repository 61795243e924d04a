// Trigonometry in degrees, logarithms and the other functions of one
// number, and the geometry of two points.
#include <cmath>

#include "events/common/common_expressions.h"
#include "events/special/expression_arguments.h"
#include "events/special/expression_library.h"

namespace qvx::player {

namespace {

// Dividing degrees by this gives radians, and multiplying radians by it gives degrees.
constexpr double kDegreesPerRadian = 57.29577951308232;

// The angle brought into [0, 360).
double TurnOf(double degrees) {
  const double turn = std::fmod(degrees, 360.0);
  // fmod keeps the sign of its first operand, so -90 stays -90 and becomes 270 here, while 450 has
  // already become 90.
  return turn < 0 ? turn + 360.0 : turn;
}

template <double (*Function)(double)>
void OfNumber(RunHeader& header) {
  PutDouble(header, Function(NextNumber(header)));
}

// For the inverse functions, whose results are radians. An arc sine or arc cosine of a number
// outside [-1, 1] is NaN, and the multiplication passes that on.
template <double (*Function)(double)>
void DegreesOf(RunHeader& header) {
  PutDouble(header, Function(NextNumber(header)) * kDegreesPerRadian);
}

// The standard functions are overloaded for several types; these wrappers have one signature each,
// which lets them serve as template arguments.
double Sqrt(double x) { return std::sqrt(x); }
double Log10(double x) { return std::log10(x); }
double Log(double x) { return std::log(x); }
double Exp(double x) { return std::exp(x); }
double Fabs(double x) { return std::fabs(x); }
double Ceil(double x) { return std::ceil(x); }
double Floor(double x) { return std::floor(x); }
double Acos(double x) { return std::acos(x); }
double Asin(double x) { return std::asin(x); }
double Atan(double x) { return std::atan(x); }

}  // namespace

// The radian values of 180, 90 and 270 degrees are not exact, so the sine
// and cosine that are 0 there are given as such.
void SineExpression(RunHeader& header) {
  const double turn = TurnOf(NextNumber(header));
  // The exact comparison works because fmod does not round: 540 and -180 both arrive as precisely
  // 180.0. A turn of 0 needs no case, since its sine is 0 anyway.
  PutDouble(header, turn == 180.0 ? 0.0 : std::sin(turn / kDegreesPerRadian));
}

void CosineExpression(RunHeader& header) {
  const double turn = TurnOf(NextNumber(header));
  PutDouble(header, turn == 90.0 || turn == 270.0 ? 0.0 : std::cos(turn / kDegreesPerRadian));
}

void TangentExpression(RunHeader& header) {
  PutDouble(header, std::tan(TurnOf(NextNumber(header)) / kDegreesPerRadian));
}

void SquareRootExpression(RunHeader& header) { OfNumber<Sqrt>(header); }
void Log10Expression(RunHeader& header) { OfNumber<Log10>(header); }
void NaturalLogExpression(RunHeader& header) { OfNumber<Log>(header); }
void ExponentialExpression(RunHeader& header) { OfNumber<Exp>(header); }
void AbsoluteExpression(RunHeader& header) { OfNumber<Fabs>(header); }
void CeilingExpression(RunHeader& header) { OfNumber<Ceil>(header); }
void FloorExpression(RunHeader& header) { OfNumber<Floor>(header); }
void ArcCosineExpression(RunHeader& header) { DegreesOf<Acos>(header); }
void ArcSineExpression(RunHeader& header) { DegreesOf<Asin>(header); }
void ArcTangentExpression(RunHeader& header) { DegreesOf<Atan>(header); }

void ArcTangent2Expression(RunHeader& header) {
  // Each read moves on through the expression's tokens, so y must be read before x. Reading both
  // inside the atan2 call would leave their order to the compiler.
  const double y = NextNumber(header);
  const double x = NextNumber(header);
  // The angle is not brought into [0, 360): y = -1 and x = 0 give -90.
  PutDouble(header, std::atan2(y, x) * kDegreesPerRadian);
}

void DistanceExpression(RunHeader& header) {
  // Coordinates lose their fractions before the distance is taken, and are held as doubles so that
  // the differences and squares cannot overflow an integer. From (0, 0) to (3.9, 4.9) the points
  // used are (0, 0) and (3, 4), which gives 5; from (0, 0) to (1, 1) the root 1.41 is truncated to
  // 1.
  const double x1 = NextInteger(header);
  const double y1 = NextInteger(header);
  const double x2 = NextInteger(header);
  const double y2 = NextInteger(header);
  PutInteger(header, TruncateToInteger(std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1))));
}

void VectorAngleExpression(RunHeader& header) {
  const std::int32_t dx = NextInteger(header);
  const std::int32_t dy = NextInteger(header);
  // The vector is treated as the point (dx, dy) seen from the origin.
  PutInteger(header, AngleToPoint(0, 0, dx, dy));
}

}  // namespace qvx::player
