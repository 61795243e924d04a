// Running a frame's prepared event lists: each group's conditions narrow
// the selection of objects, and when they all hold its actions run over
// what they selected. A list is a run of {group offset, condition offset}
// pairs into the frame's event buffer, ended by -1; consecutive pairs of
// one OR group are its alternatives. Evaluation nests (an action may raise
// another event); past kMaxEvaluationDepth a raise does nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"
#include "qvx/run_header.h"

namespace qvx::player {

inline constexpr std::int32_t kMaxEvaluationDepth = 64;

// trigger: 0 (every condition in loop form), 1 (a system trigger: the
// first condition in trigger form with 1) or the ObjectHeader that fired.
void EvaluateEventList(RunHeader& header, const std::int32_t* list, Word trigger);
// The current group's actions, its run restrictions first.
void RunEventActions(RunHeader& header, std::byte* firstAction);
// A collision found already handled: only the group's stop and bounce
// actions on the trigger object run, once.
void RunTriggerObjectActions(RunHeader& header, std::byte* firstAction, ObjectHeader& trigger);

// The prepared list of a system kind's condition -n, or null when no group
// waits for it (or the condition lies past the kind's table).
const std::int32_t* SystemEventList(RunHeader& header, std::int16_t kind, std::int32_t n);
// Clears that table entry (a list that runs once); false when it was 0.
bool TakeSystemEventList(RunHeader& header, std::int16_t kind, std::int32_t n, const std::int32_t*& list);
// The object's list of its condition -n, or null.
const std::int32_t* ObjectEventList(RunHeader& header, const ObjectHeader& object, std::int32_t n);

// The list of the code's system condition, with trigger 1; the run
// header's event code stays.
void RaiseSystemEvent(RunHeader& header, std::uint32_t code);
// Sets the event code and clears the trigger extra, then as above when
// the list holds a group.
void RaiseSystemEventWithCode(RunHeader& header, ObjectHeader* object, std::uint32_t code);
// Sets the event code, then the list of the code's condition in the
// object's own table, with the object as trigger.
void RaiseObjectEvent(RunHeader& header, ObjectHeader* object, std::uint32_t code);

}  // namespace qvx::player
