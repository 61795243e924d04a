// Routines that the tables of every plug-in share.
#pragma once

#include "qvx/abi.h"
#include "qvx/object_header.h"

namespace qvx::extension {

// The routine of every entry that does nothing: (run data, p1, p2) -> 0. It
// is also the body of the edit-time exports that answer 0 to three
// arguments (EditProp and its row).
extern "C" Word QVX_STDCALL EmptyRoutine(ObjectHeader* runData, Word p1, Word p2);

using ActionBody = void (*)(ObjectHeader* runData, Word p1, Word p2);

// The routine of an action whose implementation returns nothing.
template <ActionBody Body>
Word QVX_STDCALL ActionThunk(ObjectHeader* runData, Word p1, Word p2) {
  Body(runData, p1, p2);
  return 0;
}

}  // namespace qvx::extension
