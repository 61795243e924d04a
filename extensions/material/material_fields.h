// The actions, conditions and expressions that each set or read one field of
// one material, described by tables: an action's number names its field and
// how it stores its value. Every one reads the material index first (as an
// integer) and does nothing, or answers false or 0, for an index outside
// the list. Nothing is sent to the engine: it reads the records in place.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "framework/expression_reader.h"
#include "framework/parameters.h"
#include "framework/registration.h"
#include "framework/results.h"
#include "framework/routines.h"
#include "material/material_cache.h"
#include "material/material_record.h"

namespace qvx::material {

// A field of MaterialRecord by its place and its width.
enum class FieldType : std::uint8_t {
  kByte,   // u8: a switch or a flag
  kCode,   // i16: a code or a value as given, read back sign-extended
  kColour, // u32
  kFloat,  // f32
};

struct MaterialField {
  std::uint16_t offset;
  FieldType type;

  constexpr std::size_t Width() const {
    switch (type) {
      case FieldType::kByte: return 1;
      case FieldType::kCode: return 2;
      default: return 4;
    }
  }
  // The field of texture `texture` (from 0) of a field that comes in fours.
  constexpr MaterialField OfTexture(std::size_t texture) const {
    return {static_cast<std::uint16_t>(offset + texture * Width()), type};
  }
};

template <typename T>
consteval FieldType FieldTypeOf() {
  if constexpr (std::is_same_v<T, std::uint8_t>) return FieldType::kByte;
  if constexpr (std::is_same_v<T, std::int16_t>) return FieldType::kCode;
  if constexpr (std::is_same_v<T, std::uint32_t>) return FieldType::kColour;
  if constexpr (std::is_same_v<T, float>) return FieldType::kFloat;
}

#define QVX_MATERIAL_FIELD(member)                                 \
  ::qvx::material::MaterialField {                                 \
    offsetof(::qvx::material::MaterialRecord, member),             \
        ::qvx::material::FieldTypeOf<                              \
            std::remove_all_extents_t<decltype(::qvx::material::MaterialRecord::member)>>() \
  }

namespace field {
inline constexpr MaterialField kType = QVX_MATERIAL_FIELD(type);
inline constexpr MaterialField kTypeDataOne = QVX_MATERIAL_FIELD(typeDataOne);
inline constexpr MaterialField kTypeDataTwo = QVX_MATERIAL_FIELD(typeDataTwo);
// Fields of the first texture; OfTexture gives the others.
inline constexpr MaterialField kRenderTarget = QVX_MATERIAL_FIELD(renderTarget);
inline constexpr MaterialField kRenderTargetExponent = QVX_MATERIAL_FIELD(renderTargetExponent);
inline constexpr MaterialField kAnisotropicFilter = QVX_MATERIAL_FIELD(anisotropicFilter);
inline constexpr MaterialField kLinearFilter = QVX_MATERIAL_FIELD(linearFilter);
inline constexpr MaterialField kTextureWrap = QVX_MATERIAL_FIELD(textureWrap);
inline constexpr MaterialField kLodBias = QVX_MATERIAL_FIELD(lodBias);
inline constexpr MaterialField kAmbientColour = QVX_MATERIAL_FIELD(ambientColour);
inline constexpr MaterialField kDiffuseColour = QVX_MATERIAL_FIELD(diffuseColour);
inline constexpr MaterialField kSpecularColour = QVX_MATERIAL_FIELD(specularColour);
inline constexpr MaterialField kEmissiveColour = QVX_MATERIAL_FIELD(emissiveColour);
inline constexpr MaterialField kShininess = QVX_MATERIAL_FIELD(shininess);
inline constexpr MaterialField kThickness = QVX_MATERIAL_FIELD(thickness);
inline constexpr MaterialField kAntiAliasing = QVX_MATERIAL_FIELD(antiAliasing);
inline constexpr MaterialField kVertexColourMaterial = QVX_MATERIAL_FIELD(vertexColourMaterial);
inline constexpr MaterialField kRedMask = QVX_MATERIAL_FIELD(colourMask);
inline constexpr MaterialField kGreenMask = kRedMask.OfTexture(1);
inline constexpr MaterialField kBlueMask = kRedMask.OfTexture(2);
inline constexpr MaterialField kAlphaMask = kRedMask.OfTexture(3);
inline constexpr MaterialField kFrontfaceCulling = QVX_MATERIAL_FIELD(frontfaceCulling);
inline constexpr MaterialField kBackfaceCulling = QVX_MATERIAL_FIELD(backfaceCulling);
inline constexpr MaterialField kFog = QVX_MATERIAL_FIELD(fog);
inline constexpr MaterialField kGouraudShading = QVX_MATERIAL_FIELD(gouraudShading);
inline constexpr MaterialField kLighting = QVX_MATERIAL_FIELD(lighting);
inline constexpr MaterialField kNormalizeNormals = QVX_MATERIAL_FIELD(normalizeNormals);
inline constexpr MaterialField kPointCloud = QVX_MATERIAL_FIELD(pointCloud);
inline constexpr MaterialField kWireframe = QVX_MATERIAL_FIELD(wireframe);
inline constexpr MaterialField kZWrite = QVX_MATERIAL_FIELD(zWrite);
inline constexpr MaterialField kZBuffer = QVX_MATERIAL_FIELD(zBuffer);
inline constexpr MaterialField kAddTangents = QVX_MATERIAL_FIELD(addTangents);
inline constexpr MaterialField kUsesShader = QVX_MATERIAL_FIELD(usesShader);
inline constexpr MaterialField kVertexShaderTarget = QVX_MATERIAL_FIELD(vertexShaderTarget);
inline constexpr MaterialField kPixelShaderTarget = QVX_MATERIAL_FIELD(pixelShaderTarget);
}  // namespace field

#undef QVX_MATERIAL_FIELD

// How an action stores its value.
enum class Store : std::uint8_t {
  kFixed,    // the action's own value
  kAsGiven,  // the integer parameter, cut to the field's width
  kSwitch,   // 1 for any non-zero integer parameter, else 0
  kClamped,  // the integer parameter, clamped to the action's bounds
  kColour,   // the colour the runtime hands over with the call, unchanged
  kFloat,    // the float parameter
};

struct FieldSetter {
  std::uint16_t number;
  MaterialField field;
  Store store;
  std::int32_t low = 0;  // the value of kFixed
  std::int32_t high = 0;
};

constexpr FieldSetter Fixed(std::uint16_t number, MaterialField field, std::int32_t value) {
  return {number, field, Store::kFixed, value};
}
constexpr FieldSetter Clamped(std::uint16_t number, MaterialField field, std::int32_t low, std::int32_t high) {
  return {number, field, Store::kClamped, low, high};
}
constexpr FieldSetter Switch(std::uint16_t number, MaterialField field) { return {number, field, Store::kSwitch}; }
constexpr FieldSetter AsGiven(std::uint16_t number, MaterialField field) { return {number, field, Store::kAsGiven}; }
constexpr FieldSetter Colour(std::uint16_t number, MaterialField field) { return {number, field, Store::kColour}; }
constexpr FieldSetter Float(std::uint16_t number, MaterialField field) { return {number, field, Store::kFloat}; }

// The render properties, numbers 123 to 195 and 236 to 238.
inline constexpr std::array<FieldSetter, 76> kRenderPropertySetters = {{
    Colour(123, field::kAmbientColour),
    Colour(124, field::kDiffuseColour),
    Colour(125, field::kSpecularColour),
    Colour(126, field::kEmissiveColour),
    Float(127, field::kShininess),
    Float(128, field::kThickness),
    Fixed(129, field::kAntiAliasing, 0),  // off
    Fixed(130, field::kAntiAliasing, 1),  // simple
    Fixed(131, field::kAntiAliasing, 2),  // quality
    Fixed(132, field::kAntiAliasing, 3),  // line smooth
    Fixed(133, field::kAntiAliasing, 4),  // simple and line smooth
    Fixed(134, field::kAntiAliasing, 5),  // quality and line smooth
    Fixed(135, field::kAntiAliasing, 6),  // point smooth
    Fixed(136, field::kAntiAliasing, 7),  // simple and point smooth
    Fixed(137, field::kAntiAliasing, 8),  // quality and point smooth
    Fixed(138, field::kAntiAliasing, 9),  // full basic
    Fixed(139, field::kAntiAliasing, 10), // alpha to coverage
    Clamped(140, field::kAntiAliasing, 0, 10),
    Fixed(141, field::kVertexColourMaterial, 0),  // none
    Fixed(142, field::kVertexColourMaterial, 1),  // diffuse
    Fixed(143, field::kVertexColourMaterial, 2),  // ambient
    Fixed(144, field::kVertexColourMaterial, 3),  // diffuse and ambient
    Fixed(145, field::kVertexColourMaterial, 4),  // emissive
    Fixed(146, field::kVertexColourMaterial, 5),  // specular
    Clamped(147, field::kVertexColourMaterial, 0, 5),
    Fixed(148, field::kRedMask, 1),
    Fixed(149, field::kRedMask, 0),
    Switch(150, field::kRedMask),
    Fixed(151, field::kGreenMask, 1),
    Fixed(152, field::kGreenMask, 0),
    Switch(153, field::kGreenMask),
    Fixed(154, field::kBlueMask, 1),
    Fixed(155, field::kBlueMask, 0),
    Switch(156, field::kBlueMask),
    Fixed(157, field::kAlphaMask, 1),
    Fixed(158, field::kAlphaMask, 0),
    Switch(159, field::kAlphaMask),
    Fixed(160, field::kFrontfaceCulling, 0),
    Fixed(161, field::kFrontfaceCulling, 1),
    Switch(162, field::kFrontfaceCulling),
    Fixed(163, field::kBackfaceCulling, 1),
    Fixed(164, field::kBackfaceCulling, 0),
    Switch(165, field::kBackfaceCulling),
    Fixed(166, field::kFog, 0),
    Fixed(167, field::kFog, 1),
    Switch(168, field::kFog),
    Fixed(169, field::kGouraudShading, 1),
    Fixed(170, field::kGouraudShading, 0),
    Switch(171, field::kGouraudShading),
    Fixed(172, field::kLighting, 1),
    Fixed(173, field::kLighting, 0),
    Switch(174, field::kLighting),
    Fixed(175, field::kNormalizeNormals, 0),
    Fixed(176, field::kNormalizeNormals, 1),
    Switch(177, field::kNormalizeNormals),
    Fixed(178, field::kPointCloud, 0),
    Fixed(179, field::kPointCloud, 1),
    Switch(180, field::kPointCloud),
    Fixed(181, field::kWireframe, 0),
    Fixed(182, field::kWireframe, 1),
    Switch(183, field::kWireframe),
    Fixed(184, field::kZWrite, 1),
    Fixed(185, field::kZWrite, 0),
    Switch(186, field::kZWrite),
    Fixed(187, field::kZBuffer, 0),  // off
    Fixed(188, field::kZBuffer, 1),  // less equal
    Fixed(189, field::kZBuffer, 2),  // equal
    Fixed(190, field::kZBuffer, 3),  // less
    Fixed(191, field::kZBuffer, 4),  // not equal
    Fixed(192, field::kZBuffer, 5),  // greater equal
    Fixed(193, field::kZBuffer, 6),  // greater
    Fixed(194, field::kZBuffer, 7),  // always
    Clamped(195, field::kZBuffer, 0, 7),
    Fixed(236, field::kAddTangents, 0),
    Fixed(237, field::kAddTangents, 1),
    Switch(238, field::kAddTangents),
}};

// The type, the shader switch and the compile targets.
inline constexpr std::array<FieldSetter, 20> kMaterialSetters = {{
    AsGiven(4, field::kType),
    Float(5, field::kTypeDataOne),
    Float(6, field::kTypeDataTwo),
    Fixed(196, field::kUsesShader, 0),
    Fixed(197, field::kUsesShader, 1),
    Switch(198, field::kUsesShader),
    Fixed(202, field::kVertexShaderTarget, 0),  // 1.1
    Fixed(203, field::kVertexShaderTarget, 1),  // 2.0
    Fixed(204, field::kVertexShaderTarget, 2),  // 2.0a
    Fixed(205, field::kVertexShaderTarget, 3),  // 3.0
    Clamped(206, field::kVertexShaderTarget, 0, 3),
    Fixed(209, field::kPixelShaderTarget, 0),  // 1.1
    Fixed(210, field::kPixelShaderTarget, 1),  // 1.2
    Fixed(211, field::kPixelShaderTarget, 2),  // 1.3
    Fixed(212, field::kPixelShaderTarget, 3),  // 1.4
    Fixed(213, field::kPixelShaderTarget, 4),  // 2.0
    Fixed(214, field::kPixelShaderTarget, 5),  // 2.0a
    Fixed(215, field::kPixelShaderTarget, 6),  // 2.0b
    Fixed(216, field::kPixelShaderTarget, 7),  // 3.0
    Clamped(217, field::kPixelShaderTarget, 0, 7),
}};

// The texture actions come in four blocks of 29, one per texture, from 7.
// The setters of a block by their place in it: the load from a file (15)
// and the deprecated load (16) are not setters.
inline constexpr std::uint16_t kFirstTextureAction = 7;
inline constexpr std::uint16_t kTextureBlockSize = 29;
inline constexpr std::array<FieldSetter, 27> kTextureSetters = {{
    Fixed(0, field::kRenderTarget, 0),
    Fixed(1, field::kRenderTarget, 1),
    Switch(2, field::kRenderTarget),
    Fixed(3, field::kRenderTargetExponent, 1),  // 2 x 2
    Fixed(4, field::kRenderTargetExponent, 2),
    Fixed(5, field::kRenderTargetExponent, 3),
    Fixed(6, field::kRenderTargetExponent, 4),
    Fixed(7, field::kRenderTargetExponent, 5),
    Fixed(8, field::kRenderTargetExponent, 6),
    Fixed(9, field::kRenderTargetExponent, 7),
    Fixed(10, field::kRenderTargetExponent, 8),
    Fixed(11, field::kRenderTargetExponent, 9),
    Fixed(12, field::kRenderTargetExponent, 10),
    Fixed(13, field::kRenderTargetExponent, 11),  // 2048 x 2048
    Clamped(14, field::kRenderTargetExponent, 1, 11),
    AsGiven(17, field::kAnisotropicFilter),
    Fixed(18, field::kLinearFilter, 0),  // bilinear
    Fixed(19, field::kLinearFilter, 1),  // trilinear
    Fixed(20, field::kLinearFilter, 2),  // neither
    Clamped(21, field::kLinearFilter, 0, 2),
    Fixed(22, field::kTextureWrap, 0),  // repeat
    Fixed(23, field::kTextureWrap, 1),  // clamp
    Fixed(24, field::kTextureWrap, 2),  // clamp to edge
    Fixed(25, field::kTextureWrap, 3),  // clamp to border
    Fixed(26, field::kTextureWrap, 4),  // mirror
    Clamped(27, field::kTextureWrap, 0, 4),
    AsGiven(28, field::kLodBias),
}};

// The setter of an action number, from the tables above.
consteval FieldSetter SetterFor(std::uint16_t number) {
  for (const FieldSetter& setter : kRenderPropertySetters) {
    if (setter.number == number) return setter;
  }
  for (const FieldSetter& setter : kMaterialSetters) {
    if (setter.number == number) return setter;
  }
  if (number >= kFirstTextureAction && number < kFirstTextureAction + kTextureCount * kTextureBlockSize) {
    const std::size_t texture = (number - kFirstTextureAction) / kTextureBlockSize;
    const std::size_t place = (number - kFirstTextureAction) % kTextureBlockSize;
    for (FieldSetter setter : kTextureSetters) {
      if (setter.number != place) continue;
      setter.number = number;
      setter.field = setter.field.OfTexture(texture);
      return setter;
    }
  }
  throw "no field is set by this action";
}

void StoreField(MaterialRecord& material, MaterialField field, std::int32_t value);
void StoreField(MaterialRecord& material, MaterialField field, float value);
// An integer field's value: a byte zero-extended, a code sign-extended, a
// colour's 32 bits.
std::int32_t LoadField(const MaterialRecord& material, MaterialField field);
float LoadFloatField(const MaterialRecord& material, MaterialField field);

template <FieldSetter Setter>
void SetMaterialField(ObjectHeader* runData, Word, Word p2) {
  const std::int32_t index = extension::ReadIntegerParameter(runData);
  if constexpr (Setter.store == Store::kFloat) {
    const float value = extension::ReadFloatParameter(runData);
    if (MaterialRecord* material = MaterialAt(runData, index)) StoreField(*material, Setter.field, value);
  } else {
    std::int32_t value = Setter.low;
    if constexpr (Setter.store == Store::kColour) {
      value = static_cast<std::int32_t>(p2);
    } else if constexpr (Setter.store != Store::kFixed) {
      value = extension::ReadIntegerParameter(runData);
      if constexpr (Setter.store == Store::kSwitch) value = value != 0 ? 1 : 0;
      if constexpr (Setter.store == Store::kClamped) value = value < Setter.low ? Setter.low : value > Setter.high ? Setter.high : value;
    }
    if (MaterialRecord* material = MaterialAt(runData, index)) StoreField(*material, Setter.field, value);
  }
}

// True when the field is not 0; false for an index outside the list.
template <MaterialField Field>
Word QVX_STDCALL MaterialFieldIsSet(ObjectHeader* runData, Word, Word) {
  const MaterialRecord* material = MaterialAt(runData, extension::ReadIntegerParameter(runData));
  return material != nullptr && LoadField(*material, Field) != 0 ? 1 : 0;
}

// The field's value; 0 (0.0 for a float, still marked as one) for an index
// outside the list.
template <MaterialField Field>
Word MaterialFieldValue(ObjectHeader* runData, Word p) {
  const MaterialRecord* material = MaterialAt(runData, extension::ReadIntegerArgument(runData, p));
  if constexpr (Field.type == FieldType::kFloat) {
    return extension::FloatResult(runData, material != nullptr ? LoadFloatField(*material, Field) : 0.0f);
  } else {
    return material != nullptr ? LoadField(*material, Field) : 0;
  }
}

// The routines of the rows.
template <std::uint16_t Number>
inline constexpr ActionRoutine kSetField = &extension::ActionThunk<&SetMaterialField<SetterFor(Number)>>;
template <MaterialField Field>
inline constexpr ConditionRoutine kFieldIsSet = &MaterialFieldIsSet<Field>;
template <MaterialField Field>
inline constexpr ExpressionRoutine kFieldValue = &extension::ExpressionWrapper<&MaterialFieldValue<Field>>;

// An action row whose routine sets the field its number names.
template <std::uint16_t Number>
constexpr extension::ActionRow FieldAction(const char* text, extension::ParameterList parameters) {
  return {Number, 0, text, parameters, kSetField<Number>};
}

}  // namespace qvx::material
