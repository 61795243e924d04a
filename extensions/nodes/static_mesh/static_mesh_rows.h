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
#include "nodes/node_transform.h"
#include "nodes/static_mesh/static_mesh_routines.h"

namespace qvx::nodes::static_mesh {

using namespace qvx::extension;

inline constexpr auto kActions = std::to_array<ActionRow>({
    Row(0, kAddToEngine, &AddNodeToEngine),
    Row(1, kRemoveFromEngine, &RemoveNodeFromEngine),
    Row(2, kSetParentNode, &SetNodeParent),
    Row(3, kSetXCoordinate, &NodePositionX::Set),
    Row(4, kSetYCoordinate, &NodePositionY::Set),
    Row(5, kSetZCoordinate, &NodePositionZ::Set),
    Row(6, kSetXAngle, &NodeRotationX::Set),
    Row(7, kSetYAngle, &NodeRotationY::Set),
    Row(8, kSetZAngle, &NodeRotationZ::Set),
    Row(9, kSetXScale, &NodeScaleX::Set),
    Row(10, kSetYScale, &NodeScaleY::Set),
    Row(11, kSetZScale, &NodeScaleZ::Set),
    Row(12, kShow, &ShowNode),
    Row(13, kHide, &HideNode),
    Row(14, kSetVisibility, &SetNodeVisibilityShowingOnly),
    Row(15, kCullingBox, &SetNodeCullingTo<1>),
    Row(16, kCullingFrustumBox, &SetNodeCullingTo<2>),
    Row(17, kCullingFrustumSphere, &SetNodeCullingTo<3>),
    Row(18, kCullingOff, &SetNodeCullingTo<0>),
    Row(19, kSetCulling, &SetNodeCulling),
    Row(20, kDebugDataOff, &DrawNodeDebugDataOff),
    Row(21, kDebugDataOn, &DrawNodeDebugDataOn),
    Row(22, kSetDebugData, &SetNodeDebugData),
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
});

inline constexpr auto kConditions = std::to_array<ConditionRow>({
    Row(0, kTestedCondition, kAddedToEngine, &IsNodeInEngine),
    Row(1, kTestedCondition, kHasParentNode, &HasNodeParent),
    Row(2, kTestedCondition, kComparesXPosition, &NodePositionX::Compare),
    Row(3, kTestedCondition, kComparesYPosition, &NodePositionY::Compare),
    Row(4, kTestedCondition, kComparesZPosition, &NodePositionZ::Compare),
    Row(5, kTestedCondition, kIsVisible, &IsNodeVisible),
    Row(6, kTestedCondition, kIsDrawingDebugData, &IsNodeDrawingDebugData),
    {7, kTestedCondition, "%o : Has loaded a Mesh", {}, &HasStaticMeshLoaded},
    Row(8, kTestedCondition, kHasMaterialInSlot, &HasNodeMaterialInSlot),
    Row(9, kTestedCondition, kIsMaterialInSlot, &IsNodeMaterialInSlot),
    {10, kTestedCondition, "%o : Is an OctTree", {}, &IsStaticMeshOctree},
    Row(11, kTestedCondition, kUsesCollisions, &UsesCollisions),
    Row(12, kTestedCondition, kHasCollided, &HasCollidedAsLastTested),
    Row(13, kTestedCondition, kIsTrulyVisible, &IsNodeTrulyVisible),
    Row(14, kTestedCondition, kHasCollidedWithNode, &HasCollidedWithNodeAsLastTested),
});

inline constexpr auto kExpressions = std::to_array<ExpressionRow>({
    Row(0, kIntegerResult, kParentNode, &ExpressionWrapper<&NodeParent>),
    Row(1, kFloatResult, kXPosition, &ExpressionWrapper<&NodePositionX::Value>),
    Row(2, kFloatResult, kYPosition, &ExpressionWrapper<&NodePositionY::Value>),
    Row(3, kFloatResult, kZPosition, &ExpressionWrapper<&NodePositionZ::Value>),
    Row(4, kFloatResult, kXRotation, &ExpressionWrapper<&NodeRotationX::Value>),
    Row(5, kFloatResult, kYRotation, &ExpressionWrapper<&NodeRotationY::Value>),
    Row(6, kFloatResult, kZRotation, &ExpressionWrapper<&NodeRotationZ::Value>),
    Row(7, kFloatResult, kXScale, &ExpressionWrapper<&NodeScaleX::Value>),
    Row(8, kFloatResult, kYScale, &ExpressionWrapper<&NodeScaleY::Value>),
    Row(9, kFloatResult, kZScale, &ExpressionWrapper<&NodeScaleZ::Value>),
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
});

}  // namespace qvx::nodes::static_mesh
