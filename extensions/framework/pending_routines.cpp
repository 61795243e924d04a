/*
 * Routines that ignore their parameters and give an empty answer; the float and text ones need the
 * run data because FloatResult and TextResult deliver their results.
 */
#include "framework/pending_routines.h"

#include "framework/results.h"

namespace qvx::extension {

Word QVX_STDCALL PendingAction(ObjectHeader*, Word, Word) { return 0; }
Word QVX_STDCALL PendingCondition(ObjectHeader*, Word, Word) { return 0; }
Word QVX_STDCALL PendingIntegerExpression(ObjectHeader*, Word) { return 0; }
Word QVX_STDCALL PendingFloatExpression(ObjectHeader* runData, Word) { return FloatResult(runData, 0.0f); }
Word QVX_STDCALL PendingTextExpression(ObjectHeader* runData, Word) { return TextResult(runData, {}); }

}  // namespace qvx::extension
