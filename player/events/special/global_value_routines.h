// The special object's conditions, actions and expressions on the
// application's global values and strings (runner/state/global_values.h).
// The fast forms carry a constant operand in their expression parameter
// and read it in place; their index is an i16 or an index expression as
// for the general forms.
#pragma once

#include <cstddef>

#include "qvx/abi.h"
#include "qvx/run_header.h"

namespace qvx::player {

// Conditions; one routine serves both forms and none reads the negation.
bool CompareGlobalValue(RunHeader& header, std::byte* record);   // -8
bool CompareGlobalString(RunHeader& header, std::byte* record);  // -20
// -28 to -33 against an integer constant, -34 to -39 against a double
// one: =, <>, <=, <, >=, >. A value that holds a text never holds.
template <std::int16_t Comparison>
bool GlobalValueIntegerIs(RunHeader& header, std::byte* record);
template <std::int16_t Comparison>
bool GlobalValueDoubleIs(RunHeader& header, std::byte* record);

void SetGlobalValueAction(RunHeader& header, std::byte* record);       // 3
void SubtractFromGlobalValue(RunHeader& header, std::byte* record);    // 4
void AddToGlobalValue(RunHeader& header, std::byte* record);           // 5
void SetGlobalStringAction(RunHeader& header, std::byte* record);      // 19
// 27 to 30 (an i16 or an expression index alike), 31 to 34, 35 to 38.
void SetGlobalValueToInteger(RunHeader& header, std::byte* record);
void SetGlobalValueToDouble(RunHeader& header, std::byte* record);
void AddIntegerToGlobalValue(RunHeader& header, std::byte* record);
void AddDoubleToGlobalValue(RunHeader& header, std::byte* record);
void SubtractIntegerFromGlobalValue(RunHeader& header, std::byte* record);
void SubtractDoubleFromGlobalValue(RunHeader& header, std::byte* record);

void GlobalValueExpression(RunHeader& header);         // 2, its argument an index from 1
void GlobalValueAtExpression(RunHeader& header);       // 24, the token's 0-based index
void GlobalStringExpression(RunHeader& header);        // 49
void GlobalStringAtExpression(RunHeader& header);      // 50

}  // namespace qvx::player
