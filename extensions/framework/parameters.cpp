/*
 * Reads action and condition parameters through the getActionParameter service; each typed reader
 * picks the kind to ask for and reinterprets the returned word.
 */
#include "framework/parameters.h"

#include <bit>

#include "framework/services.h"

namespace qvx::extension {

namespace {

Word ReadParameter(ObjectHeader* runData, Word kind) {
  return ServicesOf(runData).getActionParameter(runData, kind, 0);
}

}  // namespace

std::int32_t ReadIntegerParameter(ObjectHeader* runData) {
  return static_cast<std::int32_t>(ReadParameter(runData, kParameterInteger));
}

float ReadFloatParameter(ObjectHeader* runData) {
  // A bit copy, since a value cast would turn 0x3F800000 into 1065353216.0f instead of 1.0f.
  return std::bit_cast<float>(static_cast<std::uint32_t>(ReadParameter(runData, kParameterFloat)));
}

ObjectHeader* ReadObjectParameter(ObjectHeader* runData) {
  return reinterpret_cast<ObjectHeader*>(ReadParameter(runData, kParameterAsEvaluated));
}

const char* ReadTextParameter(ObjectHeader* runData) {
  return reinterpret_cast<const char*>(ReadParameter(runData, kParameterAsEvaluated));
}

}  // namespace qvx::extension
