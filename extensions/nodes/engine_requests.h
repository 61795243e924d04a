// The plug-ins' side of the engine contract: recognising the Lumbrix Engine
// object, trusting a stored one before each request, and making a request.
// Everything is synchronous on the runtime's thread: the records live on the
// sender's stack for the length of one call.
#pragma once

#include <cstdint>

#include "framework/object_lookup.h"
#include "qvx/engine_protocol.h"
#include "qvx/object_header.h"

namespace qvx::nodes {

// An object of the engine's kind, recognised by its identifier only.
inline bool IsEngineObject(const ObjectHeader* object) {
  return object != nullptr && object->identifier == kEngineIdentifier;
}

// Whether a stored engine may still be sent requests: it is set, it is still
// one of the frame of `runData`'s live objects, and the object at that
// address still carries the engine's identifier (another kind of object may
// have taken the address since).
bool IsEngineLive(const ObjectHeader* engine, const ObjectHeader* runData);

// Whether a Fixed Value names `stored`, the engine an object keeps: a live
// object of the frame of `runData` of the engine's kind, at that address.
bool NamesStoredEngine(std::int32_t fixedValue, const ObjectHeader* stored, const ObjectHeader* runData);

// Calls the engine's request routine with (engine, code, input, reply). A
// request without a reply passes null; the sender has zeroed both records.
void SendEngineRequest(ObjectHeader* engine, EngineRequest code, EngineMessage& input, EngineMessage* reply);

// Every engine object of the frame of `runData`, in table order.
template <typename Visit>
void ForEachEngineObject(const ObjectHeader* runData, Visit visit) {
  extension::VisitLiveObjects(runData, [&visit](ObjectHeader& object) {
    if (object.identifier == kEngineIdentifier) visit(&object);
    return false;
  });
}

// Converts a float the engine handed back, or a value computed from one, to
// an integer, truncating toward zero; values beyond the integer range
// saturate and NaN gives 0.
std::int32_t TruncateToInteger(double value);
inline std::int32_t TruncateToInteger(float value) { return TruncateToInteger(static_cast<double>(value)); }

}  // namespace qvx::nodes
