// The run data of a sky, which the engine reads in place: the sky's type,
// its seven images, the dome's settings, and the node base's visibility,
// rotation and scale. The sky has no position, culling, parent or
// collision settings.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "framework/run_data.h"
#include "images/added_images.h"
#include "nodes/node_definition.h"

namespace qvx::nodes::sky {

inline constexpr std::uint32_t kObjectFlags = 0x901;

// The sky types.
inline constexpr std::int16_t kSkybox = 0;
inline constexpr std::int16_t kSkydome = 1;

// The image fields, in the order the edit data and the run data keep them.
enum Face : std::size_t { kTop, kBottom, kLeft, kRight, kFront, kBack, kDome, kFaceCount };

// The dome's settings, alike in the edit data and the run data.
struct DomeSettings {
  std::int32_t horizontalResolution;  // never negative once an action set it
  std::int32_t verticalResolution;
  float textureHeight;  // fractions, always within 0..1
  float sphere;
  float radius;  // the engine's; nothing here reads or changes it
};

QVX_ASSERT_SIZE(DomeSettings, 20);

struct SkyRunData {
  extension::RuntimeObjectParts<kObjectFlags> runtime;
  extension::ExpressionParameterReader* reader;
  std::int16_t type;
  std::array<std::uint16_t, kFaceCount> images;  // bank image numbers, 0 for none
  DomeSettings dome;
  std::uint8_t visible;
  std::uint8_t unused401[3];
  images::AddedImageList* addedImages;  // owned
  ObjectHeader* engine;
  std::uint32_t handle;
  std::uint8_t autoAdd;
  std::uint8_t unused417[3];
  Vector3 rotation;
  Vector3 scale;
};

QVX_ASSERT_SIZE_I686(SkyRunData, 444);
QVX_ASSERT_OFFSET_I686(SkyRunData, reader, 360);
QVX_ASSERT_OFFSET_I686(SkyRunData, type, 364);
QVX_ASSERT_OFFSET_I686(SkyRunData, images, 366);
QVX_ASSERT_OFFSET_I686(SkyRunData, dome, 380);
QVX_ASSERT_OFFSET_I686(SkyRunData, dome.textureHeight, 388);
QVX_ASSERT_OFFSET_I686(SkyRunData, dome.radius, 396);
QVX_ASSERT_OFFSET_I686(SkyRunData, visible, 400);
QVX_ASSERT_OFFSET_I686(SkyRunData, addedImages, 404);
QVX_ASSERT_OFFSET_I686(SkyRunData, engine, 408);
QVX_ASSERT_OFFSET_I686(SkyRunData, handle, 412);
QVX_ASSERT_OFFSET_I686(SkyRunData, autoAdd, 416);
QVX_ASSERT_OFFSET_I686(SkyRunData, rotation, 420);
QVX_ASSERT_OFFSET_I686(SkyRunData, scale, 432);

// The node base's fields where the sky keeps them.
constexpr NodeLayout SkyLayout() {
  using R = SkyRunData;
  return {
      .position = {},
      .rotation = QVX_NODE_FIELD(R, rotation),
      .scale = QVX_NODE_FIELD(R, scale),
      .visible = QVX_NODE_FIELD(R, visible),
      .culling = {},
      .debug = {},
      .useCollisions = {},
      .collisionRadius = {},
      .collisionTranslation = {},
      .firstResult = {},
      .autoAdd = QVX_NODE_FIELD(R, autoAdd),
      .parent = {},
      .engine = QVX_NODE_FIELD(R, engine),
      .handle = QVX_NODE_FIELD(R, handle),
      .transposition = {},
  };
}

// The edit data (version 1).
namespace edit {
inline constexpr std::uint16_t kSize = 84;
inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::size_t kType = 20;
inline constexpr std::size_t kImages = 22;  // seven u16, in Face order
inline constexpr std::size_t kDome = 36;
inline constexpr std::size_t kVisible = 56;
inline constexpr std::size_t kAutoAdd = 57;
inline constexpr std::size_t kRotation = 60;
inline constexpr std::size_t kScale = 72;
}  // namespace edit

inline SkyRunData& SkyOf(ObjectHeader* sky) { return *reinterpret_cast<SkyRunData*>(sky); }

}  // namespace qvx::nodes::sky
