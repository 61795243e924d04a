// The run data of a light node, which the engine reads in place: the node
// base's fields and the light's own settings.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/run_data.h"
#include "nodes/node_definition.h"

namespace qvx::nodes::light {

inline constexpr std::uint32_t kObjectFlags = 0x901;

// The light types.
inline constexpr std::int16_t kPoint = 0;
inline constexpr std::int16_t kDirectional = 2;

// The settings after the colours lie alike in the edit data and the run data.
struct LightSettings {
  std::uint32_t ambient;  // colours as the runtime's colour parameters give them
  std::uint32_t diffuse;
  std::uint32_t specular;
  float radius;
  float innerConeAngle;
  float outerConeAngle;
  float constantAttenuation;
  float linearAttenuation;
  float quadraticAttenuation;
  float falloff;
};

QVX_ASSERT_SIZE(LightSettings, 40);

struct LightRunData {
  extension::RuntimeObjectParts<kObjectFlags> runtime;
  extension::ExpressionParameterReader* reader;
  NodeFields node;
  LightSettings settings;
  std::int16_t type;  // 0 point, 1 spot, 2 directional
  std::uint8_t unused570[2];
  ObjectHeader* engine;
  std::uint32_t handle;
};

QVX_ASSERT_SIZE_I686(LightRunData, 580);
QVX_ASSERT_OFFSET_I686(LightRunData, reader, 360);
QVX_ASSERT_OFFSET_I686(LightRunData, node, 364);
QVX_ASSERT_OFFSET_I686(LightRunData, node.visible, 400);
QVX_ASSERT_OFFSET_I686(LightRunData, node.culling, 402);
QVX_ASSERT_OFFSET_I686(LightRunData, node.useCollisions, 405);
QVX_ASSERT_OFFSET_I686(LightRunData, node.collisionRadius, 408);
QVX_ASSERT_OFFSET_I686(LightRunData, node.firstResult, 432);
QVX_ASSERT_OFFSET_I686(LightRunData, node.firstResult.entry, 508);
QVX_ASSERT_OFFSET_I686(LightRunData, node.firstResult.resultIndex, 512);
QVX_ASSERT_OFFSET_I686(LightRunData, node.firstResult.next, 516);
QVX_ASSERT_OFFSET_I686(LightRunData, node.autoAdd, 520);
QVX_ASSERT_OFFSET_I686(LightRunData, node.parent, 524);
QVX_ASSERT_OFFSET_I686(LightRunData, settings, 528);
QVX_ASSERT_OFFSET_I686(LightRunData, settings.radius, 540);
QVX_ASSERT_OFFSET_I686(LightRunData, settings.falloff, 564);
QVX_ASSERT_OFFSET_I686(LightRunData, type, 568);
QVX_ASSERT_OFFSET_I686(LightRunData, engine, 572);
QVX_ASSERT_OFFSET_I686(LightRunData, handle, 576);

// The edit data: the header, the node base's settings, the light's.
namespace edit {
inline constexpr std::uint16_t kSize = 132;
inline constexpr std::uint16_t kVersion = 1;
inline constexpr NodeEditLayout kNodeSettings{.transposition = 0, .transform = 20, .autoAdd = 130};
inline constexpr std::size_t kSettings = 88;
inline constexpr std::size_t kType = 128;
}  // namespace edit

inline LightRunData& LightOf(ObjectHeader* node) { return *reinterpret_cast<LightRunData*>(node); }

}  // namespace qvx::nodes::light
