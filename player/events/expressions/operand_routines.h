// The operands of expressions. An operand routine reads its token at the
// token pointer and writes the value slot of the current level; one that
// takes arguments steps over its own token and evaluates each argument
// with EvaluateExpression, leaving the token pointer on the token that
// closes it, which the evaluator steps over.
#pragma once

#include "qvx/run_header.h"

namespace qvx::player {

using ExpressionRoutine = void (*)(RunHeader& header);

// The routine of the token at the token pointer, chosen by its kind and
// number: for now the operands of kind 0 (unary minus, parenthesis) and
// the constants of the special object; any other token gives integer 0.
void EvaluateOperand(RunHeader& header);

// Kind 0: number 4, the unary minus, negates the operand after it;
// number 24, the opening parenthesis, evaluates the nested stream.
void UnaryMinusOperand(RunHeader& header);
void ParenthesisOperand(RunHeader& header);

// Special expressions 0, 3 and 23: the constants in the token's data (a
// 32-bit integer, a zero-terminated UTF-16 string, which is not copied,
// and a double). A token too short for its constant gives integer 0, an
// unterminated string the empty string.
void IntegerConstantOperand(RunHeader& header);
void StringConstantOperand(RunHeader& header);
void DoubleConstantOperand(RunHeader& header);

}  // namespace qvx::player
