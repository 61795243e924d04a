// The routines every object kind from 2 on answers about its font and text
// colour: the actions that change one field of the font (50 to 55) or the
// colour (56), the conditions on the font's style (-37 to -40) and the
// expressions of the face name, the size in points and the colour (20 to
// 22). An object without a font reads as one of all zeros.
#pragma once

#include <cstddef>

#include "qvx/abi.h"
#include "qvx/run_header.h"

namespace qvx::player {

void ActionSetFontName(RunHeader& header, std::byte* record);       // 50
void ActionSetFontSize(RunHeader& header, std::byte* record);       // 51
void ActionSetBold(RunHeader& header, std::byte* record);           // 52
void ActionSetItalic(RunHeader& header, std::byte* record);         // 53
void ActionSetUnderline(RunHeader& header, std::byte* record);      // 54
void ActionSetStrikeOut(RunHeader& header, std::byte* record);      // 55
void ActionSetTextColour(RunHeader& header, std::byte* record);     // 56

bool IsBold(RunHeader& header, std::byte* record);        // -37
bool IsItalic(RunHeader& header, std::byte* record);      // -38
bool IsUnderlined(RunHeader& header, std::byte* record);  // -39
bool IsStruckOut(RunHeader& header, std::byte* record);   // -40

void ExpressionFontName(RunHeader& header);    // 20
void ExpressionFontSize(RunHeader& header);    // 21
void ExpressionTextColour(RunHeader& header);  // 22

// The height of a font of that many points, and back, at that resolution.
std::int32_t FontHeightOfPoints(std::int32_t points, std::int32_t dpi);
std::int32_t PointsOfFontHeight(std::int32_t height, std::int32_t dpi);

}  // namespace qvx::player
