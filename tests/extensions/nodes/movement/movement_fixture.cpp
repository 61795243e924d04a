/*
 * Supplies what the movement suites share: the plug-in's linked-in exports gathered in one table,
 * engines that answer position requests, and nodes whose positions those engines know. The engines
 * a test gets from NewEngine read and write the same positions_ map, so a movement's effect can be
 * read there or in an engine's call log. A node has to be entered through NewNode before an engine
 * will answer for it.
 */
#include "extensions/nodes/movement/movement_fixture.h"

#include <algorithm>

#include "qvx/object_create_params.h"
#include "qvx/run_header.h"
#include "qvx/run_object_infos.h"
#include "qvx/runtime_globals.h"

extern "C" {
// C linkage puts no parameter types into the symbol names, so a signature here that drifts from
// the plug-in's own is not reported at link time as a C++ mismatch would be.
std::int32_t QVX_STDCALL GetInfos(std::int32_t query);
std::int32_t QVX_STDCALL GetRunObjectInfos(RuntimeGlobals* globals, RunObjectInfos* infos);
std::int32_t QVX_STDCALL GetRunObjectDataSize(RunHeader* runHeader, const std::byte* editData);
std::int32_t QVX_STDCALL CreateRunObject(ObjectHeader* runData, const std::byte* editData,
                                         const ObjectCreateParams* params);
std::int32_t QVX_STDCALL DestroyRunObject(ObjectHeader* runData, qvx::Bool32 fast);
std::int32_t QVX_STDCALL HandleRunObject(ObjectHeader* runData);
}

namespace qvx::test {

namespace {

// Initialize answers 0 in every plug-in; nothing else of the loading is
// the plug-in's own.
Word QVX_STDCALL Initialize(RuntimeGlobals*, Word) { return 0; }

}  // namespace

const PluginExports& LinkedMovementExports() {
  static const PluginExports exports = {
      .initialize = &Initialize,
      .free = nullptr,
      .getInfos = &GetInfos,
      .getRunObjectInfos = &GetRunObjectInfos,
      .updateEditStructure = nullptr,
      .getRunObjectDataSize = &GetRunObjectDataSize,
      .createRunObject = &CreateRunObject,
      .destroyRunObject = &DestroyRunObject,
      .handleRunObject = &HandleRunObject,
  };
  return exports;
}

// The movement object adds no node: no add-or-update code is kept.
MovementTest::MovementTest() : harness_(LinkedMovementExports(), -1, 0) {}

FakeEngine& MovementTest::NewEngine() {
  FakeEngine& engine = harness_.AddEngine();
  engine.OnRequest(kRequestGetNodePositionOfObject, [this](const EngineMessage& input, EngineMessage* reply) {
    const auto known = positions_.find(input.Address<ObjectHeader>(MessageSlot::k88));
    // An unknown node leaves the reply as it came, with the flag not raised here. Tests erase a
    // node from positions_ to get this answer.
    if (reply == nullptr || known == positions_.end()) return;
    reply->flag = 1;
    std::copy(known->second.begin(), known->second.end(), reply->vector);
  });
  engine.OnRequest(kRequestSetNodePositionOfObject, [this](const EngineMessage& input, EngineMessage*) {
    const auto known = positions_.find(input.Address<ObjectHeader>(MessageSlot::k88));
    // Only an entry that exists is changed, so a set request cannot make an erased node known
    // again.
    if (known != positions_.end()) known->second = {input.vector[0], input.vector[1], input.vector[2]};
  });
  return engine;
}

ObjectHeader* MovementTest::NewNode(Vector3 position) {
  ObjectHeader* node = harness_.AddOtherObject();
  positions_[node] = position;
  return node;
}

// Reads the engine's call log, so Forget on the engine also drops the positions sent before it.
std::vector<Vector3> MovementTest::SentPositions(const FakeEngine& engine) const {
  std::vector<Vector3> sent;
  for (const EngineCall& call : engine.calls) {
    if (call.code == kRequestSetNodePositionOfObject) {
      sent.push_back({call.input.vector[0], call.input.vector[1], call.input.vector[2]});
    }
  }
  return sent;
}

}  // namespace qvx::test
