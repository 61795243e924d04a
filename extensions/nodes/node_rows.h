// The rows that open the tables of every node kind under the same numbers:
// actions 0 to 22 (engine, parent, position, rotation, scale, visibility,
// culling, debug drawing), conditions 0 to 6 and expressions 0 to 9. A kind
// names the forms in which it departs from the node base; its own rows
// follow with `FollowedBy`.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include "framework/expression_reader.h"
#include "framework/registration.h"
#include "nodes/node_appearance.h"
#include "nodes/node_engine.h"
#include "nodes/node_entries.h"
#include "nodes/node_hierarchy.h"
#include "nodes/node_transform.h"

namespace qvx::nodes {

// The routines of the base actions that a kind may replace. The defaults are the node base's, so a
// kind sets only the members in which it differs. Each array runs X, Y, Z, and NodeBaseActions
// picks by that index.
struct NodeActionForms {
  std::array<ActionRoutine, 3> setCoordinate = {&NodePositionX::Set, &NodePositionY::Set,
                                                           &NodePositionZ::Set};
  std::array<ActionRoutine, 3> setAngle = {&NodeRotationX::Set, &NodeRotationY::Set,
                                                      &NodeRotationZ::Set};
  std::array<ActionRoutine, 3> setScale = {&NodeScaleX::Set, &NodeScaleY::Set, &NodeScaleZ::Set};
  // Only the action with a parameter can be replaced; Show and Hide stay bound to ShowNode and
  // HideNode for all kinds that use these rows.
  ActionRoutine setVisibility = &SetNodeVisibility;
};

// Builds the table at compile time. The size 23 must grow with the list: one row too many does not
// compile, but one too few leaves an empty row at the end.
constexpr std::array<extension::ActionRow, 23> NodeBaseActions(const NodeActionForms& forms = {}) {
  using extension::Row;
  // Each row's number equals its index, which keeps 0 to 22 the same in every kind; a new shared
  // row would shift into numbers that the kinds use for their own. The outer braces are for
  // std::array, the inner ones for the array inside it.
  return {{
      Row(0, kAddToEngine, &AddNodeToEngine),
      Row(1, kRemoveFromEngine, &RemoveNodeFromEngine),
      Row(2, kSetParentNode, &SetNodeParent),
      Row(3, kSetXCoordinate, forms.setCoordinate[0]),
      Row(4, kSetYCoordinate, forms.setCoordinate[1]),
      Row(5, kSetZCoordinate, forms.setCoordinate[2]),
      Row(6, kSetXAngle, forms.setAngle[0]),
      Row(7, kSetYAngle, forms.setAngle[1]),
      Row(8, kSetZAngle, forms.setAngle[2]),
      Row(9, kSetXScale, forms.setScale[0]),
      Row(10, kSetYScale, forms.setScale[1]),
      Row(11, kSetZScale, forms.setScale[2]),
      Row(12, kShow, &ShowNode),
      Row(13, kHide, &HideNode),
      Row(14, kSetVisibility, forms.setVisibility),
      Row(15, kCullingBox, &SetNodeCullingTo<1>),
      Row(16, kCullingFrustumBox, &SetNodeCullingTo<2>),
      Row(17, kCullingFrustumSphere, &SetNodeCullingTo<3>),
      Row(18, kCullingOff, &SetNodeCullingTo<0>),
      Row(19, kSetCulling, &SetNodeCulling),
      Row(20, kDebugDataOff, &DrawNodeDebugDataOff),
      Row(21, kDebugDataOn, &DrawNodeDebugDataOn),
      Row(22, kSetDebugData, &SetNodeDebugData),
  }};
}

// Takes no forms: these seven tests are the same for every kind that uses them.
constexpr std::array<extension::ConditionRow, 7> NodeBaseConditions() {
  using extension::kTestedCondition;
  using extension::Row;
  return {{
      Row(0, kTestedCondition, kAddedToEngine, &IsNodeInEngine),
      Row(1, kTestedCondition, kHasParentNode, &HasNodeParent),
      Row(2, kTestedCondition, kComparesXPosition, &NodePositionX::Compare),
      Row(3, kTestedCondition, kComparesYPosition, &NodePositionY::Compare),
      Row(4, kTestedCondition, kComparesZPosition, &NodePositionZ::Compare),
      Row(5, kTestedCondition, kIsVisible, &IsNodeVisible),
      Row(6, kTestedCondition, kIsDrawingDebugData, &IsNodeDrawingDebugData),
  }};
}

// The counterpart of NodeActionForms for reading. Position has no member here, so its expressions
// are fixed. A kind that replaces how an angle or scale is set may need to replace its expression
// as well, so that both use the same stored value.
struct NodeExpressionForms {
  // Value takes the node and a Word, so ExpressionWrapper adapts it to the routine type that the
  // table stores.
  std::array<ExpressionRoutine, 3> rotation = {&extension::ExpressionWrapper<&NodeRotationX::Value>,
                                                          &extension::ExpressionWrapper<&NodeRotationY::Value>,
                                                          &extension::ExpressionWrapper<&NodeRotationZ::Value>};
  std::array<ExpressionRoutine, 3> scale = {&extension::ExpressionWrapper<&NodeScaleX::Value>,
                                                       &extension::ExpressionWrapper<&NodeScaleY::Value>,
                                                       &extension::ExpressionWrapper<&NodeScaleZ::Value>};
};

// The result kind in each row must match what its routine returns: NodeParent gives a plain
// integer, the others a value passed through FloatResult.
constexpr std::array<extension::ExpressionRow, 10> NodeBaseExpressions(const NodeExpressionForms& forms = {}) {
  using extension::kFloatResult;
  using extension::Row;
  return {{
      Row(0, extension::kIntegerResult, kParentNode, &extension::ExpressionWrapper<&NodeParent>),
      Row(1, kFloatResult, kXPosition, &extension::ExpressionWrapper<&NodePositionX::Value>),
      Row(2, kFloatResult, kYPosition, &extension::ExpressionWrapper<&NodePositionY::Value>),
      Row(3, kFloatResult, kZPosition, &extension::ExpressionWrapper<&NodePositionZ::Value>),
      Row(4, kFloatResult, kXRotation, forms.rotation[0]),
      Row(5, kFloatResult, kYRotation, forms.rotation[1]),
      Row(6, kFloatResult, kZRotation, forms.rotation[2]),
      Row(7, kFloatResult, kXScale, forms.scale[0]),
      Row(8, kFloatResult, kYScale, forms.scale[1]),
      Row(9, kFloatResult, kZScale, forms.scale[2]),
  }};
}

// The shared rows, then the kind's own.
template <typename Row, std::size_t N, std::size_t M>
constexpr std::array<Row, N + M> FollowedBy(const std::array<Row, N>& shared, const std::array<Row, M>& own) {
  // Numbers are copied as they are, not reassigned, so a kind's first own action must already
  // carry 23. With 23 shared and 5 own rows the result has 28, the own ones at indices 23 to 27.
  std::array<Row, N + M> rows{};
  std::copy(shared.begin(), shared.end(), rows.begin());
  std::copy(own.begin(), own.end(), rows.begin() + N);
  return rows;
}

}  // namespace qvx::nodes
