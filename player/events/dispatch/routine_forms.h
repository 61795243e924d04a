// The forms in which the event engine calls the routines of conditions,
// actions and expressions. The system objects, the operators and constants
// of expressions, the routines common to every object kind and the
// built-in kinds 2 to 7 have the engine's own forms; rich text, the
// sub-application and extensions have the calling form of extension
// routines (qvx/run_object_infos.h), reached through the object runners.
#pragma once

#include <cstddef>

#include "qvx/abi.h"
#include "qvx/run_header.h"

namespace qvx::player {

// An action: its record (whose flags it may set).
using EngineAction = void (*)(RunHeader& header, std::byte* record);
// A condition in its trigger form: the trigger is 1 for a system trigger,
// else the object that fired the event.
using EngineTriggerCondition = bool (*)(RunHeader& header, std::byte* record, Word trigger);
// A condition in its loop form: true when objects remain selected.
using EngineLoopCondition = bool (*)(RunHeader& header, std::byte* record);
// An expression: reads its token at the run header's token pointer and
// writes the value slot of the current level.
using EngineExpression = void (*)(RunHeader& header);

}  // namespace qvx::player
