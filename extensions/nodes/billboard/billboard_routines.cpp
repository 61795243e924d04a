#include "nodes/billboard/billboard_routines.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "framework/edit_data.h"
#include "nodes/engine_requests.h"
#include "qvx/runtime_globals.h"

namespace qvx::nodes::billboard {

namespace {

constexpr std::int32_t kMaterialSlot = 0;
constexpr std::int32_t kOpaque = 255;

}  // namespace

template <VertexColour BillboardRunData::*Vertices>
Word QVX_STDCALL SetBillboardVertexAlpha(ObjectHeader* node, Word, Word) {
  const std::int32_t alpha = std::clamp(extension::ReadIntegerParameter(node), 0, kOpaque);
  (BillboardOf(node).*Vertices).alpha = static_cast<std::int16_t>(alpha);
  UpdateNode(node);
  return 0;
}

template Word QVX_STDCALL SetBillboardVertexAlpha<&BillboardRunData::top>(ObjectHeader*, Word, Word);
template Word QVX_STDCALL SetBillboardVertexAlpha<&BillboardRunData::bottom>(ObjectHeader*, Word, Word);

Word QVX_STDCALL LoadBillboardMaterial(ObjectHeader* node, Word, Word) {
  const std::int32_t material = extension::ReadIntegerParameter(node);
  std::int32_t& loaded = BillboardOf(node).material;
  // A new material, or taking a loaded one off; nothing else is sent.
  const bool change = material > 0 ? material != loaded : material == 0 && loaded != 0;
  if (!change) return 0;
  ObjectHeader* engine = LiveEngineOf(node);
  if (engine == nullptr) return 0;
  loaded = material;
  EngineMessage input = NodeRequest(node, engine);
  input.first = kMaterialSlot;
  input.SetValue(MessageSlot::k92, static_cast<std::uint32_t>(material));
  SendEngineRequest(engine, kReqLoadMaterialIntoSlot, input, nullptr);
  return 0;
}

Word QVX_STDCALL HasBillboardMaterial(ObjectHeader* node, Word, Word) {
  return BillboardOf(node).material != 0 ? 1 : 0;
}

Word QVX_STDCALL IsBillboardMaterial(ObjectHeader* node, Word, Word) {
  return extension::ReadIntegerParameter(node) == BillboardOf(node).material ? 1 : 0;
}

Word BillboardMaterial(ObjectHeader* node, Word) { return BillboardOf(node).material; }

Word QVX_STDCALL ZeroFloatExpression(ObjectHeader* runData, Word) { return extension::FloatResult(runData, 0.0f); }

std::int32_t CreateBillboard(ObjectHeader* node, const std::byte* editData, const ObjectCreateParams* params) {
  const extension::EditDataView edit(editData);
  node->x = params->x;
  node->y = params->y;
  CreateNodeFromEditData(node, edit, edit::kNodeSettings, *params);
  BillboardRunData& billboard = BillboardOf(node);
  // Nothing is clamped: the engine takes the settings as the author gave them.
  billboard.width = edit.Read<float>(edit::kWidth);
  billboard.height = edit.Read<float>(edit::kHeight);
  billboard.top = {edit.Read<std::uint32_t>(edit::kTopColour), edit.Read<std::int16_t>(edit::kTopAlpha), {}};
  billboard.bottom = {edit.Read<std::uint32_t>(edit::kBottomColour), edit.Read<std::int16_t>(edit::kBottomAlpha), {}};
  billboard.material = 0;
  return 0;
}

}  // namespace qvx::nodes::billboard

extern "C" {

// Edit data of version 1 (or of any version but 2) becomes version 2: what
// the stored size holds of the first 116 bytes is kept, the rest is zero,
// and versions 0 and 1, which had no transposition, get none. The runtime
// copies the block over the stored edit data and frees it.
HGLOBAL QVX_STDCALL UpdateEditStructure(RuntimeGlobals*, const std::byte* editData) {
  namespace edit = qvx::nodes::billboard::edit;
  using qvx::extension::ReadEditField;
  using qvx::extension::WriteEditField;
  const auto version = ReadEditField<std::uint32_t>(editData, qvx::extension::kEditDataVersionOffset);
  if (version == edit::kVersion) return nullptr;
  HGLOBAL handle = GlobalAlloc(GMEM_ZEROINIT, edit::kSize);
  if (handle == nullptr) return nullptr;
  auto* converted = static_cast<std::byte*>(GlobalLock(handle));
  if (converted == nullptr) {
    GlobalFree(handle);
    return nullptr;
  }
  const auto stored = ReadEditField<std::uint32_t>(editData, qvx::extension::kEditDataSizeOffset);
  std::memcpy(converted, editData, std::min<std::uint32_t>(stored, edit::kSize));
  if (version <= 1) WriteEditField<std::int16_t>(converted, edit::kTransposition, 0);
  WriteEditField<std::uint32_t>(converted, qvx::extension::kEditDataVersionOffset, edit::kVersion);
  WriteEditField<std::uint32_t>(converted, qvx::extension::kEditDataSizeOffset, edit::kSize);
  GlobalUnlock(handle);
  return handle;
}

}  // extern "C"
