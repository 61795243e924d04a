// The run data of a billboard node, which the engine reads in place. The
// billboard has no rotation and no scale, keeps the parent before the
// collision settings, and its own fields after them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/run_data.h"
#include "nodes/node_definition.h"

namespace qvx::nodes::billboard {

inline constexpr std::uint32_t kObjectFlags = 0x911;

// The colour and alpha of the top or bottom vertices.
struct VertexColour {
  std::uint32_t colour;  // as the runtime's colour parameters give it
  std::int16_t alpha;    // 0..255
  std::uint8_t unused[2];
};

struct BillboardRunData {
  extension::RuntimeObjectParts<kObjectFlags> runtime;
  extension::ExpressionParameterReader* reader;
  Vector3 position;
  std::uint8_t neverWritten[24];
  std::uint8_t visible;
  std::uint8_t unused677;
  std::int16_t culling;
  std::uint8_t debug;
  std::uint8_t unused681[3];
  std::int32_t parent;
  std::uint8_t useCollisions;
  std::uint8_t unused689[3];
  Vector3 collisionRadius;
  Vector3 collisionTranslation;
  CollisionResultBlock firstResult;
  std::uint8_t autoAdd;
  std::uint8_t unused805[3];
  float width;
  float height;
  VertexColour top;
  VertexColour bottom;
  std::int32_t material;  // Fixed Value of the Material Cache Object, 0 for none
  ObjectHeader* engine;
  std::uint32_t handle;
  std::int16_t transposition;
  std::uint8_t unused846[2];
};

QVX_ASSERT_SIZE(VertexColour, 8);
QVX_ASSERT_SIZE_I686(BillboardRunData, 848);
QVX_ASSERT_OFFSET_I686(BillboardRunData, reader, 636);
QVX_ASSERT_OFFSET_I686(BillboardRunData, position, 640);
QVX_ASSERT_OFFSET_I686(BillboardRunData, visible, 676);
QVX_ASSERT_OFFSET_I686(BillboardRunData, culling, 678);
QVX_ASSERT_OFFSET_I686(BillboardRunData, debug, 680);
QVX_ASSERT_OFFSET_I686(BillboardRunData, parent, 684);
QVX_ASSERT_OFFSET_I686(BillboardRunData, useCollisions, 688);
QVX_ASSERT_OFFSET_I686(BillboardRunData, collisionRadius, 692);
QVX_ASSERT_OFFSET_I686(BillboardRunData, collisionTranslation, 704);
QVX_ASSERT_OFFSET_I686(BillboardRunData, firstResult, 716);
QVX_ASSERT_OFFSET_I686(BillboardRunData, firstResult.entry, 792);
QVX_ASSERT_OFFSET_I686(BillboardRunData, firstResult.resultIndex, 796);
QVX_ASSERT_OFFSET_I686(BillboardRunData, firstResult.next, 800);
QVX_ASSERT_OFFSET_I686(BillboardRunData, autoAdd, 804);
QVX_ASSERT_OFFSET_I686(BillboardRunData, width, 808);
QVX_ASSERT_OFFSET_I686(BillboardRunData, height, 812);
QVX_ASSERT_OFFSET_I686(BillboardRunData, top, 816);
QVX_ASSERT_OFFSET_I686(BillboardRunData, top.alpha, 820);
QVX_ASSERT_OFFSET_I686(BillboardRunData, bottom, 824);
QVX_ASSERT_OFFSET_I686(BillboardRunData, bottom.alpha, 828);
QVX_ASSERT_OFFSET_I686(BillboardRunData, material, 832);
QVX_ASSERT_OFFSET_I686(BillboardRunData, engine, 836);
QVX_ASSERT_OFFSET_I686(BillboardRunData, handle, 840);
QVX_ASSERT_OFFSET_I686(BillboardRunData, transposition, 844);

// The node base's fields where the billboard keeps them; it has neither
// rotation nor scale.
constexpr NodeLayout BillboardLayout() {
  using R = BillboardRunData;
  return {
      .position = QVX_NODE_FIELD(R, position),
      .rotation = {},
      .scale = {},
      .visible = QVX_NODE_FIELD(R, visible),
      .culling = QVX_NODE_FIELD(R, culling),
      .debug = QVX_NODE_FIELD(R, debug),
      .useCollisions = QVX_NODE_FIELD(R, useCollisions),
      .collisionRadius = QVX_NODE_FIELD(R, collisionRadius),
      .collisionTranslation = QVX_NODE_FIELD(R, collisionTranslation),
      .firstResult = QVX_NODE_FIELD(R, firstResult),
      .autoAdd = QVX_NODE_FIELD(R, autoAdd),
      .parent = QVX_NODE_FIELD(R, parent),
      .engine = QVX_NODE_FIELD(R, engine),
      .handle = QVX_NODE_FIELD(R, handle),
      .transposition = QVX_NODE_FIELD(R, transposition),
  };
}

// The edit data (version 2): the header, the node base's settings (none
// between the position and visibility is read), the billboard's own, and
// the transposition mode, which version 1 lacks.
namespace edit {
inline constexpr std::uint16_t kSize = 116;
inline constexpr std::uint16_t kVersion = 2;
inline constexpr NodeEditLayout kNodeSettings{.transposition = 112, .transform = 20, .autoAdd = 110};
inline constexpr std::size_t kEditorPosition = 32;
inline constexpr std::size_t kWidth = 88;
inline constexpr std::size_t kHeight = 92;
inline constexpr std::size_t kTopColour = 96;
inline constexpr std::size_t kTopAlpha = 100;
inline constexpr std::size_t kBottomColour = 104;
inline constexpr std::size_t kBottomAlpha = 108;
inline constexpr std::size_t kTransposition = 112;
}  // namespace edit

inline BillboardRunData& BillboardOf(ObjectHeader* node) { return *reinterpret_cast<BillboardRunData*>(node); }

}  // namespace qvx::nodes::billboard
