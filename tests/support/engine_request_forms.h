// The Lumbrix Engine's requests as the tests know them: every code the
// plug-ins send, with the fields each one carries and whether a reply record
// comes with it, typed here by hand from the protocol and not taken from the
// product's enumeration or table. The test engine checks every request it
// receives against these forms, and the tests name requests by these codes,
// so a code or a form changed in the product fails them.
#pragma once

#include <cstdint>
#include <iterator>

namespace qvx::test {

inline constexpr std::uint32_t kEngineKind = 0x4952454E;  // "IREN"

inline constexpr std::int32_t kRequestNotifyImageDeleted = 1;
inline constexpr std::int32_t kRequestAddOrUpdateCameraNode = 4;
inline constexpr std::int32_t kRequestAddOrUpdateStaticMeshNode = 5;
inline constexpr std::int32_t kRequestAddOrUpdateLightNode = 6;
inline constexpr std::int32_t kRequestAddOrUpdateBillboardNode = 7;
inline constexpr std::int32_t kRequestAddOrUpdateSkyNode = 8;
inline constexpr std::int32_t kRequestAddOrUpdateTextNode = 9;
inline constexpr std::int32_t kRequestAddOrUpdatePrimitiveNode = 11;
inline constexpr std::int32_t kRequestRemoveNode = 15;
inline constexpr std::int32_t kRequestGetMaterialSlotCount = 17;
inline constexpr std::int32_t kRequestSetParentNode = 18;
inline constexpr std::int32_t kRequestGetParentNode = 19;
inline constexpr std::int32_t kRequestGetNodePosition = 20;
inline constexpr std::int32_t kRequestGetNodeRotation = 21;
inline constexpr std::int32_t kRequestGetNodeScale = 22;
inline constexpr std::int32_t kRequestLoadMaterialIntoSlot = 24;
inline constexpr std::int32_t kRequestGetCameraTarget = 32;
inline constexpr std::int32_t kRequestTestNodeCollisions = 33;
inline constexpr std::int32_t kRequestGetAbsolutePosition = 35;
inline constexpr std::int32_t kRequestGetAbsoluteRotation = 36;
inline constexpr std::int32_t kRequestGetAbsoluteScale = 37;
inline constexpr std::int32_t kRequestIsNodeTrulyVisible = 38;
inline constexpr std::int32_t kRequestSetVertexShaderConstant = 40;
inline constexpr std::int32_t kRequestSetPixelShaderConstant = 41;
inline constexpr std::int32_t kRequestGetViewMatrix = 42;
inline constexpr std::int32_t kRequestGetProjectionMatrix = 43;
inline constexpr std::int32_t kRequestIsCameraInStack = 64;
inline constexpr std::int32_t kRequestInsertCameraIntoStack = 65;
inline constexpr std::int32_t kRequestRemoveCameraFromStackAt = 66;
inline constexpr std::int32_t kRequestRemoveCameraFromStack = 67;
inline constexpr std::int32_t kRequestGetCameraStackIndices = 68;
inline constexpr std::int32_t kRequestAddImageOverlay = 69;
inline constexpr std::int32_t kRequestRemoveImageOverlay = 70;
inline constexpr std::int32_t kRequestAddTextOverlay = 71;
inline constexpr std::int32_t kRequestRemoveTextOverlay = 72;
inline constexpr std::int32_t kRequestGetNodePositionOfObject = 73;
inline constexpr std::int32_t kRequestSetNodePositionOfObject = 74;
inline constexpr std::int32_t kRequestGetCameraUpVector = 75;
inline constexpr std::int32_t kRequestSetCameraTargetOfObject = 76;
inline constexpr std::int32_t kRequestHandleNodeCollisionAt = 77;
inline constexpr std::int32_t kRequestSetFirstPersonGravity = 82;
inline constexpr std::int32_t kRequestGetFirstPersonFallState = 83;
inline constexpr std::int32_t kRequestSetNodeDirection = 84;
inline constexpr std::int32_t kRequestGetNodeHandleOfObject = 85;
inline constexpr std::int32_t kRequestRotateXToTarget = 86;
inline constexpr std::int32_t kRequestRotateNodeByAxisAngle = 89;
inline constexpr std::int32_t kRequestGetMeshCount = 90;
inline constexpr std::int32_t kRequestGetMeshVertexCount = 91;
inline constexpr std::int32_t kRequestGetMeshVertex = 92;
inline constexpr std::int32_t kRequestSetMeshVertex = 93;
inline constexpr std::int32_t kRequestGetMeshBoundingBox = 94;
inline constexpr std::int32_t kRequestCreateMeshElement = 95;
inline constexpr std::int32_t kRequestSaveNodeMesh = 96;
inline constexpr std::int32_t kRequestDeleteMeshElement = 97;
inline constexpr std::int32_t kRequestGetMeshFaceCount = 98;
inline constexpr std::int32_t kRequestSetVisibilityMinusOne = 99;

// The fields of the 104-byte record a request may carry: +0 the flag, +4 to
// +15 the vector, +16 the double, +50 the image number, +56, +60 and +64 the
// three integers, and the four words at +84, +88, +92 and +96.
enum Carries : unsigned {
  kCarriesFlag = 1u << 0,
  kCarriesVector = 1u << 1,
  kCarriesDouble = 1u << 2,
  kCarriesImage = 1u << 3,
  kCarries56 = 1u << 4,
  kCarries60 = 1u << 5,
  kCarries64 = 1u << 6,
  kCarries84 = 1u << 7,
  kCarries88 = 1u << 8,
  kCarries92 = 1u << 9,
  kCarries96 = 1u << 10,
};

struct RequestForm {
  std::int32_t code;
  unsigned carries;
  bool reply;              // a reply record comes with it, read or only passed
  bool engineAt84 = true;  // +84 holds the engine, as a rule
};

// The rule: the engine at +84 and the node handle (or the object) at +88.
inline constexpr unsigned kRule = kCarries84 | kCarries88;

inline constexpr RequestForm kRequestForms[] = {
    {1, kCarriesImage | kCarries84, false},
    {4, kRule | kCarries92, false},
    {5, kRule | kCarries92, false},
    {6, kRule | kCarries92, false},
    {7, kRule | kCarries92, false},
    {8, kRule, false},
    {9, kRule | kCarries92, false},
    {11, kRule | kCarries92, false},
    {15, kRule, false},
    {17, kRule, true},
    {18, kRule | kCarries92, true},
    {19, kRule, true},
    {20, kRule | kCarries56, true},
    {21, kRule | kCarries56, true},
    {22, kRule | kCarries56, true},
    {24, kRule | kCarries56 | kCarries92, false},
    {32, kRule, true},
    {33, kRule | kCarriesVector | kCarries92 | kCarries96, true},
    {35, kRule, true},
    {36, kRule, true},
    {37, kRule, true},
    {38, kRule, true},
    {40, kRule | kCarries56 | kCarries92, false, false},
    {41, kRule | kCarries56 | kCarries92, false, false},
    {42, kCarries84, true, false},
    {43, kCarries84, true, false},
    {64, kRule, true},
    {65, kRule | kCarries56, false},
    {66, kRule | kCarries56, false},
    {67, kRule, false},
    {68, kRule | kCarries92, false},
    {69, kRule, false},
    {70, kRule, false},
    {71, kRule, false},
    {72, kRule, false},
    {73, kRule, true},
    {74, kRule | kCarriesVector, false},
    {75, kRule, true},
    {76, kRule | kCarriesVector, false},
    {77, kRule | kCarriesVector, false},
    {82, kRule | kCarriesFlag | kCarriesVector | kCarriesDouble, false},
    {83, kRule, true},
    {84, kRule | kCarriesVector, false},
    {85, kCarries84, true, false},
    {86, kRule | kCarries92, true},
    // The mesh layer sends the angle as a double, the sky as an integer at +56.
    {89, kRule | kCarriesVector | kCarriesDouble | kCarries56 | kCarries60, true},
    {90, kRule | kCarries56, true},
    {91, kRule | kCarries56 | kCarries60, true},
    {92, kRule | kCarries56 | kCarries60, true},
    {93, kRule | kCarriesVector | kCarries56 | kCarries60 | kCarries64, true},
    {94, kRule | kCarries56, true},
    {95, kRule | kCarriesVector | kCarries56 | kCarries60, true},
    {96, kRule | kCarries56 | kCarries60 | kCarries92, false},
    {97, kRule | kCarriesVector | kCarries56 | kCarries60 | kCarries64, true},
    {98, kRule | kCarries56 | kCarries60, true},
    {99, kRule, true},
};
static_assert(std::size(kRequestForms) == 56);

// Null for a code that is never sent.
constexpr const RequestForm* RequestFormOf(std::int32_t code) {
  for (const RequestForm& form : kRequestForms) {
    if (form.code == code) return &form;
  }
  return nullptr;
}

}  // namespace qvx::test
