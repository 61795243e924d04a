// Moving, turning and scaling a node, and reading those values back, from
// the node's own fields or from its engine. Setters store whatever arrives,
// also an unchanged value, and always send the update; getters refresh the
// stored value from a live engine first.
#pragma once

#include <cstdint>

#include "nodes/node_definition.h"
#include "qvx/abi.h"
#include "qvx/object_header.h"

namespace qvx::nodes {

enum class NodeVector { kPosition, kRotation, kScale };

template <NodeVector V, Axis A>
struct NodeVectorAxis {
  // "Set X Coordinate to %0", "Set X Angle to %0", "Set X Scale to %0"...
  static Word QVX_STDCALL Set(ObjectHeader* node, Word, Word);
  // The form that spares the engine a value equal to the stored one
  // (ordinary float comparison: a NaN always counts as a change).
  static Word QVX_STDCALL SetWhenChanged(ObjectHeader* node, Word, Word);
  // "X position of %o %0"...: the refreshed value truncated toward zero.
  static Word QVX_STDCALL Compare(ObjectHeader* node, Word, Word);
  // "XPosition(", "XRotation(", "XScale("...: the refreshed value.
  static Word Value(ObjectHeader* node, Word p);
  // "AbsoluteXPosition("...: the engine's world value, not stored, when the
  // node has a parent and a live engine; the stored relative value otherwise.
  static Word AbsoluteValue(ObjectHeader* node, Word p);
};

#define QVX_NODE_VECTOR_AXES(prefix)                                           \
  prefix struct NodeVectorAxis<NodeVector::kPosition, kAxisX>;                 \
  prefix struct NodeVectorAxis<NodeVector::kPosition, kAxisY>;                 \
  prefix struct NodeVectorAxis<NodeVector::kPosition, kAxisZ>;                 \
  prefix struct NodeVectorAxis<NodeVector::kRotation, kAxisX>;                 \
  prefix struct NodeVectorAxis<NodeVector::kRotation, kAxisY>;                 \
  prefix struct NodeVectorAxis<NodeVector::kRotation, kAxisZ>;                 \
  prefix struct NodeVectorAxis<NodeVector::kScale, kAxisX>;                    \
  prefix struct NodeVectorAxis<NodeVector::kScale, kAxisY>;                    \
  prefix struct NodeVectorAxis<NodeVector::kScale, kAxisZ>;
QVX_NODE_VECTOR_AXES(extern template)

using NodePositionX = NodeVectorAxis<NodeVector::kPosition, kAxisX>;
using NodePositionY = NodeVectorAxis<NodeVector::kPosition, kAxisY>;
using NodePositionZ = NodeVectorAxis<NodeVector::kPosition, kAxisZ>;
using NodeRotationX = NodeVectorAxis<NodeVector::kRotation, kAxisX>;
using NodeRotationY = NodeVectorAxis<NodeVector::kRotation, kAxisY>;
using NodeRotationZ = NodeVectorAxis<NodeVector::kRotation, kAxisZ>;
using NodeScaleX = NodeVectorAxis<NodeVector::kScale, kAxisX>;
using NodeScaleY = NodeVectorAxis<NodeVector::kScale, kAxisY>;
using NodeScaleZ = NodeVectorAxis<NodeVector::kScale, kAxisZ>;

// "Set Position to %0, %1, %2", "Set Rotation to %0, %1, %2" (and "Set Euler
// Rotation to %0, %1, %2" of the mesh nodes), "Set Scale to %0, %1, %2": x,
// y and z read in that order, one update.
Word QVX_STDCALL SetNodePosition(ObjectHeader* node, Word, Word);
Word QVX_STDCALL SetNodeRotation(ObjectHeader* node, Word, Word);
Word QVX_STDCALL SetNodeScale(ObjectHeader* node, Word, Word);
// "Set Position to %0, %1, %2" of the kinds that spare the engine: nothing
// when all three equal the stored ones, otherwise all three stored.
Word QVX_STDCALL SetNodePositionWhenChanged(ObjectHeader* node, Word, Word);

// "Set World Rotation to %0, %1, %2 by %3" and "Set Local Rotation to %0,
// %1, %2 by %3": with a live engine only (nothing is read or stored
// otherwise), the axis and the angle go to request 89, whose reply becomes
// the rotation, followed by the update. The mesh nodes send the angle as a
// float at 16, the sky as a whole number at 56.
enum class RotationFrame : std::int32_t { kWorld = 1, kLocal = 2 };
enum class AngleForm { kFloatAt16, kIntegerAt56 };
Word RotateNodeByAxisAngle(ObjectHeader* node, RotationFrame frame, AngleForm angle);

}  // namespace qvx::nodes
