// The generic runners of the routines that have the calling form of
// extension routines (rich text, the sub-application and extensions,
// qvx/run_object_infos.h): they find the object, evaluate up to two
// parameters, store the routine index (number - 80, or -81 - number for a
// condition) and the parameter cursor in the object, call the routine and
// compare or wrap its result.
#pragma once

#include <cstddef>

#include "qvx/abi.h"
#include "qvx/run_header.h"
#include "qvx/run_object_infos.h"

namespace qvx::player {

// Applies the action to the object of the current pass; none marks the
// record kActionFoundNoObject, more objects ask for another pass.
void RunObjectAction(RunHeader& header, std::byte* record, ActionRoutine routine);
// The trigger form: the trigger is the object that fired the event (1 or
// 0: none, false). True adds the object to its selection. The record's
// negation is not applied here.
bool TestObjectCondition(RunHeader& header, std::byte* record, ConditionRoutine routine, Word trigger);
// The loop form: walks the record's object list and removes the objects
// that fail (negation applied); true when any is left.
bool TestObjectConditionLoop(RunHeader& header, std::byte* record, ConditionRoutine routine);
// The expression of the object token at the token pointer: writes the
// current level's value slot (integer 0 when the token finds no object).
void RunObjectExpression(RunHeader& header, ExpressionRoutine routine);

}  // namespace qvx::player
