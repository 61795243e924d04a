/*
 * Defines the shared do-nothing routine once; its three arguments are ignored.
 */
#include "framework/routines.h"

namespace qvx::extension {

extern "C" Word QVX_STDCALL EmptyRoutine(ObjectHeader*, Word, Word) { return 0; }

}  // namespace qvx::extension
