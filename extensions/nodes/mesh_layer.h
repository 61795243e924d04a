// What the mesh nodes (primitive and static mesh) add to the node base:
// material slots, turning about an axis, editing and asking about the
// vertices and faces of the node's meshes, and saving its geometry. The
// meshes live in the engine: every operation is one request to a live
// engine, and the node keeps only its material slots and the name of the
// file being saved.
#pragma once

#include <cstddef>
#include <cstdint>

#include "nodes/node_definition.h"
#include "qvx/abi.h"
#include "qvx/object_header.h"

namespace qvx::nodes {

// The slot list grows only up to this many slots; an index beyond, or a
// negative one, names no slot.
inline constexpr std::int32_t kMaxMaterialSlots = 4096;

// The node's empty slot list, made at creation and freed at destruction.
void CreateMaterialSlots(ObjectHeader* node);
void DestroyMaterialSlots(ObjectHeader* node);

// "Load Material %0 into index %1": with a live engine, the slot takes the
// Material Cache Object's Fixed Value (0 clears it) and the engine is told.
Word QVX_STDCALL LoadNodeMaterialIntoSlot(ObjectHeader* node, Word, Word);
// "%o : Has loaded a material at %0" and "%o : Has loaded material: %0 at %1",
// from the node's own list.
Word QVX_STDCALL HasNodeMaterialInSlot(ObjectHeader* node, Word, Word);
Word QVX_STDCALL IsNodeMaterialInSlot(ObjectHeader* node, Word, Word);
// "ReqMaterialCount(": the engine's count of slots, 0 without a live engine.
Word NodeMaterialSlotCount(ObjectHeader* node, Word p);
// "ALoadedMaterial(": the slot's entry in the node's list, 0 outside it.
Word NodeMaterialInSlot(ObjectHeader* node, Word p);

// "Set World Rotation to %0, %1, %2 by %3" and "Set Local Rotation to %0, %1,
// %2 by %3": the engine turns the node and hands back its new rotation.
Word QVX_STDCALL SetNodeWorldRotationByAxis(ObjectHeader* node, Word, Word);
Word QVX_STDCALL SetNodeLocalRotationByAxis(ObjectHeader* node, Word, Word);

// Mesh edits: nothing without a live engine.
Word QVX_STDCALL SetMeshVertexX(ObjectHeader* node, Word, Word);
Word QVX_STDCALL SetMeshVertexY(ObjectHeader* node, Word, Word);
Word QVX_STDCALL SetMeshVertexZ(ObjectHeader* node, Word, Word);
Word QVX_STDCALL SetMeshVertex(ObjectHeader* node, Word, Word);
Word QVX_STDCALL SetMeshOrigin(ObjectHeader* node, Word, Word);
Word QVX_STDCALL CreateMeshVertex(ObjectHeader* node, Word, Word);
Word QVX_STDCALL CreateMeshFace(ObjectHeader* node, Word, Word);
Word QVX_STDCALL DeleteMeshVertex(ObjectHeader* node, Word, Word);
Word QVX_STDCALL DeleteMeshFaceByVertices(ObjectHeader* node, Word, Word);
Word QVX_STDCALL DeleteMeshFaceById(ObjectHeader* node, Word, Word);

// "Save As Static Mesh: %0 .OBJ" and "... .DAE": the engine writes the file
// whose name it reads from the node's file-name field. A name that does not
// fit the field is refused: nothing is stored or sent.
Word QVX_STDCALL SaveNodeMeshAsObj(ObjectHeader* node, Word, Word);
Word QVX_STDCALL SaveNodeMeshAsDae(ObjectHeader* node, Word, Word);

// Mesh queries: they read their arguments first, then give the engine's
// answer, or 0 (0.0 for the float ones, still marked as floats) without a
// live engine. The counts are integers.
Word NodeMeshCount(ObjectHeader* node, Word p);        // "MeshCount("
Word NodeMeshVertexCount(ObjectHeader* node, Word p);  // "VertCount("
Word NodeMeshFaceCount(ObjectHeader* node, Word p);    // "FaceCount("

template <Axis A>
struct MeshAxis {
  static Word Vertex(ObjectHeader* node, Word p);          // "VertX(" ...
  static Word BoundingBoxMinimum(ObjectHeader* node, Word p);  // "BBMinX(" ...
  static Word BoundingBoxMaximum(ObjectHeader* node, Word p);  // "BBMaxX(" ...
};

extern template struct MeshAxis<kAxisX>;
extern template struct MeshAxis<kAxisY>;
extern template struct MeshAxis<kAxisZ>;

}  // namespace qvx::nodes
