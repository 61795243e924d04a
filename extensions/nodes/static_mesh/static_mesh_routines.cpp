#include "nodes/static_mesh/static_mesh_routines.h"

#include <cstring>

#include "framework/edit_data.h"
#include "framework/parameters.h"
#include "framework/results.h"
#include "nodes/engine_requests.h"
#include "nodes/mesh_layer.h"
#include "nodes/node_engine.h"
#include "nodes/static_mesh/static_mesh_run_data.h"
#include "qvx/runtime_globals.h"

namespace qvx::nodes::static_mesh {

namespace {

// A static mesh's 2D object has a fixed size.
constexpr std::int32_t kObjectSize = 32;

std::size_t PathLength(const MeshFileName& path) { return strnlen(path.data(), path.size()); }

Word LoadMesh(ObjectHeader* node, std::uint8_t octree) {
  const char* name = extension::ReadTextParameter(node);
  StaticMeshRunData& mesh = StaticMeshOf(node);
  if (name == nullptr) return 0;
  const std::size_t length = strnlen(name, mesh.meshPath.size());
  if (length == mesh.meshPath.size()) return 0;
  std::memcpy(mesh.meshPath.data(), name, length + 1);
  mesh.octree = octree;
  ObjectHeader* engine = LiveEngineOf(node);
  if (engine == nullptr) {
    // The mesh is loaded when an engine next adds the node.
    mesh.handle = 0;
    return 0;
  }
  // The engine loads a mesh when it adds a node: drop the node first.
  EngineMessage removal = NodeRequest(node, engine);
  SendEngineRequest(engine, kReqRemoveNode, removal, nullptr);
  mesh.handle = 0;
  SendNodeUpdate(node, engine);
  return 0;
}

}  // namespace

Word QVX_STDCALL LoadStaticMesh(ObjectHeader* node, Word, Word) { return LoadMesh(node, 0); }
Word QVX_STDCALL LoadOctreeStaticMesh(ObjectHeader* node, Word, Word) { return LoadMesh(node, 1); }

Word QVX_STDCALL HasStaticMeshLoaded(ObjectHeader* node, Word, Word) {
  const StaticMeshRunData& mesh = StaticMeshOf(node);
  return mesh.engine != nullptr && mesh.handle != 0 ? 1 : 0;
}

Word QVX_STDCALL IsStaticMeshOctree(ObjectHeader* node, Word, Word) { return StaticMeshOf(node).octree; }

Word StaticMeshPath(ObjectHeader* node, Word) {
  const MeshFileName& path = StaticMeshOf(node).meshPath;
  return extension::TextResult(node, {path.data(), PathLength(path)});
}

std::int32_t CreateStaticMesh(ObjectHeader* node, const std::byte* editData, const ObjectCreateParams* params) {
  const extension::EditDataView edit(editData);
  node->x = params->x;
  node->y = params->y;
  node->width = kObjectSize;
  node->height = kObjectSize;
  StaticMeshRunData& mesh = StaticMeshOf(node);
  // The path stays terminated whatever the edit data holds.
  edit.Copy(edit::kMeshPath, mesh.meshPath.data(), mesh.meshPath.size() - 1);
  mesh.meshPath.back() = '\0';
  mesh.octree = edit.Read<std::uint8_t>(edit::kOctree);
  CreateNodeFromEditData(node, edit, edit::kNodeSettings, *params);
  CreateMaterialSlots(node);
  return 0;
}

void DestroyStaticMesh(ObjectHeader* node, Bool32) {
  RemoveNodeOnDestroy(node);
  DestroyMaterialSlots(node);
}

}  // namespace qvx::nodes::static_mesh

extern "C" {

// The runtime may move a path stored at authoring time to where the
// application now runs; it rewrites up to the whole 260-byte field, so a
// definition whose edit data does not hold the field whole is left alone.
void QVX_STDCALL UpdateFileNames(RuntimeGlobals*, qvx::Word value, std::byte* editData,
                                 qvx::nodes::static_mesh::RelocatePath relocate) {
  namespace edit = qvx::nodes::static_mesh::edit;
  if (editData == nullptr || relocate == nullptr) return;
  const qvx::extension::EditDataView view(editData);
  if (!view.Holds(edit::kMeshPath, qvx::nodes::kMeshFileNameSize)) return;
  auto* path = reinterpret_cast<char*>(editData + edit::kMeshPath);
  if (path[0] == '\0') return;
  relocate(value, path);
}

}  // extern "C"
