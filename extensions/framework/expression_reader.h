// How expressions read their parameters. Every plug-in object owns one
// reader, whose address is its first own field; the reader's step is "read
// the first parameter" whenever no expression of the object is being
// evaluated, and every expression routine saves and restores it around its
// body, so an expression of the same object nested inside a parameter reads
// from its own first parameter and leaves the outer one's position alone.
#pragma once

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/object_header.h"

namespace qvx::extension {

// (run data, p, type): type 0 integer, 1 8-bit text address, 2 float bits.
using ReadStep = Word(QVX_STDCALL*)(ObjectHeader* runData, Word p, Word type);

struct ExpressionParameterReader {
  ObjectHeader* runData;
  ReadStep step;
};

QVX_ASSERT_SIZE_I686(ExpressionParameterReader, 8);

Word QVX_STDCALL ReadFirstExpressionParameter(ObjectHeader* runData, Word p, Word type);
Word QVX_STDCALL ReadNextExpressionParameter(ObjectHeader* runData, Word p, Word type);

// The reader kept at the plug-in's own-fields offset.
ExpressionParameterReader*& ReaderOf(ObjectHeader* runData);

// Creates the object's reader; false when it cannot be allocated.
bool CreateExpressionParameterReader(ObjectHeader* runData);
void DestroyExpressionParameterReader(ObjectHeader* runData);

// Parameters of the running expression, in order (p as the routine got it).
std::int32_t ReadIntegerArgument(ObjectHeader* runData, Word p);
float ReadFloatArgument(ObjectHeader* runData, Word p);
const char* ReadTextArgument(ObjectHeader* runData, Word p);

using ExpressionBody = Word (*)(ObjectHeader* runData, Word p);

// The routine of an expression: runs its body with the reader at the first
// parameter and puts the reader's step back afterwards.
template <ExpressionBody Body>
Word QVX_STDCALL ExpressionWrapper(ObjectHeader* runData, Word p) {
  ExpressionParameterReader* reader = ReaderOf(runData);
  const ReadStep saved = reader->step;
  reader->step = &ReadFirstExpressionParameter;
  const Word result = Body(runData, p);
  reader->step = saved;
  return result;
}

}  // namespace qvx::extension
