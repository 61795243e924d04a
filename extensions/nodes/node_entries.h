// The entries that the node plug-ins carry with the same text and
// parameters, each under its own numbers and with its own routine: the node
// base's, the mesh layer's, and those that the texts and the overlays share.
#pragma once

#include "framework/registration.h"

namespace qvx::nodes {

using extension::Entry;
using extension::kColour;
using extension::kComparison;
using extension::kFileOrText;
using extension::kMeshFile;
using extension::kNumber;
using extension::kNumberArgument;
using extension::kObjectSelector;
using extension::kText;
using extension::kTextArgument;
using extension::Parameter;

// Parameters that several entries share.
inline constexpr Parameter kEngineSelectorParameter{kObjectSelector, "Select Lumbrix Engine object"};
// The three coordinate prompts serve the node's position, the mesh vertices and the mesh origin
// alike, so changing one text here changes it in each of those entries.
inline constexpr Parameter kXCoordinateParameter{kNumber, "Enter X Coordinate (decimal accepted)"};
inline constexpr Parameter kYCoordinateParameter{kNumber, "Enter Y Coordinate (decimal accepted)"};
inline constexpr Parameter kZCoordinateParameter{kNumber, "Enter Z Coordinate (decimal accepted)"};
// The angle prompts are shared by the single-axis actions, kSetRotation and kSetEulerRotation.
inline constexpr Parameter kXAngleParameter{kNumber, "Enter X Angle (decimal accepted)"};
inline constexpr Parameter kYAngleParameter{kNumber, "Enter Y Angle (decimal accepted)"};
inline constexpr Parameter kZAngleParameter{kNumber, "Enter Z Angle (decimal accepted)"};
inline constexpr Parameter kXScaleParameter{kNumber, "Enter X Scale (decimal accepted)"};
inline constexpr Parameter kYScaleParameter{kNumber, "Enter Y Scale (decimal accepted)"};
inline constexpr Parameter kZScaleParameter{kNumber, "Enter Z Scale (decimal accepted)"};
// These are the components of a rotation axis, not angles. In this header only kSetWorldRotation
// and kSetLocalRotation take them, each followed by kAngleParameter.
inline constexpr Parameter kXAxisParameter{kNumber, "Enter X Axis (decimal accepted)"};
inline constexpr Parameter kYAxisParameter{kNumber, "Enter Y Axis (decimal accepted)"};
inline constexpr Parameter kZAxisParameter{kNumber, "Enter Z Axis (decimal accepted)"};
// Mesh and vertex indices count from zero, so the first mesh is 0. The two prompts below are for
// actions; expressions take kMeshIndexArgument and kVertIndexArgument, which have the same texts
// but another parameter kind.
inline constexpr Parameter kMeshIndexParameter{kNumber, "Enter mesh index (zero-based index)"};
inline constexpr Parameter kVertIndexParameter{kNumber, "Enter vert index (zero-based index)"};
// The three corners of a face, always listed in this order by kCreateMeshFace and
// kDeleteMeshFaceByVertices.
inline constexpr Parameter kFirstVertexParameter{kNumber, "Enter First Vertex index (zero-based index)"};
inline constexpr Parameter kSecondVertexParameter{kNumber, "Enter Second Vertex index (zero-based index)"};
inline constexpr Parameter kThirdVertexParameter{kNumber, "Enter Third Vertex index (zero-based index)"};
// Used both by the action that loads a material and by the condition that tests for one, so the
// condition shows the same "(0 to clear)" wording.
inline constexpr Parameter kMaterialFixedValueParameter{kNumber, "Get material from Material Cache Object (0 to clear)"};
inline constexpr Parameter kMaterialSlotParameter{kNumber, "Enter index of node's material"};
inline constexpr Parameter kMeshFileNameParameter{kMeshFile, "Enter mesh filename"};
// Comes after the three axis components. RotateNodeByAxisAngle reads its values in that order too,
// and takes the fourth as an integer or as a float depending on its AngleForm.
inline constexpr Parameter kAngleParameter{kNumber, "Enter Angle"};
// Expressions declare their parameters with kNumberArgument where actions and conditions use
// kNumber. That is why these prompts exist beside the ones above even where the text is the same.
inline constexpr Parameter kNodeFixedValueArgument{kNumberArgument, "Enter Fixed Value of Lumbrix Node"};
inline constexpr Parameter kMeshIndexArgument{kNumberArgument, "Enter mesh index (zero-based index)"};
inline constexpr Parameter kVertIndexArgument{kNumberArgument, "Enter vert index (zero-based index)"};

// Actions.
inline constexpr Entry kAddToEngine{"Add to Lumbrix Engine (%0)", {kEngineSelectorParameter}};
// Takes the same object selector as the add, unlike kAddedToEngine, which asks for the engine's
// Fixed Value as a number.
inline constexpr Entry kRemoveFromEngine{"Remove from Lumbrix Engine (%0)", {kEngineSelectorParameter}};
// The parent is given as a number. SetNodeParent looks up no object for 0 and sends a null address
// in its place.
inline constexpr Entry kSetParentNode{"Set Parent Node to %0",
    {{kNumber, "Enter Fixed Value of an Lumbrix Node (0 for none)"}}};
// Rows 3 to 5 of the base actions. The routine behind each can differ by kind
// (NodeActionForms::setCoordinate), while text and parameter stay these.
inline constexpr Entry kSetXCoordinate{"Set X Coordinate to %0", {kXCoordinateParameter}};
inline constexpr Entry kSetYCoordinate{"Set Y Coordinate to %0", {kYCoordinateParameter}};
inline constexpr Entry kSetZCoordinate{"Set Z Coordinate to %0", {kZCoordinateParameter}};
inline constexpr Entry kSetXAngle{"Set X Angle to %0", {kXAngleParameter}};
inline constexpr Entry kSetYAngle{"Set Y Angle to %0", {kYAngleParameter}};
inline constexpr Entry kSetZAngle{"Set Z Angle to %0", {kZAngleParameter}};
inline constexpr Entry kSetXScale{"Set X Scale to %0", {kXScaleParameter}};
inline constexpr Entry kSetYScale{"Set Y Scale to %0", {kYScaleParameter}};
inline constexpr Entry kSetZScale{"Set Z Scale to %0", {kZScaleParameter}};
// An entry with an empty list reads no parameter, so showing and hiding need a routine each;
// kSetVisibility puts the same choice in a number.
inline constexpr Entry kShow{"Show", {}};
inline constexpr Entry kHide{"Hide", {}};
inline constexpr Entry kSetVisibility{"Set visibility to %0", {{kNumber, "Set visibility (0 = hide, 1 = show)"}}};
// The four fixed modes are bound in NodeBaseActions to SetNodeCullingTo with 1, 2, 3 and 0, in the
// order of these entries. Those numbers must agree with the ones that the prompt of kSetCulling
// lists.
inline constexpr Entry kCullingBox{"Set Automatic Culling mode to Box", {}};
inline constexpr Entry kCullingFrustumBox{"Set Automatic Culling mode to Frustum Box", {}};
inline constexpr Entry kCullingFrustumSphere{"Set Automatic Culling mode to Frustum Sphere", {}};
inline constexpr Entry kCullingOff{"Set Automatic Culling mode to Off", {}};
inline constexpr Entry kSetCulling{"Set Automatic Culling mode to %0",
    {{kNumber, "Set Automatic Culling mode (0 = Off, 1 = Box, 2 = Frustum Box, 3 = Frustum Sphere)"}}};
// Off comes before On here, as in rows 20 and 21; the collision pair further down has On first.
// Check the order when binding routines by position.
inline constexpr Entry kDebugDataOff{"Draw Debug Data: Off", {}};
inline constexpr Entry kDebugDataOn{"Draw Debug Data: On", {}};
inline constexpr Entry kSetDebugData{"Draw Debug Data: %0", {{kNumber, "Set Draw Debug Data (0 = Off, 1 = On)"}}};
// The list order is the axis order: SetNodePosition reads one float per axis from X to Z, so 1, 2,
// 3 gives X 1, Y 2 and Z 3. Swapping two parameters would swap two axes without any compile error.
inline constexpr Entry kSetPosition{"Set Position to %0, %1, %2",
    {kXCoordinateParameter, kYCoordinateParameter, kZCoordinateParameter}};
inline constexpr Entry kSetRotation{"Set Rotation to %0, %1, %2",
    {kXAngleParameter, kYAngleParameter, kZAngleParameter}};
inline constexpr Entry kSetScale{"Set Scale to %0, %1, %2", {kXScaleParameter, kYScaleParameter, kZScaleParameter}};
// The collision entries are not among the shared base rows; a kind that offers them lists them in
// its own rows, under its own numbers.
inline constexpr Entry kCollisionsOn{"Use Collisions: On", {}};
inline constexpr Entry kCollisionsOff{"Use Collisions: Off", {}};
inline constexpr Entry kSetCollisions{"Use Collisions: %0", {{kNumber, "Set Use Collisions (0 = Off, 1 = On)"}}};
inline constexpr Entry kSetCollisionXRadius{"Set Collision X Radius to %0",
    {{kNumber, "Enter X Radius (decimal accepted)"}}};
inline constexpr Entry kSetCollisionYRadius{"Set Collision Y Radius to %0",
    {{kNumber, "Enter Y Radius (decimal accepted)"}}};
inline constexpr Entry kSetCollisionZRadius{"Set Collision Z Radius to %0",
    {{kNumber, "Enter Z Radius (decimal accepted)"}}};
inline constexpr Entry kSetCollisionXTranslation{"Set Collision X Translation to %0",
    {{kNumber, "Enter X Translation (decimal accepted)"}}};
inline constexpr Entry kSetCollisionYTranslation{"Set Collision Y Translation to %0",
    {{kNumber, "Enter Y Translation (decimal accepted)"}}};
inline constexpr Entry kSetCollisionZTranslation{"Set Collision Z Translation to %0",
    {{kNumber, "Enter Z Translation (decimal accepted)"}}};
// The material is %0 and the slot %1, the same order as in kIsMaterialInSlot. A routine must read
// the material first.
inline constexpr Entry kLoadMaterialIntoSlot{"Load Material %0 into index %1",
    {kMaterialFixedValueParameter, kMaterialSlotParameter}};
// Same parameters as kSetRotation but a separate text, so a kind can offer both as distinct
// actions.
inline constexpr Entry kSetEulerRotation{"Set Euler Rotation to %0, %1, %2",
    {kXAngleParameter, kYAngleParameter, kZAngleParameter}};
// Four parameters: the axis in %0 to %2, then the angle in %3. With 0, 1, 0 and 90 the text reads
// "Set World Rotation to 0, 1, 0 by 90".
inline constexpr Entry kSetWorldRotation{"Set World Rotation to %0, %1, %2 by %3",
    {kXAxisParameter, kYAxisParameter, kZAxisParameter, kAngleParameter}};
inline constexpr Entry kSetLocalRotation{"Set Local Rotation to %0, %1, %2 by %3",
    {kXAxisParameter, kYAxisParameter, kZAxisParameter, kAngleParameter}};
// Mesh first, then vertex, then the new value. With 0, 5 and 1.5 the text reads "Set
// Mesh(0),VertX(5) to 1.5".
inline constexpr Entry kSetMeshVertexX{"Set Mesh(%0),VertX(%1) to %2",
    {kMeshIndexParameter, kVertIndexParameter, kXCoordinateParameter}};
inline constexpr Entry kSetMeshVertexY{"Set Mesh(%0),VertY(%1) to %2",
    {kMeshIndexParameter, kVertIndexParameter, kYCoordinateParameter}};
inline constexpr Entry kSetMeshVertexZ{"Set Mesh(%0),VertZ(%1) to %2",
    {kMeshIndexParameter, kVertIndexParameter, kZCoordinateParameter}};
// The two indices are followed by all three coordinates, which makes five parameters, so one
// action can replace the three single-axis ones above.
inline constexpr Entry kSetMeshVertex{"Set Mesh(%0),Vert(%1) to %2, %3, %4",
    {kMeshIndexParameter, kVertIndexParameter, kXCoordinateParameter, kYCoordinateParameter, kZCoordinateParameter}};
// No vertex index is asked for here: after the mesh index come the coordinates directly, one
// position earlier than in kSetMeshVertex.
inline constexpr Entry kCreateMeshVertex{"Create Vert In Mesh(%0) @ %1,%2,%3",
    {kMeshIndexParameter, kXCoordinateParameter, kYCoordinateParameter, kZCoordinateParameter}};
inline constexpr Entry kCreateMeshFace{"Create Face In Mesh(%0) From Verts %1,%2,%3",
    {kMeshIndexParameter, kFirstVertexParameter, kSecondVertexParameter, kThirdVertexParameter}};
// The extension is fixed text after the placeholder, not a parameter. Both save actions share one
// file name prompt, so the format is told only by which action was chosen.
inline constexpr Entry kSaveMeshAsObj{"Save As Static Mesh: %0 .OBJ", {kMeshFileNameParameter}};
inline constexpr Entry kSaveMeshAsDae{"Save As Static Mesh: %0 .DAE", {kMeshFileNameParameter}};
// The vertex comes first and the mesh second, the reverse of the other vertex entries. A routine
// copied from one of those would take the two indices for each other.
inline constexpr Entry kDeleteMeshVertex{"Delete Vertex(%0) from Mesh(%1)",
    {{kNumber, "Enter Vertex index (zero-based index)"}, kMeshIndexParameter}};
// A face can be named by its three vertices here or by its own index in kDeleteMeshFaceById; in
// both the mesh index is %0.
inline constexpr Entry kDeleteMeshFaceByVertices{"Delete Face In Mesh(%0) From Verts %1,%2,%3",
    {kMeshIndexParameter, kFirstVertexParameter, kSecondVertexParameter, kThirdVertexParameter}};
inline constexpr Entry kDeleteMeshFaceById{"Delete Face In Mesh(%0) From Face ID %1",
    {kMeshIndexParameter, {kNumber, "Enter Face index (zero-based index)"}}};
inline constexpr Entry kSetMeshOrigin{"Set Origin of Mesh(%0) to %1, %2, %3",
    {kMeshIndexParameter, kXCoordinateParameter, kYCoordinateParameter, kZCoordinateParameter}};
inline constexpr Entry kSetText{"Set Text to %0", {{kText, "Set Text"}}};
// The range 0 to 255 is stated in the prompt only; the entry holds a text and a parameter kind,
// not limits.
inline constexpr Entry kSetTransparency{"Set Transparency to %0", {{kNumber, "Set Transparency (0 - 255)"}}};
inline constexpr Entry kSetObjectWidth{"Set Object Width to %0", {{kNumber, "Enter Object Width"}}};
inline constexpr Entry kSetObjectHeight{"Set Object Height to %0", {{kNumber, "Enter Object Height"}}};

// Conditions.
inline constexpr Entry kAddedToEngine{"%o : Added to Lumbrix Engine (%0)",
    {{kNumber, "Enter Lumbrix Engine Fixed Value"}}};
// %o takes no place in the parameter list: this entry has none, and in the conditions that have
// one, %0 is still the first parameter.
inline constexpr Entry kHasParentNode{"%o : Has Parent Node", {}};
// The routine bound to this entry returns the position as an integer and leaves the comparison to
// the caller, so 2.9 is compared as 2.
inline constexpr Entry kComparesXPosition{"X position of %o %0", {{kComparison, "Compare X position to a value"}}};
inline constexpr Entry kComparesYPosition{"Y position of %o %0", {{kComparison, "Compare Y position to a value"}}};
inline constexpr Entry kComparesZPosition{"Z position of %o %0", {{kComparison, "Compare Z position to a value"}}};
inline constexpr Entry kIsVisible{"%o : Is visible", {}};
inline constexpr Entry kIsDrawingDebugData{"%o : Is Drawing Debug Data", {}};
// Distinct from kIsVisible, which is base row 5; this one is not in NodeBaseConditions.
inline constexpr Entry kIsTrulyVisible{"%o : Is truly visible", {}};
inline constexpr Entry kUsesCollisions{"%o : Uses collisions", {}};
inline constexpr Entry kHasCollided{"%o : Has collided with a node", {}};
// Asks for one particular node by Fixed Value, where kHasCollided has no parameter and so cannot
// tell nodes apart.
inline constexpr Entry kHasCollidedWithNode{"%o : Has collided with node: %0",
    {{kNumber, "Enter Fixed Value of Lumbrix Node that the object may collide with"}}};
inline constexpr Entry kHasMaterialInSlot{"%o : Has loaded a material at %0", {kMaterialSlotParameter}};
// Tests for a given material in a given slot; kHasMaterialInSlot takes the slot alone, as its %0
// rather than %1.
inline constexpr Entry kIsMaterialInSlot{"%o : Has loaded material: %0 at %1",
    {kMaterialFixedValueParameter, kMaterialSlotParameter}};

// Expressions.
inline constexpr Entry kParentNode{"ParentNode(", {}};
// Expression texts end with the opening parenthesis, also where no argument follows. Rows 1 to 3
// return these positions as floats, whereas kParentNode returns an integer.
inline constexpr Entry kXPosition{"XPosition(", {}};
inline constexpr Entry kYPosition{"YPosition(", {}};
inline constexpr Entry kZPosition{"ZPosition(", {}};
inline constexpr Entry kXRotation{"XRotation(", {}};
inline constexpr Entry kYRotation{"YRotation(", {}};
inline constexpr Entry kZRotation{"ZRotation(", {}};
inline constexpr Entry kXScale{"XScale(", {}};
inline constexpr Entry kYScale{"YScale(", {}};
inline constexpr Entry kZScale{"ZScale(", {}};
inline constexpr Entry kAutoCull{"AutoCull(", {}};
// The absolute expressions stand beside XPosition and its like and do not replace them;
// NodeBaseExpressions lists only the plain ones.
inline constexpr Entry kAbsoluteXPosition{"AbsoluteXPosition(", {}};
inline constexpr Entry kAbsoluteYPosition{"AbsoluteYPosition(", {}};
inline constexpr Entry kAbsoluteZPosition{"AbsoluteZPosition(", {}};
inline constexpr Entry kAbsoluteXRotation{"AbsoluteXRotation(", {}};
inline constexpr Entry kAbsoluteYRotation{"AbsoluteYRotation(", {}};
inline constexpr Entry kAbsoluteZRotation{"AbsoluteZRotation(", {}};
inline constexpr Entry kAbsoluteXScale{"AbsoluteXScale(", {}};
inline constexpr Entry kAbsoluteYScale{"AbsoluteYScale(", {}};
inline constexpr Entry kAbsoluteZScale{"AbsoluteZScale(", {}};
inline constexpr Entry kCollisionXRadius{"CollisionXRadius(", {}};
inline constexpr Entry kCollisionYRadius{"CollisionYRadius(", {}};
inline constexpr Entry kCollisionZRadius{"CollisionZRadius(", {}};
inline constexpr Entry kCollisionXTranslation{"CollisionXTranslation(", {}};
inline constexpr Entry kCollisionYTranslation{"CollisionYTranslation(", {}};
inline constexpr Entry kCollisionZTranslation{"CollisionZTranslation(", {}};
// The argument is a node's Fixed Value, a plain number, so it can be computed by another
// expression such as FVLastCollision, which takes no argument.
inline constexpr Entry kXCollisionIntersection{"XCollisionIntersection(", {kNodeFixedValueArgument}};
inline constexpr Entry kYCollisionIntersection{"YCollisionIntersection(", {kNodeFixedValueArgument}};
inline constexpr Entry kZCollisionIntersection{"ZCollisionIntersection(", {kNodeFixedValueArgument}};
inline constexpr Entry kFVLastCollision{"FVLastCollision(", {}};
inline constexpr Entry kXCollisionLocation{"XCollisionLocation(", {kNodeFixedValueArgument}};
inline constexpr Entry kYCollisionLocation{"YCollisionLocation(", {kNodeFixedValueArgument}};
inline constexpr Entry kZCollisionLocation{"ZCollisionLocation(", {kNodeFixedValueArgument}};
inline constexpr Entry kReqMaterialCount{"ReqMaterialCount(", {}};
// The prompt repeats that of kMaterialSlotParameter, which cannot be used here because its kind is
// kNumber.
inline constexpr Entry kALoadedMaterial{"ALoadedMaterial(", {{kNumberArgument, "Enter index of node's material"}}};
inline constexpr Entry kMeshCount{"MeshCount(", {}};
inline constexpr Entry kVertCount{"VertCount(", {kMeshIndexArgument}};
// Mesh first, then vertex, as in the kSetMeshVertex actions.
inline constexpr Entry kVertX{"VertX(", {kMeshIndexArgument, kVertIndexArgument}};
inline constexpr Entry kVertY{"VertY(", {kMeshIndexArgument, kVertIndexArgument}};
inline constexpr Entry kVertZ{"VertZ(", {kMeshIndexArgument, kVertIndexArgument}};
// These six take no mesh index, unlike VertCount and FaceCount.
inline constexpr Entry kBBMinX{"BBMinX(", {}};
inline constexpr Entry kBBMinY{"BBMinY(", {}};
inline constexpr Entry kBBMinZ{"BBMinZ(", {}};
inline constexpr Entry kBBMaxX{"BBMaxX(", {}};
inline constexpr Entry kBBMaxY{"BBMaxY(", {}};
inline constexpr Entry kBBMaxZ{"BBMaxZ(", {}};
inline constexpr Entry kFaceCount{"FaceCount(", {kMeshIndexArgument}};
// The name kText is already taken in this namespace by the parameter kind.
inline constexpr Entry kNodeText{"Text$(", {}};
inline constexpr Entry kTransparency{"Trans(", {}};
inline constexpr Entry kObjWidth{"ObjWidth(", {}};
inline constexpr Entry kObjHeight{"ObjHeight(", {}};

}  // namespace qvx::nodes
