#include <array>
#include <cstddef>
#include <cstring>

#include "framework/expression_reader.h"
#include "framework/parameters.h"
#include "framework/results.h"
#include "nodes/engine_requests.h"
#include "nodes/mesh_layer.h"
#include "nodes/node_engine.h"
#include "nodes/node_transform.h"

namespace qvx::nodes {

namespace {

// The format of request 96.
constexpr std::int32_t kObjFormat = 0;
constexpr std::int32_t kDaeFormat = 1;
// The corner of request 94.
constexpr std::int32_t kMinimumCorner = 0;
constexpr std::int32_t kMaximumCorner = 1;

// A mesh edit: where each of its parameters goes, in reading order (the
// integers to 56 or 60, the floats to the vector), and the fixed values of
// its other fields.
enum class Into : std::uint8_t { kFirst, kSecond, kX, kY, kZ };

struct MeshEdit {
  EngineRequest code;
  std::array<Into, 5> parameters;
  std::size_t count;
  std::int32_t second;  // unless a parameter goes there
  std::int32_t third;   // the component selector of 93, the deletion kind of 97
};

using enum Into;
// Request 93's component: 1 x, 2 y, 3 z, 0 all three, 99 the mesh origin.
constexpr MeshEdit kSetVertexX{kReqSetMeshVertex, {kFirst, kSecond, kX}, 3, 0, 1};
constexpr MeshEdit kSetVertexY{kReqSetMeshVertex, {kFirst, kSecond, kY}, 3, 0, 2};
constexpr MeshEdit kSetVertexZ{kReqSetMeshVertex, {kFirst, kSecond, kZ}, 3, 0, 3};
constexpr MeshEdit kSetVertex{kReqSetMeshVertex, {kFirst, kSecond, kX, kY, kZ}, 5, 0, 0};
constexpr MeshEdit kSetOrigin{kReqSetMeshVertex, {kFirst, kX, kY, kZ}, 4, 0, 99};
// Request 95's element at 60: 0 a vertex, 1 a face, whose vertex indices travel as floats.
constexpr MeshEdit kCreateVertex{kReqCreateMeshElement, {kFirst, kX, kY, kZ}, 4, 0, 0};
constexpr MeshEdit kCreateFace{kReqCreateMeshElement, {kFirst, kX, kY, kZ}, 4, 1, 0};
// Request 97's kind: 0 a vertex (vertex, then mesh, as the text shows
// them), 1 a face by its vertices, 2 a face by number; the faces' mesh goes to 60.
constexpr MeshEdit kDeleteVertex{kReqDeleteMeshElement, {kFirst, kSecond}, 2, 0, 0};
constexpr MeshEdit kDeleteFaceByVertices{kReqDeleteMeshElement, {kSecond, kX, kY, kZ}, 4, 0, 1};
constexpr MeshEdit kDeleteFaceByNumber{kReqDeleteMeshElement, {kSecond, kFirst}, 2, 0, 2};

// Reads the edit's parameters into one request, sent with a reply record
// that is passed and never read; nothing without a live engine.
Word EditMesh(ObjectHeader* node, const MeshEdit& edit) {
  ObjectHeader* engine = LiveEngineOf(node);
  if (engine == nullptr) return 0;
  EngineMessage input = NodeRequest(node, engine);
  input.second = edit.second;
  input.third = edit.third;
  for (std::size_t i = 0; i < edit.count; ++i) {
    switch (const Into into = edit.parameters[i]) {
      case kFirst: input.first = extension::ReadIntegerParameter(node); break;
      case kSecond: input.second = extension::ReadIntegerParameter(node); break;
      default: input.vector[static_cast<int>(into) - static_cast<int>(kX)] = extension::ReadFloatParameter(node);
    }
  }
  EngineMessage ignored{};
  SendEngineRequest(engine, edit.code, input, &ignored);
  return 0;
}

Word SaveNodeMesh(ObjectHeader* node, std::int32_t format) {
  const char* name = extension::ReadTextParameter(node);
  ObjectHeader* engine = LiveEngineOf(node);
  if (engine == nullptr || name == nullptr) return 0;
  MeshFileName& field = kNode.mesh.fileName.In(node);
  const std::size_t length = strnlen(name, field.size());
  if (length == field.size()) return 0;
  std::memcpy(field.data(), name, length + 1);
  EngineMessage input = NodeRequest(node, engine);
  input.first = format;
  input.second = format == kObjFormat ? 1 : 0;
  input.SetAddress(MessageSlot::k92, node);
  SendEngineRequest(engine, kReqSaveNodeMesh, input, nullptr);
  return 0;
}

// Fills `reply` from a live engine; false without one.
bool AskMesh(ObjectHeader* node, EngineRequest code, std::int32_t first, std::int32_t second, EngineMessage& reply) {
  ObjectHeader* engine = LiveEngineOf(node);
  if (engine == nullptr) return false;
  EngineMessage input = NodeRequest(node, engine);
  input.first = first;
  input.second = second;
  SendEngineRequest(engine, code, input, &reply);
  return true;
}

Word CountOf(ObjectHeader* node, EngineRequest code, std::int32_t mesh) {
  EngineMessage reply{};
  return AskMesh(node, code, 0, mesh, reply) ? reply.first : 0;
}

Word CornerValue(ObjectHeader* node, std::int32_t corner, Axis axis) {
  EngineMessage reply{};
  AskMesh(node, kReqGetMeshBoundingBox, corner, 0, reply);
  return extension::FloatResult(node, reply.vector[axis]);
}

}  // namespace

Word QVX_STDCALL SetNodeWorldRotationByAxis(ObjectHeader* node, Word, Word) {
  return RotateNodeByAxisAngle(node, RotationFrame::kWorld, AngleForm::kFloatAt16);
}

Word QVX_STDCALL SetNodeLocalRotationByAxis(ObjectHeader* node, Word, Word) {
  return RotateNodeByAxisAngle(node, RotationFrame::kLocal, AngleForm::kFloatAt16);
}

Word QVX_STDCALL SetMeshVertexX(ObjectHeader* node, Word, Word) { return EditMesh(node, kSetVertexX); }
Word QVX_STDCALL SetMeshVertexY(ObjectHeader* node, Word, Word) { return EditMesh(node, kSetVertexY); }
Word QVX_STDCALL SetMeshVertexZ(ObjectHeader* node, Word, Word) { return EditMesh(node, kSetVertexZ); }
Word QVX_STDCALL SetMeshVertex(ObjectHeader* node, Word, Word) { return EditMesh(node, kSetVertex); }
Word QVX_STDCALL SetMeshOrigin(ObjectHeader* node, Word, Word) { return EditMesh(node, kSetOrigin); }
Word QVX_STDCALL CreateMeshVertex(ObjectHeader* node, Word, Word) { return EditMesh(node, kCreateVertex); }
Word QVX_STDCALL CreateMeshFace(ObjectHeader* node, Word, Word) { return EditMesh(node, kCreateFace); }
Word QVX_STDCALL DeleteMeshVertex(ObjectHeader* node, Word, Word) { return EditMesh(node, kDeleteVertex); }
Word QVX_STDCALL DeleteMeshFaceByVertices(ObjectHeader* node, Word, Word) {
  return EditMesh(node, kDeleteFaceByVertices);
}
Word QVX_STDCALL DeleteMeshFaceById(ObjectHeader* node, Word, Word) { return EditMesh(node, kDeleteFaceByNumber); }

Word QVX_STDCALL SaveNodeMeshAsObj(ObjectHeader* node, Word, Word) { return SaveNodeMesh(node, kObjFormat); }
Word QVX_STDCALL SaveNodeMeshAsDae(ObjectHeader* node, Word, Word) { return SaveNodeMesh(node, kDaeFormat); }

Word NodeMeshCount(ObjectHeader* node, Word) {
  EngineMessage reply{};
  return AskMesh(node, kReqGetMeshCount, 0, 0, reply) ? reply.first : 0;
}

Word NodeMeshVertexCount(ObjectHeader* node, Word p) {
  return CountOf(node, kReqGetMeshVertexCount, extension::ReadIntegerArgument(node, p));
}

Word NodeMeshFaceCount(ObjectHeader* node, Word p) {
  return CountOf(node, kReqGetMeshFaceCount, extension::ReadIntegerArgument(node, p));
}

template <Axis A>
Word MeshAxis<A>::Vertex(ObjectHeader* node, Word p) {
  const std::int32_t mesh = extension::ReadIntegerArgument(node, p);
  const std::int32_t vertex = extension::ReadIntegerArgument(node, p);
  EngineMessage reply{};
  AskMesh(node, kReqGetMeshVertex, mesh, vertex, reply);
  return extension::FloatResult(node, reply.vector[A]);
}

template <Axis A>
Word MeshAxis<A>::BoundingBoxMinimum(ObjectHeader* node, Word) {
  return CornerValue(node, kMinimumCorner, A);
}

template <Axis A>
Word MeshAxis<A>::BoundingBoxMaximum(ObjectHeader* node, Word) {
  return CornerValue(node, kMaximumCorner, A);
}

template struct MeshAxis<kAxisX>;
template struct MeshAxis<kAxisY>;
template struct MeshAxis<kAxisZ>;

}  // namespace qvx::nodes
