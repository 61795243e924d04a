// The special object's expressions of numbers, texts, mathematics,
// colours, paths and the command line (its constants 0, 3 and 23 are the
// evaluator's, events/expressions/operand_routines.h). Arguments are read
// as the routine wants them: a number (a text is 0.0), an integer
// (truncated toward zero, a text 0) or a text (the empty string for a
// number). Angles are in degrees. Texts made here live in the per-cycle
// pool; when memory runs out they are empty.
#pragma once

#include "qvx/run_header.h"

namespace qvx::player {

// Numbers and conversions.
void RandomExpression(RunHeader& header);           // 1: [0, n)
void NumberToTextExpression(RunHeader& header);     // 4: "%i" or "%g"; a text gives itself
void TextToNumberExpression(RunHeader& header);     // 5: ParseNumberText
void HexadecimalExpression(RunHeader& header);      // 16
void BinaryExpression(RunHeader& header);           // 17
void ZeroExpression(RunHeader& header);             // 25, 26, 27, 60
void IntegerPartExpression(RunHeader& header);      // 28
void BitwiseNotExpression(RunHeader& header);       // 35
void MinimumExpression(RunHeader& header);          // 40
void MaximumExpression(RunHeader& header);          // 41
void RoundExpression(RunHeader& header);            // 48
void FormatDigitsExpression(RunHeader& header);     // 58: value, digits, decimals
void LimitExpression(RunHeader& header);            // 64: value, low, high
void RandomBetweenExpression(RunHeader& header);    // 65: [low, high]

// Mathematics.
void SineExpression(RunHeader& header);             // 10
void CosineExpression(RunHeader& header);           // 11
void TangentExpression(RunHeader& header);          // 12
void SquareRootExpression(RunHeader& header);       // 13
void Log10Expression(RunHeader& header);            // 14
void NaturalLogExpression(RunHeader& header);       // 15
void ExponentialExpression(RunHeader& header);      // 18
void AbsoluteExpression(RunHeader& header);         // 29
void CeilingExpression(RunHeader& header);          // 30
void FloorExpression(RunHeader& header);            // 31
void ArcCosineExpression(RunHeader& header);        // 32
void ArcSineExpression(RunHeader& header);          // 33
void ArcTangentExpression(RunHeader& header);       // 34
void ArcTangent2Expression(RunHeader& header);      // 59: y, x
void DistanceExpression(RunHeader& header);         // 62: x1, y1, x2, y2
void VectorAngleExpression(RunHeader& header);      // 63: dx, dy

// Colours.
void ColourExpression(RunHeader& header);           // 42: r, g, b
void RedPartExpression(RunHeader& header);          // 43
void GreenPartExpression(RunHeader& header);        // 44
void BluePartExpression(RunHeader& header);         // 45

// Texts.
void LeftPartExpression(RunHeader& header);         // 19: text, n
void RightPartExpression(RunHeader& header);        // 20: text, n
void MiddlePartExpression(RunHeader& header);       // 21: text, start, count
void TextLengthExpression(RunHeader& header);       // 22
void NewLineExpression(RunHeader& header);          // 47
void LowerCaseExpression(RunHeader& header);        // 51
void UpperCaseExpression(RunHeader& header);        // 52
void FindExpression(RunHeader& header);             // 53: a, b, start
void FindLastExpression(RunHeader& header);         // 54: a, b, start
void EmptyTextExpression(RunHeader& header);        // 61
void SystemNameExpression(RunHeader& header);       // 67

// The application's files and the program's command line.
void DriveExpression(RunHeader& header);            // 6
void FolderExpression(RunHeader& header);           // 7
void DriveAndFolderExpression(RunHeader& header);   // 8
void FileTitleExpression(RunHeader& header);        // 9
void CommandLineExpression(RunHeader& header);      // 38
void CommandLineSwitchExpression(RunHeader& header);  // 39
void ExtensionFolderExpression(RunHeader& header);  // 56
void EmbeddedFilePathExpression(RunHeader& header);  // 57

}  // namespace qvx::player
