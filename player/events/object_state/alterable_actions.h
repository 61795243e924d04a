// The actions every object kind from 2 on answers that change an object's
// alterable values (31 to 34), flags (35 to 37) and strings (49). An
// object without a values part is left alone.
#pragma once

#include <cstddef>

#include "qvx/run_header.h"
#include "qvx/run_value.h"

namespace qvx::player {

void ActionSetValue(RunHeader& header, std::byte* record);       // 31
void ActionAddToValue(RunHeader& header, std::byte* record);     // 32
void ActionSubtractFromValue(RunHeader& header, std::byte* record);  // 33
void ActionSpreadValue(RunHeader& header, std::byte* record);    // 34
void ActionSetFlagOn(RunHeader& header, std::byte* record);      // 35
void ActionSetFlagOff(RunHeader& header, std::byte* record);     // 36
void ActionToggleFlag(RunHeader& header, std::byte* record);     // 37
void ActionSetAlterableString(RunHeader& header, std::byte* record);  // 49

// The constant an expression parameter is made of: its first token an
// integer constant (or, with `doubles`, a double constant) and the token
// after it ending the expression. False for anything else.
bool LoneConstant(const std::byte* parameter, bool doubles, RunValue& value);

}  // namespace qvx::player
