#include "nodes/billboard/billboard_routines.h"

#include "framework/results.h"

namespace qvx::nodes::billboard {

Word QVX_STDCALL ZeroFloatExpression(ObjectHeader* runData, Word) { return extension::FloatResult(runData, 0.0f); }

}  // namespace qvx::nodes::billboard
