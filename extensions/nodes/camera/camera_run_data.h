// The run data of a camera node, which the engine reads in place: the node
// base's fields, the camera's own settings, its place in the frame and the
// fields the engine writes back (the node handle, the mouse pick, the frame
// rate and the triangle count).
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/run_data.h"
#include "nodes/node_definition.h"

namespace qvx::nodes::camera {

inline constexpr std::uint32_t kObjectFlags = 0x910;

// What the engine reads of a change of aim: the target or one angle moved.
inline constexpr std::int16_t kTargetChanged = 1;
inline constexpr std::int16_t kAngleChanged = 2;

inline constexpr std::size_t kPickedNameSize = 130;

struct CameraRunData {
  extension::RuntimeObjectParts<kObjectFlags> runtime;
  extension::ExpressionParameterReader* reader;
  NodeFields node;
  Vector3 target;
  Vector3 up;
  float fieldOfView;  // radians
  float aspectRatio;
  float nearPlane;
  float farPlane;
  std::uint8_t bindTargetAndRotation;
  std::uint8_t unused845;
  std::int16_t changeMarker;  // kTargetChanged or kAngleChanged; never cleared here
  ObjectHeader* engine;
  std::uint32_t handle;
  std::int32_t creationX;
  std::int32_t creationY;
  std::int32_t unscaledWidth;
  std::int32_t unscaledHeight;
  // The play window's display size, taken once at creation.
  std::int32_t displayWidth;
  std::int32_t displayHeight;
  // Written by the engine.
  Vector3 pickPoint;
  std::int32_t pickedFixedValue;
  std::uint8_t constantPick;
  std::uint8_t pickOnce;  // set by an action, never cleared here
  char pickedName[kPickedNameSize];
  std::int32_t frameRate;
  std::int32_t triangleCount;
};

QVX_ASSERT_SIZE_I686(CameraRunData, 1036);
QVX_ASSERT_OFFSET_I686(CameraRunData, reader, 636);
QVX_ASSERT_OFFSET_I686(CameraRunData, node, 640);
QVX_ASSERT_OFFSET_I686(CameraRunData, node.rotation, 652);
QVX_ASSERT_OFFSET_I686(CameraRunData, node.scale, 664);
QVX_ASSERT_OFFSET_I686(CameraRunData, node.visible, 676);
QVX_ASSERT_OFFSET_I686(CameraRunData, node.culling, 678);
QVX_ASSERT_OFFSET_I686(CameraRunData, node.debug, 680);
QVX_ASSERT_OFFSET_I686(CameraRunData, node.useCollisions, 681);
QVX_ASSERT_OFFSET_I686(CameraRunData, node.collisionRadius, 684);
QVX_ASSERT_OFFSET_I686(CameraRunData, node.collisionTranslation, 696);
QVX_ASSERT_OFFSET_I686(CameraRunData, node.firstResult, 708);
QVX_ASSERT_OFFSET_I686(CameraRunData, node.firstResult.entry, 784);
QVX_ASSERT_OFFSET_I686(CameraRunData, node.firstResult.resultIndex, 788);
QVX_ASSERT_OFFSET_I686(CameraRunData, node.firstResult.next, 792);
QVX_ASSERT_OFFSET_I686(CameraRunData, node.autoAdd, 796);
QVX_ASSERT_OFFSET_I686(CameraRunData, node.parent, 800);
QVX_ASSERT_OFFSET_I686(CameraRunData, target, 804);
QVX_ASSERT_OFFSET_I686(CameraRunData, up, 816);
QVX_ASSERT_OFFSET_I686(CameraRunData, fieldOfView, 828);
QVX_ASSERT_OFFSET_I686(CameraRunData, aspectRatio, 832);
QVX_ASSERT_OFFSET_I686(CameraRunData, nearPlane, 836);
QVX_ASSERT_OFFSET_I686(CameraRunData, farPlane, 840);
QVX_ASSERT_OFFSET_I686(CameraRunData, bindTargetAndRotation, 844);
QVX_ASSERT_OFFSET_I686(CameraRunData, changeMarker, 846);
QVX_ASSERT_OFFSET_I686(CameraRunData, engine, 848);
QVX_ASSERT_OFFSET_I686(CameraRunData, handle, 852);
QVX_ASSERT_OFFSET_I686(CameraRunData, creationX, 856);
QVX_ASSERT_OFFSET_I686(CameraRunData, unscaledWidth, 864);
QVX_ASSERT_OFFSET_I686(CameraRunData, displayWidth, 872);
QVX_ASSERT_OFFSET_I686(CameraRunData, pickPoint, 880);
QVX_ASSERT_OFFSET_I686(CameraRunData, pickedFixedValue, 892);
QVX_ASSERT_OFFSET_I686(CameraRunData, constantPick, 896);
QVX_ASSERT_OFFSET_I686(CameraRunData, pickOnce, 897);
QVX_ASSERT_OFFSET_I686(CameraRunData, pickedName, 898);
QVX_ASSERT_OFFSET_I686(CameraRunData, frameRate, 1028);
QVX_ASSERT_OFFSET_I686(CameraRunData, triangleCount, 1032);

// The edit data: the header, the object's size, the node base's settings,
// then the camera's own.
namespace edit {
inline constexpr std::uint16_t kSize = 136;
inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::size_t kWidth = 20;   // i16
inline constexpr std::size_t kHeight = 22;  // i16
// Target, up vector, field of view, aspect ratio and clipping planes, laid
// out as in the run data.
inline constexpr std::size_t kCameraSettings = 92;
inline constexpr std::size_t kBindTargetAndRotation = 132;
inline constexpr NodeEditLayout kNodeSettings{.transposition = 0, .transform = 24, .autoAdd = 133};
}  // namespace edit

inline CameraRunData& CameraOf(ObjectHeader* node) { return *reinterpret_cast<CameraRunData*>(node); }

}  // namespace qvx::nodes::camera
