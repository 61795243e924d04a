// The actions, conditions and expressions of LumbrixST, the static mesh node, in the order
// of their numbers: {number, flags, text, parameters, routine}.
#pragma once

#include <array>

#include "framework/expression_reader.h"
#include "framework/registration.h"
#include "nodes/mesh_layer.h"
#include "nodes/node_appearance.h"
#include "nodes/node_collisions.h"
#include "nodes/node_engine.h"
#include "nodes/node_entries.h"
#include "nodes/node_hierarchy.h"
#include "nodes/node_rows.h"
#include "nodes/node_transform.h"
#include "nodes/static_mesh/static_mesh_routines.h"

namespace qvx::nodes::static_mesh {

using namespace qvx::extension;

// "Set visibility to %0" never sends the request of -1.
inline constexpr auto kActions =
    FollowedBy(NodeBaseActions({.setVisibility = &SetNodeVisibilityShowingOnly}), std::to_array<ActionRow>({
    {23, 0, "Load Static Mesh: %0", {kMeshFileNameParameter}, &LoadStaticMesh},
    Row(24, kLoadMaterialIntoSlot, &LoadNodeMaterialIntoSlot),
    {25, 0, "Load OctTree Static Mesh: %0", {kMeshFileNameParameter}, &LoadOctreeStaticMesh},
    Row(26, kCollisionsOn, &UseCollisionsOn),
    Row(27, kCollisionsOff, &UseCollisionsOffKeepingResults),
    Row(28, kSetCollisions, &SetUseCollisionsKeepingResults),
    Row(29, kSetCollisionXRadius, &CollisionRadiusX::Set),
    Row(30, kSetCollisionYRadius, &CollisionRadiusY::Set),
    Row(31, kSetCollisionZRadius, &CollisionRadiusZ::Set),
    Row(32, kSetCollisionXTranslation, &CollisionTranslationX::Set),
    Row(33, kSetCollisionYTranslation, &CollisionTranslationY::Set),
    Row(34, kSetCollisionZTranslation, &CollisionTranslationZ::Set),
    Row(35, kSetPosition, &SetNodePosition),
    Row(36, kSetEulerRotation, &SetNodeRotation),
    Row(37, kSetScale, &SetNodeScale),
    Row(38, kSetWorldRotation, &SetNodeWorldRotationByAxis),
    Row(39, kSetLocalRotation, &SetNodeLocalRotationByAxis),
    Row(40, kSetMeshVertexX, &SetMeshVertexX),
    Row(41, kSetMeshVertexY, &SetMeshVertexY),
    Row(42, kSetMeshVertexZ, &SetMeshVertexZ),
    Row(43, kSetMeshVertex, &SetMeshVertex),
    Row(44, kSaveMeshAsObj, &SaveNodeMeshAsObj),
    Row(45, kSaveMeshAsDae, &SaveNodeMeshAsDae),
    Row(46, kCreateMeshVertex, &CreateMeshVertex),
    Row(47, kCreateMeshFace, &CreateMeshFace),
    Row(48, kDeleteMeshVertex, &DeleteMeshVertex),
    Row(49, kDeleteMeshFaceByVertices, &DeleteMeshFaceByVertices),
    Row(50, kDeleteMeshFaceById, &DeleteMeshFaceById),
    Row(51, kSetMeshOrigin, &SetMeshOrigin),
}));

// These rows go on from the node base's, so their numbers must start where that list ends. Numbers
// 12 and 14 are repeated in static_mesh_plugin.cpp as kCollidedCondition and
// kCollidedWithNodeCondition, which go into kNode; renumber a collision row here and those
// constants must follow. Rows 7 and 10 can disagree: loading an octree mesh with no live engine
// stores the flag at once but sets the handle to 0, so row 10 holds while row 7 does not, until an
// engine adds the node and writes a handle. A refused file name leaves both answers as they were.
inline constexpr auto kConditions = FollowedBy(NodeBaseConditions(), std::to_array<ConditionRow>({
    {7, kTestedCondition, "%o : Has loaded a Mesh", {}, &HasStaticMeshLoaded},
    Row(8, kTestedCondition, kHasMaterialInSlot, &HasNodeMaterialInSlot),
    Row(9, kTestedCondition, kIsMaterialInSlot, &IsNodeMaterialInSlot),
    {10, kTestedCondition, "%o : Is an OctTree", {}, &IsStaticMeshOctree},
    Row(11, kTestedCondition, kUsesCollisions, &UsesCollisions),
    Row(12, kTestedCondition, kHasCollided, &HasCollidedAsLastTested),
    Row(13, kTestedCondition, kIsTrulyVisible, &IsNodeTrulyVisible),
    Row(14, kTestedCondition, kHasCollidedWithNode, &HasCollidedWithNodeAsLastTested),
}));

// Rows 20 to 22 and 33 to 35 register the same three intersection accessors under two sets of
// numbers, so a change to one accessor shows in both. The flag must match how each routine returns
// its value: the mesh, vertex and face counts in rows 36, 37 and 47 are float results, unlike the
// integer slot count in row 12. Row 11 returns text from the path field, measured with a bound of
// the field's size. It gives the stored path even when no mesh has been loaded from it yet, and
// after a save it gives the name of the saved file.
inline constexpr auto kExpressions = FollowedBy(NodeBaseExpressions(), std::to_array<ExpressionRow>({
    Row(10, kIntegerResult, kAutoCull, &ExpressionWrapper<&NodeCulling>),
    {11, kTextResult, "MeshPath$(", {}, &ExpressionWrapper<&StaticMeshPath>},
    Row(12, kIntegerResult, kReqMaterialCount, &ExpressionWrapper<&NodeMaterialSlotCount>),
    Row(13, kIntegerResult, kALoadedMaterial, &ExpressionWrapper<&NodeMaterialInSlot>),
    Row(14, kFloatResult, kCollisionXRadius, &ExpressionWrapper<&CollisionRadiusX::Value>),
    Row(15, kFloatResult, kCollisionYRadius, &ExpressionWrapper<&CollisionRadiusY::Value>),
    Row(16, kFloatResult, kCollisionZRadius, &ExpressionWrapper<&CollisionRadiusZ::Value>),
    Row(17, kFloatResult, kCollisionXTranslation, &ExpressionWrapper<&CollisionTranslationX::Value>),
    Row(18, kFloatResult, kCollisionYTranslation, &ExpressionWrapper<&CollisionTranslationY::Value>),
    Row(19, kFloatResult, kCollisionZTranslation, &ExpressionWrapper<&CollisionTranslationZ::Value>),
    Row(20, kFloatResult, kXCollisionIntersection, &ExpressionWrapper<&CollisionResultAxis<kAxisX>::Intersection>),
    Row(21, kFloatResult, kYCollisionIntersection, &ExpressionWrapper<&CollisionResultAxis<kAxisY>::Intersection>),
    Row(22, kFloatResult, kZCollisionIntersection, &ExpressionWrapper<&CollisionResultAxis<kAxisZ>::Intersection>),
    Row(23, kFloatResult, kAbsoluteXPosition, &ExpressionWrapper<&NodePositionX::AbsoluteValue>),
    Row(24, kFloatResult, kAbsoluteYPosition, &ExpressionWrapper<&NodePositionY::AbsoluteValue>),
    Row(25, kFloatResult, kAbsoluteZPosition, &ExpressionWrapper<&NodePositionZ::AbsoluteValue>),
    Row(26, kFloatResult, kAbsoluteXRotation, &ExpressionWrapper<&NodeRotationX::AbsoluteValue>),
    Row(27, kFloatResult, kAbsoluteYRotation, &ExpressionWrapper<&NodeRotationY::AbsoluteValue>),
    Row(28, kFloatResult, kAbsoluteZRotation, &ExpressionWrapper<&NodeRotationZ::AbsoluteValue>),
    Row(29, kFloatResult, kAbsoluteXScale, &ExpressionWrapper<&NodeScaleX::AbsoluteValue>),
    Row(30, kFloatResult, kAbsoluteYScale, &ExpressionWrapper<&NodeScaleY::AbsoluteValue>),
    Row(31, kFloatResult, kAbsoluteZScale, &ExpressionWrapper<&NodeScaleZ::AbsoluteValue>),
    Row(32, kIntegerResult, kFVLastCollision, &ExpressionWrapper<&LastCollisionFixedValue>),
    Row(33, kFloatResult, kXCollisionIntersection, &ExpressionWrapper<&CollisionResultAxis<kAxisX>::Intersection>),
    Row(34, kFloatResult, kYCollisionIntersection, &ExpressionWrapper<&CollisionResultAxis<kAxisY>::Intersection>),
    Row(35, kFloatResult, kZCollisionIntersection, &ExpressionWrapper<&CollisionResultAxis<kAxisZ>::Intersection>),
    Row(36, kFloatResult, kMeshCount, &ExpressionWrapper<&NodeMeshCount>),
    Row(37, kFloatResult, kVertCount, &ExpressionWrapper<&NodeMeshVertexCount>),
    Row(38, kFloatResult, kVertX, &ExpressionWrapper<&MeshAxis<kAxisX>::Vertex>),
    Row(39, kFloatResult, kVertY, &ExpressionWrapper<&MeshAxis<kAxisY>::Vertex>),
    Row(40, kFloatResult, kVertZ, &ExpressionWrapper<&MeshAxis<kAxisZ>::Vertex>),
    Row(41, kFloatResult, kBBMinX, &ExpressionWrapper<&MeshAxis<kAxisX>::BoundingBoxMinimum>),
    Row(42, kFloatResult, kBBMinY, &ExpressionWrapper<&MeshAxis<kAxisY>::BoundingBoxMinimum>),
    Row(43, kFloatResult, kBBMinZ, &ExpressionWrapper<&MeshAxis<kAxisZ>::BoundingBoxMinimum>),
    Row(44, kFloatResult, kBBMaxX, &ExpressionWrapper<&MeshAxis<kAxisX>::BoundingBoxMaximum>),
    Row(45, kFloatResult, kBBMaxY, &ExpressionWrapper<&MeshAxis<kAxisY>::BoundingBoxMaximum>),
    Row(46, kFloatResult, kBBMaxZ, &ExpressionWrapper<&MeshAxis<kAxisZ>::BoundingBoxMaximum>),
    Row(47, kFloatResult, kFaceCount, &ExpressionWrapper<&NodeMeshFaceCount>),
}));

}  // namespace qvx::nodes::static_mesh
