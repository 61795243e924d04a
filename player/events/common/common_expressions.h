// The expressions every object kind from 2 on answers (1 to 44) and the
// active kind's own (80 to 83). Each reads the object its token names,
// takes its arguments from the sub-expressions after the token, and
// writes the value slot of the evaluator's current level.
#pragma once

#include "qvx/run_header.h"

namespace qvx::player {

void ExpressionY(RunHeader& header);
void ExpressionAnimationFrame(RunHeader& header);
void ExpressionSpeed(RunHeader& header);
void ExpressionAcceleration(RunHeader& header);
void ExpressionDeceleration(RunHeader& header);
void ExpressionDirection(RunHeader& header);
void ExpressionLeftEdge(RunHeader& header);
void ExpressionRightEdge(RunHeader& header);
void ExpressionTopEdge(RunHeader& header);
void ExpressionBottomEdge(RunHeader& header);
void ExpressionX(RunHeader& header);
void ExpressionFixedValue(RunHeader& header);
void ExpressionFlag(RunHeader& header);
void ExpressionCurrentAnimation(RunHeader& header);
void ExpressionInstanceCount(RunHeader& header);
void ExpressionValueAtConstantIndex(RunHeader& header);
void ExpressionSemiTransparency(RunHeader& header);
void ExpressionMovementNumber(RunHeader& header);
void ExpressionStringAtConstantIndex(RunHeader& header);
void ExpressionLayer(RunHeader& header);
void ExpressionGravity(RunHeader& header);
void ExpressionActionPointX(RunHeader& header);
void ExpressionActionPointY(RunHeader& header);
void ExpressionAlphaCoefficient(RunHeader& header);
void ExpressionColourCoefficient(RunHeader& header);
void ExpressionEffectParameter(RunHeader& header);
void ExpressionValueAtIndex(RunHeader& header);
void ExpressionStringAtIndex(RunHeader& header);
void ExpressionDistanceToPoint(RunHeader& header);
void ExpressionAngleToPoint(RunHeader& header);
// The physics movement's queries 0x2300 to 0x2B00 (35 to 39, 42, 43).
void ExpressionPhysics2300(RunHeader& header);
void ExpressionPhysics2400(RunHeader& header);
void ExpressionPhysics2500(RunHeader& header);
void ExpressionPhysics2600(RunHeader& header);
void ExpressionPhysics2700(RunHeader& header);
void ExpressionPhysics2A00(RunHeader& header);
void ExpressionPhysics2B00(RunHeader& header);
void ExpressionWidth(RunHeader& header);
void ExpressionHeight(RunHeader& header);
void ExpressionObjectName(RunHeader& header);

void ExpressionPixelColour(RunHeader& header);
void ExpressionScaleX(RunHeader& header);
void ExpressionScaleY(RunHeader& header);
void ExpressionAngle(RunHeader& header);

// The angle, 0 to 359, from the first point toward the second, in single
// precision as the events compute it (screen y grows downward).
std::int32_t AngleToPoint(std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY);
// The semi-transparency (0-128), alpha (0-255) and colour (0x00BBGGRR)
// coefficients an ink word and its parameter stand for.
std::int32_t SemiTransparencyOfInk(std::uint32_t ink, std::uintptr_t parameter);
std::int32_t AlphaCoefficientOfInk(std::uint32_t ink, std::uintptr_t parameter);
std::int32_t ColourCoefficientOfInk(std::uint32_t ink, std::uintptr_t parameter);

}  // namespace qvx::player
