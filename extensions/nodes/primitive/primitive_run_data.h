// The run data of a primitive mesh node, which the engine reads in place:
// the node base's fields, the shape and its eighteen parameters, the mesh
// layer's fields.
#pragma once

#include <cstdint>

#include "framework/run_data.h"
#include "nodes/node_definition.h"

namespace qvx::nodes::primitive {

inline constexpr std::uint32_t kObjectFlags = 0x911;

// The shape numbers, clamped to this range by the action that sets them.
inline constexpr std::int16_t kCube = 0;
inline constexpr std::int16_t kCone = 6;

// The shape parameters, laid out alike in the edit data and the run data;
// the engine picks those its shape needs.
struct PrimitiveParameters {
  float cubeSize;
  float sphereRadius;
  std::int32_t spherePolygonCount;
  std::int32_t cylinderTesselation;  // also the tube's
  std::int32_t coneTesselation;
  float cylinderHeight;  // also the tube's
  float totalHeight;     // the arrow's, or the cone's height
  float cylinderDiameter;  // or the tube's thickness
  float coneDiameter;      // the cone's base, or the tube's diameter
  float tileSizeX;
  float tileSizeY;
  std::int32_t tileCountX;
  std::int32_t tileCountY;
  float textureRepeatCountX;
  float textureRepeatCountY;
  float hillCountX;
  float hillCountY;
  float hillHeight;
};

QVX_ASSERT_SIZE(PrimitiveParameters, 72);

struct PrimitiveRunData {
  extension::RuntimeObjectParts<kObjectFlags> runtime;
  extension::ExpressionParameterReader* reader;
  std::int16_t transposition;
  std::uint8_t unused642[10];
  NodeFields node;
  PrimitiveParameters parameters;
  std::int16_t type;
  std::uint8_t geometryChanged;  // set before an update after a change of shape; never cleared here
  std::uint8_t unused891;
  MaterialSlotList* materialSlots;
  ObjectHeader* engine;
  std::uint32_t handle;
  MeshFileName fileName;
};

QVX_ASSERT_SIZE_I686(PrimitiveRunData, 1164);
QVX_ASSERT_OFFSET_I686(PrimitiveRunData, reader, 636);
QVX_ASSERT_OFFSET_I686(PrimitiveRunData, transposition, 640);
QVX_ASSERT_OFFSET_I686(PrimitiveRunData, node, 652);
QVX_ASSERT_OFFSET_I686(PrimitiveRunData, node.rotation, 664);
QVX_ASSERT_OFFSET_I686(PrimitiveRunData, node.scale, 676);
QVX_ASSERT_OFFSET_I686(PrimitiveRunData, node.visible, 688);
QVX_ASSERT_OFFSET_I686(PrimitiveRunData, node.culling, 690);
QVX_ASSERT_OFFSET_I686(PrimitiveRunData, node.debug, 692);
QVX_ASSERT_OFFSET_I686(PrimitiveRunData, node.useCollisions, 693);
QVX_ASSERT_OFFSET_I686(PrimitiveRunData, node.collisionRadius, 696);
QVX_ASSERT_OFFSET_I686(PrimitiveRunData, node.collisionTranslation, 708);
QVX_ASSERT_OFFSET_I686(PrimitiveRunData, node.firstResult, 720);
QVX_ASSERT_OFFSET_I686(PrimitiveRunData, node.firstResult.resultIndex, 800);
QVX_ASSERT_OFFSET_I686(PrimitiveRunData, node.autoAdd, 808);
QVX_ASSERT_OFFSET_I686(PrimitiveRunData, node.parent, 812);
QVX_ASSERT_OFFSET_I686(PrimitiveRunData, parameters, 816);
QVX_ASSERT_OFFSET_I686(PrimitiveRunData, type, 888);
QVX_ASSERT_OFFSET_I686(PrimitiveRunData, geometryChanged, 890);
QVX_ASSERT_OFFSET_I686(PrimitiveRunData, materialSlots, 892);
QVX_ASSERT_OFFSET_I686(PrimitiveRunData, engine, 896);
QVX_ASSERT_OFFSET_I686(PrimitiveRunData, handle, 900);
QVX_ASSERT_OFFSET_I686(PrimitiveRunData, fileName, 904);

// The edit data: the header, the parameters, the shape, then the node base's
// settings.
namespace edit {
inline constexpr std::uint16_t kSize = 176;
inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::size_t kParameters = 20;
inline constexpr std::size_t kType = 92;
inline constexpr NodeEditLayout kNodeSettings{.transposition = 94, .transform = 104, .autoAdd = 172};
inline constexpr std::size_t kEditorPosition = 96;
}  // namespace edit

inline PrimitiveRunData& PrimitiveOf(ObjectHeader* node) { return *reinterpret_cast<PrimitiveRunData*>(node); }

}  // namespace qvx::nodes::primitive
