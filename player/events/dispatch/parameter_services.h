// The services of the RunServiceTable through which an extension routine
// reads its further parameters and obtains the dispatchers (slots 4, 5,
// 17, 19, 24 and 28; slot 27 is AddToSelection, events/selection/
// condition_walk.h). Each is a standard-call routine whose first argument
// is the calling extension's ObjectHeader.
//
// Types a routine asks for: 0 integer, 1 string (8-bit for an extension of
// 8-bit strings), 2 float (its 32-bit pattern); slot 17 also takes -1, the
// word as the parameter gives it.
#pragma once

#include "qvx/abi.h"
#include "qvx/object_header.h"

namespace qvx::player {

inline constexpr std::int32_t kWantInteger = 0;
inline constexpr std::int32_t kWantString = 1;
inline constexpr std::int32_t kWantFloat = 2;
inline constexpr std::int32_t kWantAsGiven = -1;

// Slot 4: the first argument of the current expression (the token pointer
// moves over the expression's 10-byte token); slot 5: the next one (over
// the 6-byte separator).
Word QVX_STDCALL GetFirstExpressionParameter(ObjectHeader* object, Word type, Word unused);
Word QVX_STDCALL GetNextExpressionParameter(ObjectHeader* object, Word type, Word unused);
// Slot 17: the record parameter at the object's cursor, converted to the
// wanted type; the cursor moves to the next parameter. Past the record's
// last parameter, 0.
Word QVX_STDCALL GetActionParameter(ObjectHeader* object, Word wanted, Word unused);
// Slot 19: the value kept from the compared parameter 0 (else 1) of the
// current record as a float's bits (a string gives 0.0).
Word QVX_STDCALL GetComparisonValue(ObjectHeader* object, Word index, Word unused);
// Slot 24: a new DispatcherRecord (events/dispatch/dispatchers.h), from the
// library's heap; the runtime keeps no reference to it.
Word QVX_STDCALL CreateDispatcherRecord(ObjectHeader* unused1, Word unused2, Word unused3);
// Slot 28: the expression parameter at the cursor as an integer (a double
// goes through a 32-bit float and is truncated); the cursor moves on.
Word QVX_STDCALL GetExpressionParameter(ObjectHeader* object);

}  // namespace qvx::player
