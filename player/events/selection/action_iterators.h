// The objects actions apply to. An action runs in passes: each pass applies
// it to one object of its list, and while objects remain the action asks
// for another pass. The iterator of an ObjectInfo or a qualifier's list
// starts again with every action run (the run header's action-run counter),
// moves on once per pass (the pass counter) and gives the same object to
// every parameter and expression of one pass; a list with fewer objects
// than the action's own wraps round, so that two lists pair their objects
// in turn.
#pragma once

#include <cstddef>
#include <cstdint>

#include "events/object_info.h"
#include "events/selection/object_lists.h"
#include "qvx/run_header.h"

namespace qvx::player {

// The object the current action applies to in the current pass, or null;
// `more` is set when objects remain after it. By ObjectInfo index, by a
// qualifier's list reference, or by either.
ObjectHeader* GetActionObject(RunHeader& header, std::int16_t index, bool& more);
ObjectHeader* GetActionObjectByQualifier(RunHeader& header, std::int16_t reference, bool& more);
ObjectHeader* GetActionObjectOfList(RunHeader& header, std::int16_t reference, bool& more);

// The next steps of the iterators, chosen as an action run starts: none,
// the same object again, the next selected object, the next instance.
ObjectHeader* NoActionObject(RunHeader& header, ObjectInfo& info);
ObjectHeader* RepeatActionObject(RunHeader& header, ObjectInfo& info);
ObjectHeader* NextSelectedActionObject(RunHeader& header, ObjectInfo& info);
ObjectHeader* NextInstanceActionObject(RunHeader& header, ObjectInfo& info);
ObjectHeader* NoActionObject(RunHeader& header, QualifierListHeader& list);
ObjectHeader* RepeatActionObject(RunHeader& header, QualifierListHeader& list);
ObjectHeader* NextSelectedActionObject(RunHeader& header, QualifierListHeader& list);
ObjectHeader* NextInstanceActionObject(RunHeader& header, QualifierListHeader& list);

// The object of the current pass of an action record from the list the
// reference names: an empty selection gives none. None marks the record
// kActionFoundNoObject; when more objects remain the record asks for
// another pass (kActionRepeats and the run header's repeat request).
ObjectHeader* TakeActionObject(RunHeader& header, std::int16_t reference, std::byte* record);
// The same for an object parameter (code 1) of the action record.
ObjectHeader* GetParameterObject(RunHeader& header, const std::byte* parameter, std::byte* record);
// The object an expression token of an object refers to: while actions run,
// the action iterator's (an emptied selection falls back to all
// instances); otherwise the first selected object of a list touched in
// this event, else its first instance; null when there is none.
ObjectHeader* GetExpressionObject(RunHeader& header, const std::byte* token);
// The same for the token at the expression's token pointer; null when the
// stream ends before the token's object data.
ObjectHeader* CurrentTokenObject(RunHeader& header);

// The run header's repeat request grows by one (it stops at its largest).
void RequestAnotherPass(EventState& state);

}  // namespace qvx::player
