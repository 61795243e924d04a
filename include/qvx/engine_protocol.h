// The contract between the node plug-ins and the Lumbrix Engine object, an
// outside extension object that holds and renders the 3D scene: how it is
// recognised, the routine through which it takes numbered requests, the
// 104-byte record of a request and its reply, the callbacks that nodes hand
// it, and the collision-result blocks it fills in a node's run data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "qvx/abi.h"
#include "qvx/object_header.h"

namespace qvx {

// The identifier of the engine object's kind ("IREN").
inline constexpr std::uint32_t kEngineIdentifier = 0x4952454E;

// The request codes that the plug-ins send. No other value is ever sent.
enum EngineRequest : std::int32_t {
  kReqNotifyImageDeleted = 1,
  kReqAddOrUpdateCameraNode = 4,
  kReqAddOrUpdateStaticMeshNode = 5,
  kReqAddOrUpdateLightNode = 6,
  kReqAddOrUpdateBillboardNode = 7,
  kReqAddOrUpdateSkyNode = 8,
  kReqAddOrUpdateTextNode = 9,
  kReqAddOrUpdatePrimitiveNode = 11,
  kReqRemoveNode = 15,
  kReqGetMaterialSlotCount = 17,
  kReqSetParentNode = 18,
  kReqGetParentNode = 19,
  kReqGetNodePosition = 20,
  kReqGetNodeRotation = 21,
  kReqGetNodeScale = 22,
  kReqLoadMaterialIntoSlot = 24,
  kReqGetCameraTarget = 32,
  kReqTestNodeCollisions = 33,
  kReqGetAbsolutePosition = 35,
  kReqGetAbsoluteRotation = 36,
  kReqGetAbsoluteScale = 37,
  kReqIsNodeTrulyVisible = 38,
  kReqSetVertexShaderConstant = 40,
  kReqSetPixelShaderConstant = 41,
  kReqGetViewMatrix = 42,
  kReqGetProjectionMatrix = 43,
  kReqIsCameraInStack = 64,
  kReqInsertCameraIntoStack = 65,
  kReqRemoveCameraFromStackAt = 66,
  kReqRemoveCameraFromStack = 67,
  kReqGetCameraStackIndices = 68,
  kReqAddImageOverlay = 69,
  kReqRemoveImageOverlay = 70,
  kReqAddTextOverlay = 71,
  kReqRemoveTextOverlay = 72,
  kReqGetNodePositionOfObject = 73,
  kReqSetNodePositionOfObject = 74,
  kReqGetCameraUpVector = 75,
  kReqSetCameraTargetOfObject = 76,
  kReqHandleNodeCollisionAt = 77,
  kReqSetFirstPersonGravity = 82,
  kReqGetFirstPersonFallState = 83,
  kReqSetNodeDirection = 84,
  kReqGetNodeHandleOfObject = 85,
  kReqRotateXToTarget = 86,
  kReqRotateNodeByAxisAngle = 89,
  kReqGetMeshCount = 90,
  kReqGetMeshVertexCount = 91,
  kReqGetMeshVertex = 92,
  kReqSetMeshVertex = 93,
  kReqGetMeshBoundingBox = 94,
  kReqCreateMeshElement = 95,
  kReqSaveNodeMesh = 96,
  kReqDeleteMeshElement = 97,
  kReqGetMeshFaceCount = 98,
  kReqSetVisibilityMinusOne = 99,
};

// The four 32-bit slots of the record's tail that carry an address or a
// value (the engine's run data, a node handle, a callback, a Fixed Value...),
// named by their offset on the release target.
enum class MessageSlot { k84, k88, k92, k96 };

struct EngineMessage;

// A node's routine that the engine calls with an event number and a record
// whose slot 84 holds the node's run data; only event 0 means anything.
using NodeCallback = void(QVX_CDECL*)(std::int32_t event, EngineMessage* message);

// The record of a request and of its reply: the sender zeroes it in full, so
// every byte a request does not name is zero. Bytes 0 to 83 are the same on
// every target; the slots are pointer-sized words here.
struct EngineMessage {
  std::uint8_t flag;  // reply: yes/no or success; input: the jump flag
  std::uint8_t reserved1[3];
  float vector[3];  // x, y, z of a position, rotation, scale, axis, radii...
  double wide;      // an angle or a jump speed
  std::uint8_t reserved24[26];
  std::int16_t imageNumber;
  std::uint8_t reserved52[4];
  std::int32_t first;   // axis, slot, stack, mesh or vertex index, count, format...
  std::int32_t second;  // vertex or mesh index, world/local, vertex/face, OBJ flag
  std::int32_t third;   // component selector, deletion kind
  std::uint8_t reserved68[16];
#if !defined(__i386__)
  std::uint8_t wordAlignment[4];  // the slots are 32 bits apart on the release target
#endif
  Word slots[4];
#if defined(__i386__)
  std::uint8_t reserved100[4];
#else
  std::uint8_t reserved100[8];
#endif

  void SetAddress(MessageSlot slot, const void* address) { slots[Index(slot)] = reinterpret_cast<Word>(address); }
  void SetValue(MessageSlot slot, std::uint32_t value) { slots[Index(slot)] = static_cast<Word>(value); }
  void SetCallback(MessageSlot slot, NodeCallback callback) {
    slots[Index(slot)] = reinterpret_cast<Word>(callback);
  }
  template <typename T = void>
  T* Address(MessageSlot slot) const {
    return reinterpret_cast<T*>(slots[Index(slot)]);
  }
  std::uint32_t Value(MessageSlot slot) const { return static_cast<std::uint32_t>(slots[Index(slot)]); }
  NodeCallback Callback(MessageSlot slot) const { return reinterpret_cast<NodeCallback>(slots[Index(slot)]); }

 private:
  static constexpr int Index(MessageSlot slot) { return static_cast<int>(slot); }
};

QVX_ASSERT_OFFSET(EngineMessage, vector, 4);
QVX_ASSERT_OFFSET(EngineMessage, wide, 16);
QVX_ASSERT_OFFSET(EngineMessage, imageNumber, 50);
QVX_ASSERT_OFFSET(EngineMessage, first, 56);
QVX_ASSERT_OFFSET(EngineMessage, second, 60);
QVX_ASSERT_OFFSET(EngineMessage, third, 64);
QVX_ASSERT_OFFSET(EngineMessage, reserved68, 68);
QVX_ASSERT_SIZE_I686(EngineMessage, 104);
QVX_ASSERT_OFFSET_I686(EngineMessage, slots, 84);
QVX_ASSERT_OFFSET_I686(EngineMessage, reserved100, 100);
// No padding: a record zeroed member by member is zero in every byte.
static_assert(sizeof(EngineMessage) == offsetof(EngineMessage, reserved100) + sizeof(EngineMessage::reserved100));

// The fields of EngineMessage that a request may carry, as bits.
enum MessageField : unsigned {
  kFieldFlag = 1u << 0,
  kFieldVector = 1u << 1,
  kFieldWide = 1u << 2,
  kFieldImage = 1u << 3,
  kFieldFirst = 1u << 4,
  kFieldSecond = 1u << 5,
  kFieldThird = 1u << 6,
  kField84 = 1u << 7,
  kField88 = 1u << 8,
  kField92 = 1u << 9,
  kField96 = 1u << 10,
};

// What each request carries: every byte of its input outside these fields
// is zero; whether a reply record comes with it (read or only passed); and
// whether slot 84 holds the engine, as it does unless the request says so.
struct EngineRequestForm {
  EngineRequest code;
  unsigned fields;
  bool reply;
  bool engineAt84 = true;
};

// The rule: the engine at 84, the node handle at 88.
inline constexpr unsigned kNodeRequestFields = kField84 | kField88;

inline constexpr EngineRequestForm kEngineRequestForms[] = {
    {kReqNotifyImageDeleted, kFieldImage | kField84, false},
    {kReqAddOrUpdateCameraNode, kNodeRequestFields | kField92, false},
    {kReqAddOrUpdateStaticMeshNode, kNodeRequestFields | kField92, false},
    {kReqAddOrUpdateLightNode, kNodeRequestFields | kField92, false},
    {kReqAddOrUpdateBillboardNode, kNodeRequestFields | kField92, false},
    {kReqAddOrUpdateSkyNode, kNodeRequestFields, false},
    {kReqAddOrUpdateTextNode, kNodeRequestFields | kField92, false},
    {kReqAddOrUpdatePrimitiveNode, kNodeRequestFields | kField92, false},
    {kReqRemoveNode, kNodeRequestFields, false},
    {kReqGetMaterialSlotCount, kNodeRequestFields, true},
    {kReqSetParentNode, kNodeRequestFields | kField92, true},
    {kReqGetParentNode, kNodeRequestFields, true},
    {kReqGetNodePosition, kNodeRequestFields | kFieldFirst, true},
    {kReqGetNodeRotation, kNodeRequestFields | kFieldFirst, true},
    {kReqGetNodeScale, kNodeRequestFields | kFieldFirst, true},
    {kReqLoadMaterialIntoSlot, kNodeRequestFields | kFieldFirst | kField92, false},
    {kReqGetCameraTarget, kNodeRequestFields, true},
    {kReqTestNodeCollisions, kNodeRequestFields | kFieldVector | kField92 | kField96, true},
    {kReqGetAbsolutePosition, kNodeRequestFields, true},
    {kReqGetAbsoluteRotation, kNodeRequestFields, true},
    {kReqGetAbsoluteScale, kNodeRequestFields, true},
    {kReqIsNodeTrulyVisible, kNodeRequestFields, true},
    {kReqSetVertexShaderConstant, kNodeRequestFields | kField92 | kFieldFirst, false, false},
    {kReqSetPixelShaderConstant, kNodeRequestFields | kField92 | kFieldFirst, false, false},
    {kReqGetViewMatrix, kField84, true, false},
    {kReqGetProjectionMatrix, kField84, true, false},
    {kReqIsCameraInStack, kNodeRequestFields, true},
    {kReqInsertCameraIntoStack, kNodeRequestFields | kFieldFirst, false},
    {kReqRemoveCameraFromStackAt, kNodeRequestFields | kFieldFirst, false},
    {kReqRemoveCameraFromStack, kNodeRequestFields, false},
    {kReqGetCameraStackIndices, kNodeRequestFields | kField92, false},
    {kReqAddImageOverlay, kNodeRequestFields, false},
    {kReqRemoveImageOverlay, kNodeRequestFields, false},
    {kReqAddTextOverlay, kNodeRequestFields, false},
    {kReqRemoveTextOverlay, kNodeRequestFields, false},
    {kReqGetNodePositionOfObject, kNodeRequestFields, true},
    {kReqSetNodePositionOfObject, kNodeRequestFields | kFieldVector, false},
    {kReqGetCameraUpVector, kNodeRequestFields, true},
    {kReqSetCameraTargetOfObject, kNodeRequestFields | kFieldVector, false},
    {kReqHandleNodeCollisionAt, kNodeRequestFields | kFieldVector, false},
    {kReqSetFirstPersonGravity, kNodeRequestFields | kFieldFlag | kFieldVector | kFieldWide, false},
    {kReqGetFirstPersonFallState, kNodeRequestFields, true},
    {kReqSetNodeDirection, kNodeRequestFields | kFieldVector, false},
    {kReqGetNodeHandleOfObject, kField84, true, false},
    {kReqRotateXToTarget, kNodeRequestFields | kField92, true},
    // The mesh layer sends the angle as a double, the sky as an integer.
    {kReqRotateNodeByAxisAngle, kNodeRequestFields | kFieldVector | kFieldWide | kFieldFirst | kFieldSecond, true},
    {kReqGetMeshCount, kNodeRequestFields | kFieldFirst, true},
    {kReqGetMeshVertexCount, kNodeRequestFields | kFieldFirst | kFieldSecond, true},
    {kReqGetMeshVertex, kNodeRequestFields | kFieldFirst | kFieldSecond, true},
    {kReqSetMeshVertex, kNodeRequestFields | kFieldVector | kFieldFirst | kFieldSecond | kFieldThird, true},
    {kReqGetMeshBoundingBox, kNodeRequestFields | kFieldFirst, true},
    {kReqCreateMeshElement, kNodeRequestFields | kFieldVector | kFieldFirst | kFieldSecond, true},
    {kReqSaveNodeMesh, kNodeRequestFields | kFieldFirst | kFieldSecond | kField92, false},
    {kReqDeleteMeshElement, kNodeRequestFields | kFieldVector | kFieldFirst | kFieldSecond | kFieldThird, true},
    {kReqGetMeshFaceCount, kNodeRequestFields | kFieldFirst | kFieldSecond, true},
    {kReqSetVisibilityMinusOne, kNodeRequestFields, true},
};

// Every code that is ever sent.
static_assert(std::size(kEngineRequestForms) == 56);

// Null for a code that is never sent.
constexpr const EngineRequestForm* EngineRequestFormOf(std::int32_t code) {
  for (const EngineRequestForm& form : kEngineRequestForms) {
    if (form.code == code) return &form;
  }
  return nullptr;
}

// The engine's request routine: (engine's run data, code, input, reply or
// null); the reply is complete when it returns; its result is not used.
using EngineRequestRoutine = void(QVX_CDECL*)(ObjectHeader* engine, std::int32_t code, EngineMessage* input,
                                              EngineMessage* reply);

// What the plug-ins know of the engine object's run data: its ObjectHeader
// and, at 644, its request routine. They write nothing into it.
struct EngineRunData {
  ObjectHeader header;
  std::byte engineFields[644 - 184];
  EngineRequestRoutine request;
};

QVX_ASSERT_OFFSET_I686(EngineRunData, request, 644);

// An entry of the engine's own collision results; a node reads only the
// Fixed Value of the other node.
struct CollisionResultEntry {
  std::uint8_t engineFields[8];
  std::int32_t otherFixedValue;
};

QVX_ASSERT_OFFSET(CollisionResultEntry, otherFixedValue, 8);

// One block of a node's chain of collision results. The first lies in the
// node's run data; the engine links further blocks of its own behind it and
// fills them all in place. A block holds a result when its entry is set.
struct CollisionResultBlock {
  float location[3];
  float intersection[3];
  std::uint8_t engineFields[40];
  float targetLocation[3];  // read by the camera only
  CollisionResultEntry* entry;
  std::int32_t resultIndex;  // in the first block: the result being reported
  CollisionResultBlock* next;
};

QVX_ASSERT_OFFSET(CollisionResultBlock, intersection, 12);
QVX_ASSERT_OFFSET(CollisionResultBlock, targetLocation, 64);
QVX_ASSERT_SIZE_I686(CollisionResultBlock, 88);
QVX_ASSERT_OFFSET_I686(CollisionResultBlock, entry, 76);
QVX_ASSERT_OFFSET_I686(CollisionResultBlock, resultIndex, 80);
QVX_ASSERT_OFFSET_I686(CollisionResultBlock, next, 84);

}  // namespace qvx
