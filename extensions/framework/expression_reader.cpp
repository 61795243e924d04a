/*
 * Fetches an expression's arguments through the step held in the object's reader. The typed
 * readers call that step with their type code; the first call switches it, so later calls ask the
 * service for the next parameter. The reader must therefore exist before any argument is read, and
 * arguments are read in order.
 */
#include "framework/expression_reader.h"

#include <bit>
#include <cstddef>
#include <new>

#include "framework/plugin_definition.h"
#include "framework/services.h"

namespace qvx::extension {

Word QVX_STDCALL ReadFirstExpressionParameter(ObjectHeader* runData, Word p, Word type) {
  ReaderOf(runData)->step = &ReadNextExpressionParameter;
  return ServicesOf(runData).getFirstExpressionParameter(runData, type, p);
}

Word QVX_STDCALL ReadNextExpressionParameter(ObjectHeader* runData, Word p, Word type) {
  return ServicesOf(runData).getNextExpressionParameter(runData, type, p);
}

ExpressionParameterReader*& ReaderOf(ObjectHeader* runData) {
  auto* field = reinterpret_cast<std::byte*>(runData) + kPlugin.ownFieldsOffset;
  return *reinterpret_cast<ExpressionParameterReader**>(field);
}

bool CreateExpressionParameterReader(ObjectHeader* runData) {
  auto* reader = new (std::nothrow) ExpressionParameterReader{runData, &ReadFirstExpressionParameter};
  // Stored even when the allocation failed: the field is then null, which
  // DestroyExpressionParameterReader can delete without effect.
  ReaderOf(runData) = reader;
  return reader != nullptr;
}

void DestroyExpressionParameterReader(ObjectHeader* runData) {
  delete ReaderOf(runData);
  ReaderOf(runData) = nullptr;
}

namespace {

Word ReadArgument(ObjectHeader* runData, Word p, Word type) {
  const ExpressionParameterReader* reader = ReaderOf(runData);
  return reader->step(reader->runData, p, type);
}

}  // namespace

std::int32_t ReadIntegerArgument(ObjectHeader* runData, Word p) {
  return static_cast<std::int32_t>(ReadArgument(runData, p, kParameterInteger));
}

float ReadFloatArgument(ObjectHeader* runData, Word p) {
  // The word carries the float's bits, not its value: 0x3F800000 reads as 1.0f.
  return std::bit_cast<float>(static_cast<std::uint32_t>(ReadArgument(runData, p, kParameterFloat)));
}

const char* ReadTextArgument(ObjectHeader* runData, Word p) {
  return reinterpret_cast<const char*>(ReadArgument(runData, p, kParameterText));
}

}  // namespace qvx::extension
