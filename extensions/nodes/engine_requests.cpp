/*
 * Decides whether a stored engine can still be called, calls it through the routine pointer in the
 * engine's own run data, and turns floats into integers.
 */
#include "nodes/engine_requests.h"

#include <cmath>
#include <limits>

namespace qvx::nodes {

bool IsEngineLive(const ObjectHeader* engine, const ObjectHeader* runData) {
  // The frame test comes first: the identifier of a freed record is not to be read.
  return engine != nullptr && extension::IsObjectInFrame(engine, runData) && IsEngineObject(engine);
}

bool NamesStoredEngine(std::int32_t fixedValue, const ObjectHeader* stored, const ObjectHeader* runData) {
  const ObjectHeader* object = extension::FindObjectByFixedValue(fixedValue, runData);
  // The kind test rejects null, so an unset stored engine cannot match a lookup that found
  // nothing.
  return IsEngineObject(object) && object == stored;
}

// Checks nothing itself: the engine is dereferenced at once, so IsEngineLive must have held just
// before.
void SendEngineRequest(ObjectHeader* engine, EngineRequest code, EngineMessage& input, EngineMessage* reply) {
  reinterpret_cast<EngineRunData*>(engine)->request(engine, code, &input, reply);
}

std::int32_t TruncateToInteger(double value) {
  constexpr double kLimit = 2147483648.0;  // 2^31
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  if (value >= kLimit) return std::numeric_limits<std::int32_t>::max();
  if (value <= -kLimit) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

}  // namespace qvx::nodes
