#include <cstring>

#include "framework/expression_reader.h"
#include "framework/parameters.h"
#include "framework/results.h"
#include "nodes/engine_requests.h"
#include "nodes/mesh_layer.h"
#include "nodes/node_engine.h"

namespace qvx::nodes {

namespace {

// The selector of request 89 and the component selector of request 93.
constexpr std::int32_t kWorldRotation = 1;
constexpr std::int32_t kLocalRotation = 2;
constexpr std::int32_t kAllComponents = 0;
constexpr std::int32_t kMeshOrigin = 99;
// The element of request 95 and the deletion kind of request 97.
constexpr std::int32_t kVertexElement = 0;
constexpr std::int32_t kFaceElement = 1;
constexpr std::int32_t kDeleteVertex = 0;
constexpr std::int32_t kDeleteFaceByVertices = 1;
constexpr std::int32_t kDeleteFaceByNumber = 2;
// The format of request 96.
constexpr std::int32_t kObjFormat = 0;
constexpr std::int32_t kDaeFormat = 1;
// The corner of request 94.
constexpr std::int32_t kMinimumCorner = 0;
constexpr std::int32_t kMaximumCorner = 1;

void ReadFloats(ObjectHeader* node, float (&vector)[3]) {
  for (float& value : vector) value = extension::ReadFloatParameter(node);
}

// Sends a mesh edit whose reply the node passes and never reads.
void SendMeshEdit(ObjectHeader* engine, EngineRequest code, EngineMessage& input) {
  EngineMessage ignored{};
  SendEngineRequest(engine, code, input, &ignored);
}

Word RotateByAxis(ObjectHeader* node, std::int32_t selector) {
  ObjectHeader* engine = LiveEngineOf(node);
  if (engine == nullptr) return 0;
  EngineMessage input = NodeRequest(node, engine);
  ReadFloats(node, input.vector);
  input.wide = extension::ReadFloatParameter(node);
  input.second = selector;
  EngineMessage reply{};
  SendEngineRequest(engine, kReqRotateNodeByAxisAngle, input, &reply);
  // Whatever the reply holds, even the zeros of one the engine left alone.
  Vector3& rotation = RotationOf(node);
  for (int axis = 0; axis < 3; ++axis) rotation[axis] = reply.vector[axis];
  UpdateNode(node);
  return 0;
}

// Mesh m, vertex v, then the value of one component.
Word SetVertexComponent(ObjectHeader* node, Axis axis) {
  ObjectHeader* engine = LiveEngineOf(node);
  if (engine == nullptr) return 0;
  EngineMessage input = NodeRequest(node, engine);
  input.first = extension::ReadIntegerParameter(node);
  input.second = extension::ReadIntegerParameter(node);
  input.vector[axis] = extension::ReadFloatParameter(node);
  input.third = axis + 1;
  SendMeshEdit(engine, kReqSetMeshVertex, input);
  return 0;
}

// Mesh m, then three floats (a position or three vertex indices).
Word SendMeshAndVector(ObjectHeader* node, EngineRequest code, std::int32_t second, std::int32_t third) {
  ObjectHeader* engine = LiveEngineOf(node);
  if (engine == nullptr) return 0;
  EngineMessage input = NodeRequest(node, engine);
  input.first = extension::ReadIntegerParameter(node);
  ReadFloats(node, input.vector);
  input.second = second;
  input.third = third;
  SendMeshEdit(engine, code, input);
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
  return RotateByAxis(node, kWorldRotation);
}

Word QVX_STDCALL SetNodeLocalRotationByAxis(ObjectHeader* node, Word, Word) {
  return RotateByAxis(node, kLocalRotation);
}

Word QVX_STDCALL SetMeshVertexX(ObjectHeader* node, Word, Word) { return SetVertexComponent(node, kAxisX); }
Word QVX_STDCALL SetMeshVertexY(ObjectHeader* node, Word, Word) { return SetVertexComponent(node, kAxisY); }
Word QVX_STDCALL SetMeshVertexZ(ObjectHeader* node, Word, Word) { return SetVertexComponent(node, kAxisZ); }

Word QVX_STDCALL SetMeshVertex(ObjectHeader* node, Word, Word) {
  ObjectHeader* engine = LiveEngineOf(node);
  if (engine == nullptr) return 0;
  EngineMessage input = NodeRequest(node, engine);
  input.first = extension::ReadIntegerParameter(node);
  input.second = extension::ReadIntegerParameter(node);
  ReadFloats(node, input.vector);
  input.third = kAllComponents;
  SendMeshEdit(engine, kReqSetMeshVertex, input);
  return 0;
}

Word QVX_STDCALL SetMeshOrigin(ObjectHeader* node, Word, Word) {
  return SendMeshAndVector(node, kReqSetMeshVertex, 0, kMeshOrigin);
}

Word QVX_STDCALL CreateMeshVertex(ObjectHeader* node, Word, Word) {
  return SendMeshAndVector(node, kReqCreateMeshElement, kVertexElement, 0);
}

// The vertex indices travel as floats.
Word QVX_STDCALL CreateMeshFace(ObjectHeader* node, Word, Word) {
  return SendMeshAndVector(node, kReqCreateMeshElement, kFaceElement, 0);
}

// The vertex comes first, then the mesh, as the text shows them.
Word QVX_STDCALL DeleteMeshVertex(ObjectHeader* node, Word, Word) {
  ObjectHeader* engine = LiveEngineOf(node);
  if (engine == nullptr) return 0;
  EngineMessage input = NodeRequest(node, engine);
  input.first = extension::ReadIntegerParameter(node);
  input.second = extension::ReadIntegerParameter(node);
  input.third = kDeleteVertex;
  SendMeshEdit(engine, kReqDeleteMeshElement, input);
  return 0;
}

// The two face deletions send the mesh at 60.
Word QVX_STDCALL DeleteMeshFaceByVertices(ObjectHeader* node, Word, Word) {
  ObjectHeader* engine = LiveEngineOf(node);
  if (engine == nullptr) return 0;
  EngineMessage input = NodeRequest(node, engine);
  input.second = extension::ReadIntegerParameter(node);
  ReadFloats(node, input.vector);
  input.third = kDeleteFaceByVertices;
  SendMeshEdit(engine, kReqDeleteMeshElement, input);
  return 0;
}

Word QVX_STDCALL DeleteMeshFaceById(ObjectHeader* node, Word, Word) {
  ObjectHeader* engine = LiveEngineOf(node);
  if (engine == nullptr) return 0;
  EngineMessage input = NodeRequest(node, engine);
  input.second = extension::ReadIntegerParameter(node);
  input.first = extension::ReadIntegerParameter(node);
  input.third = kDeleteFaceByNumber;
  SendMeshEdit(engine, kReqDeleteMeshElement, input);
  return 0;
}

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
