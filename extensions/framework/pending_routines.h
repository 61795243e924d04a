// Routines of entries whose behaviour is not built yet. Each entry is
// registered with its number, text, flags and parameters, so that the
// numbers the application data stores reach the right row; until the
// plug-in's own work lands, its routine answers as nothing happened: an
// action does nothing, a condition is false, an expression gives 0, 0.0 or
// the empty text by its declared type. An entry leaves these routines when
// its work lands.
#pragma once

#include "qvx/abi.h"
#include "qvx/object_header.h"

namespace qvx::extension {

Word QVX_STDCALL PendingAction(ObjectHeader* runData, Word p1, Word p2);
Word QVX_STDCALL PendingCondition(ObjectHeader* runData, Word p1, Word p2);
Word QVX_STDCALL PendingIntegerExpression(ObjectHeader* runData, Word p);
Word QVX_STDCALL PendingFloatExpression(ObjectHeader* runData, Word p);
Word QVX_STDCALL PendingTextExpression(ObjectHeader* runData, Word p);

}  // namespace qvx::extension
