// The routines of the counter (7) and text (3) kinds in the event engine's
// tables: actions and expressions from 80, conditions from -81.
#pragma once

#include <cstddef>

#include "qvx/abi.h"
#include "qvx/run_header.h"

namespace qvx::player {

// Counter.
void ActionSetCounterValue(RunHeader& header, std::byte* record);        // 80
void ActionAddToCounter(RunHeader& header, std::byte* record);           // 81
void ActionSubtractFromCounter(RunHeader& header, std::byte* record);    // 82
void ActionSetCounterMinimum(RunHeader& header, std::byte* record);      // 83
void ActionSetCounterMaximum(RunHeader& header, std::byte* record);      // 84
void ActionSetCounterColour1(RunHeader& header, std::byte* record);      // 85
void ActionSetCounterColour2(RunHeader& header, std::byte* record);      // 86
bool CompareCounterValue(RunHeader& header, std::byte* record);          // -81, loop form
bool CompareCounterValueTrigger(RunHeader& header, std::byte* record, Word trigger);  // -81, trigger form
void ExpressionCounterValue(RunHeader& header);    // 80
void ExpressionCounterMinimum(RunHeader& header);  // 81
void ExpressionCounterMaximum(RunHeader& header);  // 82
void ExpressionCounterColour1(RunHeader& header);  // 83
void ExpressionCounterColour2(RunHeader& header);  // 84

// Text.
void ActionHideText(RunHeader& header, std::byte* record);              // 80
void ActionShowParagraphAt(RunHeader& header, std::byte* record);       // 81
void ActionFlashParagraphAt(RunHeader& header, std::byte* record);      // 82
void ActionSetParagraphColour(RunHeader& header, std::byte* record);         // 83
void ActionSetParagraph(RunHeader& header, std::byte* record);          // 84
void ActionPreviousParagraph(RunHeader& header, std::byte* record);     // 85
void ActionNextParagraph(RunHeader& header, std::byte* record);         // 86
void ActionShowOwnText(RunHeader& header, std::byte* record);           // 87
void ActionSetText(RunHeader& header, std::byte* record);               // 88
void ExpressionParagraphNumber(RunHeader& header);  // 80
void ExpressionOwnText(RunHeader& header);          // 81
void ExpressionParagraphText(RunHeader& header);    // 82
void ExpressionTextAsNumber(RunHeader& header);     // 83
void ExpressionParagraphCount(RunHeader& header);   // 84

// Shows paragraph `index` at the position parameter for each definition
// of the action: a text object of that definition already at exactly
// that place is reused, else one is made on the top layer. The number of
// the last object shown, or -1.
std::int32_t ShowParagraphAt(RunHeader& header, std::byte* record, std::int32_t index);

}  // namespace qvx::player
