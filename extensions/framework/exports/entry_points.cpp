// The run-time entry points whose answers depend on the plug-in: its
// information queries, its object information and the frames of its run
// objects. Exported under their own names through the plug-in's export
// table (exports.tsv); undecorated, callee-cleaned.
#include <cstddef>
#include <cstdint>

#include "framework/expression_reader.h"
#include "framework/plugin_definition.h"
#include "qvx/run_header.h"
#include "qvx/run_object_infos.h"
#include "qvx/runtime_globals.h"

using qvx::Bool32;
using qvx::extension::kPlugin;

extern "C" {

// Every Lumbrix plug-in works with 8-bit strings: query 8 answers 0.
std::int32_t QVX_STDCALL GetInfos(std::int32_t query) {
  switch (query) {
    case 0: return 0x300;
    case 2: return 0x100;
    case 6: return 2;
    case 7: return 0x11F;
    default: return 0;
  }
}

// Field by field: the record lives inside the runtime's own storage, whose
// byte 25 and whatever follows byte 34 are not the plug-in's to write.
std::int32_t QVX_STDCALL GetRunObjectInfos(RuntimeGlobals*, RunObjectInfos* infos) {
  infos->conditions = kPlugin.conditions.routines;
  infos->actions = kPlugin.actions.routines;
  infos->expressions = kPlugin.expressions.routines;
  infos->conditionCount = kPlugin.conditions.count;
  infos->actionCount = kPlugin.actions.count;
  infos->expressionCount = kPlugin.expressions.count;
  infos->editDataSize = kPlugin.editDataSize;
  infos->objectFlags = kPlugin.objectFlags;
  infos->hookPriority = qvx::kHookPriority;
  infos->unread26 = 0;
  infos->identifier = kPlugin.identifier;
  infos->editVersion = kPlugin.editVersion;
  return 1;
}

std::int32_t QVX_STDCALL GetRunObjectDataSize(RunHeader*, const std::byte*) { return kPlugin.runDataSize; }

// The runtime destroys the object again when the result is not 0, calling
// DestroyRunObject first; the run data arrives zero-filled.
std::int32_t QVX_STDCALL CreateRunObject(ObjectHeader* runData, const std::byte* editData,
                                         const ObjectCreateParams* params) {
  if (!qvx::extension::CreateExpressionParameterReader(runData)) return 1;
  return kPlugin.create != nullptr ? kPlugin.create(runData, editData, params) : 0;
}

std::int32_t QVX_STDCALL DestroyRunObject(ObjectHeader* runData, Bool32 fast) {
  if (kPlugin.destroy != nullptr) kPlugin.destroy(runData, fast);
  qvx::extension::DestroyExpressionParameterReader(runData);
  return 0;
}

std::int32_t QVX_STDCALL HandleRunObject(ObjectHeader* runData) { return kPlugin.handle(runData); }

}  // extern "C"
