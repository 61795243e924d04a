// The service-table slots through which extensions raise their own
// conditions: at once (slots 1 and 25) or queued for the cycle's end
// (slots 2 and 6). Each runs under the object's application, so that a
// sub-application's object raises in its own frame, and does nothing while
// that frame is paused.
#pragma once

#include "qvx/abi.h"
#include "qvx/object_header.h"

namespace qvx::player {

// Extension condition n: bit 15 of n set, p points at the two trigger
// parameters; else p is parameter 1 and parameter 2 is 0.
Word QVX_STDCALL GenerateEvent(ObjectHeader* object, Word n, Word p);
Word QVX_STDCALL PushEvent(ObjectHeader* object, Word n, Word p);
// As PushEvent, with the object's object-info number as the trigger extra.
Word QVX_STDCALL PushEventForObject(ObjectHeader* object, Word n, Word p);
// The condition at trigger-table index `index` (n + 81), with the two
// trigger parameters `pair` points at.
Word QVX_STDCALL GenerateEventWithParameters(ObjectHeader* object, Word index, Word pair);

}  // namespace qvx::player
