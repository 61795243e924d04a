// The actions, conditions and expressions of LumbrixPR, the primitive mesh node, in the order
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
#include "nodes/primitive/primitive_routines.h"

namespace qvx::nodes::primitive {

using namespace qvx::extension;

// The action routine that sets one shape parameter, so that a row only has to name the field. The
// field's type picks how the value is read: kSetParameter<&P::cubeSize> reads a float,
// kSetParameter<&P::tileCountX> an integer. Every row declares its parameter as kNumber either
// way, so a change of a field's type in PrimitiveParameters also changes how its action reads its
// value, with no edit to the row. The value is stored as read, without a range check, and
// GeometryChanged runs even when it equals the stored one.
template <auto Member>
inline constexpr ActionRoutine kSetParameter = &SetPrimitiveParameter<Member>;
// The expression routine that returns one shape parameter, the counterpart of kSetParameter.
// PrimitiveParameter has the plain form with the node and a Word, and ExpressionWrapper makes of
// it the routine type that a row holds. The field's type decides the kind of result here too: a
// float field goes through FloatResult, an integer field is returned as it is. Rows 25 to 29
// declare an integer result over float fields, so a hill height stored as 2.5 is still handed back
// through FloatResult and not cut to 2 by the getter.
template <auto Member>
inline constexpr ExpressionRoutine kParameter = &ExpressionWrapper<&PrimitiveParameter<Member>>;
using P = PrimitiveParameters;

// The node's own actions start at 23, after those that NodeBaseActions supplies. Several rows
// write the same field, because the tube borrows the parameters of other shapes: 27 and 57 set
// cylinderTesselation, 29 and 58 cylinderHeight, 32 and 59 coneDiameter, 31 and 60
// cylinderDiameter; 30 and 56 both set totalHeight. A tube thickness of 5 set by row 60 is
// therefore also the cylinder diameter of row 31 when the shape changes later. Rows 23 to 41 and
// 55 to 60 use this node's routines; the Row entries take their text and routine from the shared
// node code.
inline constexpr auto kActions = FollowedBy(NodeBaseActions(), std::to_array<ActionRow>({
    {23, 0, "Set Primitive Type: %0",
     {{kNumber, "Set Primitive Type (0 = Cube, 1 = Sphere, 2 = Arrow, 3 = Plane)"}}, &SetPrimitiveType},
    {24, 0, "Set Cube Size: %0", {{kNumber, "Set Size"}}, kSetParameter<&P::cubeSize>},
    {25, 0, "Set Sphere Radius: %0", {{kNumber, "Set Radius"}}, kSetParameter<&P::sphereRadius>},
    {26, 0, "Set Sphere Polygon Count: %0", {{kNumber, "Set Polygon Count"}}, kSetParameter<&P::spherePolygonCount>},
    {27, 0, "Set Cylinder Tesselation: %0", {{kNumber, "Set Cylinder Tesselation"}},
     kSetParameter<&P::cylinderTesselation>},
    {28, 0, "Set Cone Tesselation: %0", {{kNumber, "Set Cone Tesselation"}}, kSetParameter<&P::coneTesselation>},
    {29, 0, "Set Cylinder Height: %0", {{kNumber, "Set Cylinder Height"}}, kSetParameter<&P::cylinderHeight>},
    {30, 0, "Set Total Height: %0", {{kNumber, "Set Total Height"}}, kSetParameter<&P::totalHeight>},
    {31, 0, "Set Cylinder Diameter: %0", {{kNumber, "Set Cylinder Diameter"}}, kSetParameter<&P::cylinderDiameter>},
    {32, 0, "Set Base Diameter: %0", {{kNumber, "Set Base Diameter"}}, kSetParameter<&P::coneDiameter>},
    {33, 0, "Set Plane Tile Size X: %0", {{kNumber, "Set Tile Size X"}}, kSetParameter<&P::tileSizeX>},
    {34, 0, "Set Plane Tile Size Y: %0", {{kNumber, "Set Tile Size Y"}}, kSetParameter<&P::tileSizeY>},
    {35, 0, "Set Plane Tile Count X: %0", {{kNumber, "Set Tile Count X"}}, kSetParameter<&P::tileCountX>},
    {36, 0, "Set Plane Tile Count Y: %0", {{kNumber, "Set Tile Count Y"}}, kSetParameter<&P::tileCountY>},
    {37, 0, "Set Plane Texture Repeat Count X: %0", {{kNumber, "Set Texture Repeat Count X"}},
     kSetParameter<&P::textureRepeatCountX>},
    {38, 0, "Set Plane Texture Repeat Count Y: %0", {{kNumber, "Set Texture Repeat Count Y"}},
     kSetParameter<&P::textureRepeatCountY>},
    {39, 0, "Set Plane Hill Count X: %0", {{kNumber, "Set Hill Count X"}}, kSetParameter<&P::hillCountX>},
    {40, 0, "Set Plane Hill Count Y: %0", {{kNumber, "Set Hill Count Y"}}, kSetParameter<&P::hillCountY>},
    {41, 0, "Set Plane Hill Height: %0", {{kNumber, "Set Hill Height"}}, kSetParameter<&P::hillHeight>},
    Row(42, kLoadMaterialIntoSlot, &LoadNodeMaterialIntoSlot),
    Row(43, kCollisionsOn, &UseCollisionsOn),
    Row(44, kCollisionsOff, &UseCollisionsOff),
    Row(45, kSetCollisions, &SetUseCollisions),
    Row(46, kSetCollisionXRadius, &CollisionRadiusX::Set),
    Row(47, kSetCollisionYRadius, &CollisionRadiusY::Set),
    Row(48, kSetCollisionZRadius, &CollisionRadiusZ::Set),
    Row(49, kSetCollisionXTranslation, &CollisionTranslationX::Set),
    Row(50, kSetCollisionYTranslation, &CollisionTranslationY::Set),
    Row(51, kSetCollisionZTranslation, &CollisionTranslationZ::Set),
    Row(52, kSetPosition, &SetNodePosition),
    Row(53, kSetEulerRotation, &SetNodeRotation),
    Row(54, kSetScale, &SetNodeScale),
    {55, 0, "Rotate X to Target Object %0", {{kNumber, "Enter Target Fixed Value"}}, &RotateNodeXToTarget},
    {56, 0, "Set Cone Height: %0", {{kNumber, "Set Cone Height"}}, kSetParameter<&P::totalHeight>},
    {57, 0, "Set Tube Tesselation: %0", {{kNumber, "Set Tube Tesselation"}}, kSetParameter<&P::cylinderTesselation>},
    {58, 0, "Set Tube Height: %0", {{kNumber, "Set Tube Height"}}, kSetParameter<&P::cylinderHeight>},
    {59, 0, "Set Tube Diameter: %0", {{kNumber, "Set Tube Diameter"}}, kSetParameter<&P::coneDiameter>},
    {60, 0, "Set Tube Thickness: %0", {{kNumber, "Set Tube Thickness"}}, kSetParameter<&P::cylinderDiameter>},
    Row(61, kSetWorldRotation, &SetNodeWorldRotationByAxis),
    Row(62, kSetLocalRotation, &SetNodeLocalRotationByAxis),
    Row(63, kSetMeshVertexX, &SetMeshVertexX),
    Row(64, kSetMeshVertexY, &SetMeshVertexY),
    Row(65, kSetMeshVertexZ, &SetMeshVertexZ),
    Row(66, kSetMeshVertex, &SetMeshVertex),
    Row(67, kCreateMeshVertex, &CreateMeshVertex),
    Row(68, kCreateMeshFace, &CreateMeshFace),
    Row(69, kSaveMeshAsObj, &SaveNodeMeshAsObj),
    Row(70, kSaveMeshAsDae, &SaveNodeMeshAsDae),
    Row(71, kDeleteMeshVertex, &DeleteMeshVertex),
    Row(72, kDeleteMeshFaceByVertices, &DeleteMeshFaceByVertices),
    Row(73, kDeleteMeshFaceById, &DeleteMeshFaceById),
    Row(74, kSetMeshOrigin, &SetMeshOrigin),
}));

// The node's own conditions start at 7, after the base's. The tested ones answer a question about
// the node's present state, while 10 and 12 are raised conditions, triggered by number when a
// collision is reported. Those two numbers are written a second time in primitive_plugin.cpp, as
// kCollidedCondition and kCollidedWithNodeCondition, and reach the shared node code through kNode.
// Moving or renumbering either row means changing its constant as well, or a collision would raise
// the wrong condition. A new condition therefore belongs at the end, where it shifts no number.
inline constexpr auto kConditions = FollowedBy(NodeBaseConditions(), std::to_array<ConditionRow>({
    Row(7, kTestedCondition, kHasMaterialInSlot, &HasNodeMaterialInSlot),
    Row(8, kTestedCondition, kIsMaterialInSlot, &IsNodeMaterialInSlot),
    Row(9, kTestedCondition, kUsesCollisions, &UsesCollisions),
    Row(10, kRaisedCondition, kHasCollided, &HasCollided),
    Row(11, kTestedCondition, kIsTrulyVisible, &IsNodeTrulyVisible),
    Row(12, kRaisedCondition, kHasCollidedWithNode, &HasCollidedWithNode),
}));

// The node's own expressions start at 10, after the base's. As with the actions, shapes share
// fields: 15 and 55 read cylinderTesselation, 17 and 56 cylinderHeight, 19 and 58
// cylinderDiameter, 20 and 57 coneDiameter. After action 60 sets a tube thickness of 5, rows 58
// and 19 both return 5. The cone's height has no row of its own and is read through row 18, since
// action 56 stores it in totalHeight. The per-axis rows instantiate one template for each axis, so
// X, Y and Z must agree between the text and the template argument of a row.
inline constexpr auto kExpressions = FollowedBy(NodeBaseExpressions(), std::to_array<ExpressionRow>({
    Row(10, kIntegerResult, kAutoCull, &ExpressionWrapper<&NodeCulling>),
    {11, kIntegerResult, "PrimType(", {}, &ExpressionWrapper<&PrimitiveType>},
    {12, kFloatResult, "CubeSize(", {}, kParameter<&P::cubeSize>},
    {13, kFloatResult, "SphereRadius(", {}, kParameter<&P::sphereRadius>},
    {14, kIntegerResult, "SpherePolygonCount(", {}, kParameter<&P::spherePolygonCount>},
    {15, kIntegerResult, "CylTesselation(", {}, kParameter<&P::cylinderTesselation>},
    {16, kIntegerResult, "ConeTesselation(", {}, kParameter<&P::coneTesselation>},
    {17, kFloatResult, "CylHeight(", {}, kParameter<&P::cylinderHeight>},
    {18, kFloatResult, "TotalHeight(", {}, kParameter<&P::totalHeight>},
    {19, kFloatResult, "CylDiameter(", {}, kParameter<&P::cylinderDiameter>},
    {20, kFloatResult, "BaseDiameter(", {}, kParameter<&P::coneDiameter>},
    {21, kFloatResult, "PlaneTileSizeX(", {}, kParameter<&P::tileSizeX>},
    {22, kFloatResult, "PlaneTileSizeY(", {}, kParameter<&P::tileSizeY>},
    {23, kIntegerResult, "PlaneTileCountX(", {}, kParameter<&P::tileCountX>},
    {24, kIntegerResult, "PlaneTileCountY(", {}, kParameter<&P::tileCountY>},
    {25, kIntegerResult, "PlaneTextureRepCountX(", {}, kParameter<&P::textureRepeatCountX>},
    {26, kIntegerResult, "PlaneTextureRepCountY(", {}, kParameter<&P::textureRepeatCountY>},
    {27, kIntegerResult, "PlaneHillCountX(", {}, kParameter<&P::hillCountX>},
    {28, kIntegerResult, "PlaneHillCountY(", {}, kParameter<&P::hillCountY>},
    {29, kIntegerResult, "PlaneHillHeight(", {}, kParameter<&P::hillHeight>},
    Row(30, kIntegerResult, kReqMaterialCount, &ExpressionWrapper<&NodeMaterialSlotCount>),
    Row(31, kIntegerResult, kALoadedMaterial, &ExpressionWrapper<&NodeMaterialInSlot>),
    Row(32, kFloatResult, kAbsoluteXPosition, &ExpressionWrapper<&NodePositionX::AbsoluteValue>),
    Row(33, kFloatResult, kAbsoluteYPosition, &ExpressionWrapper<&NodePositionY::AbsoluteValue>),
    Row(34, kFloatResult, kAbsoluteZPosition, &ExpressionWrapper<&NodePositionZ::AbsoluteValue>),
    Row(35, kFloatResult, kAbsoluteXRotation, &ExpressionWrapper<&NodeRotationX::AbsoluteValue>),
    Row(36, kFloatResult, kAbsoluteYRotation, &ExpressionWrapper<&NodeRotationY::AbsoluteValue>),
    Row(37, kFloatResult, kAbsoluteZRotation, &ExpressionWrapper<&NodeRotationZ::AbsoluteValue>),
    Row(38, kFloatResult, kAbsoluteXScale, &ExpressionWrapper<&NodeScaleX::AbsoluteValue>),
    Row(39, kFloatResult, kAbsoluteYScale, &ExpressionWrapper<&NodeScaleY::AbsoluteValue>),
    Row(40, kFloatResult, kAbsoluteZScale, &ExpressionWrapper<&NodeScaleZ::AbsoluteValue>),
    Row(41, kFloatResult, kCollisionXRadius, &ExpressionWrapper<&CollisionRadiusX::Value>),
    Row(42, kFloatResult, kCollisionYRadius, &ExpressionWrapper<&CollisionRadiusY::Value>),
    Row(43, kFloatResult, kCollisionZRadius, &ExpressionWrapper<&CollisionRadiusZ::Value>),
    Row(44, kFloatResult, kCollisionXTranslation, &ExpressionWrapper<&CollisionTranslationX::Value>),
    Row(45, kFloatResult, kCollisionYTranslation, &ExpressionWrapper<&CollisionTranslationY::Value>),
    Row(46, kFloatResult, kCollisionZTranslation, &ExpressionWrapper<&CollisionTranslationZ::Value>),
    Row(47, kFloatResult, kXCollisionIntersection, &ExpressionWrapper<&CollisionResultAxis<kAxisX>::Intersection>),
    Row(48, kFloatResult, kYCollisionIntersection, &ExpressionWrapper<&CollisionResultAxis<kAxisY>::Intersection>),
    Row(49, kFloatResult, kZCollisionIntersection, &ExpressionWrapper<&CollisionResultAxis<kAxisZ>::Intersection>),
    Row(50, kIntegerResult, kFVLastCollision, &ExpressionWrapper<&LastCollisionFixedValue>),
    Row(51, kFloatResult, kXCollisionLocation, &ExpressionWrapper<&CollisionResultAxis<kAxisX>::Location>),
    Row(52, kFloatResult, kYCollisionLocation, &ExpressionWrapper<&CollisionResultAxis<kAxisY>::Location>),
    Row(53, kFloatResult, kZCollisionLocation, &ExpressionWrapper<&CollisionResultAxis<kAxisZ>::Location>),
    {54, kFloatResult, "CylDiameter(", {}, kParameter<&P::coneDiameter>},
    {55, kIntegerResult, "TubeTesselation(", {}, kParameter<&P::cylinderTesselation>},
    {56, kFloatResult, "TubeHeight(", {}, kParameter<&P::cylinderHeight>},
    {57, kFloatResult, "TubeDiameter(", {}, kParameter<&P::coneDiameter>},
    {58, kFloatResult, "TubeThickness(", {}, kParameter<&P::cylinderDiameter>},
    Row(59, kFloatResult, kMeshCount, &ExpressionWrapper<&NodeMeshCount>),
    Row(60, kFloatResult, kVertCount, &ExpressionWrapper<&NodeMeshVertexCount>),
    Row(61, kFloatResult, kVertX, &ExpressionWrapper<&MeshAxis<kAxisX>::Vertex>),
    Row(62, kFloatResult, kVertY, &ExpressionWrapper<&MeshAxis<kAxisY>::Vertex>),
    Row(63, kFloatResult, kVertZ, &ExpressionWrapper<&MeshAxis<kAxisZ>::Vertex>),
    Row(64, kFloatResult, kBBMinX, &ExpressionWrapper<&MeshAxis<kAxisX>::BoundingBoxMinimum>),
    Row(65, kFloatResult, kBBMinY, &ExpressionWrapper<&MeshAxis<kAxisY>::BoundingBoxMinimum>),
    Row(66, kFloatResult, kBBMinZ, &ExpressionWrapper<&MeshAxis<kAxisZ>::BoundingBoxMinimum>),
    Row(67, kFloatResult, kBBMaxX, &ExpressionWrapper<&MeshAxis<kAxisX>::BoundingBoxMaximum>),
    Row(68, kFloatResult, kBBMaxY, &ExpressionWrapper<&MeshAxis<kAxisY>::BoundingBoxMaximum>),
    Row(69, kFloatResult, kBBMaxZ, &ExpressionWrapper<&MeshAxis<kAxisZ>::BoundingBoxMaximum>),
    Row(70, kFloatResult, kFaceCount, &ExpressionWrapper<&NodeMeshFaceCount>),
}));

}  // namespace qvx::nodes::primitive
