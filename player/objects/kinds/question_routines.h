// The question kind's own action (80) and conditions (-81 to -83), in the
// engine's forms. The conditions are raised by the question object once an
// answer is chosen: in the loop form they are false.
#pragma once

#include <cstddef>

#include "qvx/abi.h"
#include "qvx/run_header.h"

namespace qvx::player {

// Makes a question object of the action's definition (each of a
// qualifier's) at the position parameter, on the frame's top layer.
void ActionAskQuestion(RunHeader& header, std::byte* record);

bool QuestionAnsweredRight(RunHeader& header, std::byte* record, Word trigger);
bool QuestionAnsweredWrong(RunHeader& header, std::byte* record, Word trigger);
// True when the parameter (an integer, a double truncated) is the number
// of the answer raised.
bool QuestionAnsweredNumber(RunHeader& header, std::byte* record, Word trigger);

}  // namespace qvx::player
