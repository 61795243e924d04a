// A material as the Lumbrix engine reads it, in place, in the material
// cache's list whenever it draws a node that uses it. On the release target
// the record is exactly the 1048 bytes that the application's edit data
// stores for a material (material_stored_form.h reads that form); its three
// addresses mean nothing in stored records and are set when the cache loads
// them. Texture fields come in fours, the first texture first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"
#include "qvx/object_header.h"

namespace qvx::material {

inline constexpr std::size_t kTextureCount = 4;
inline constexpr std::size_t kNameSize = 128;
inline constexpr std::size_t kShaderFileSize = 260;
inline constexpr std::size_t kEntryPointSize = 128;

struct MaterialRecord {
  char name[kNameSize];
  std::int32_t index;  // the record's own position in the list
  std::int16_t type;   // a material type code, as given
  std::uint8_t reserved134[2];
  float typeDataOne;
  float typeDataTwo;
  std::uint8_t renderTarget[kTextureCount];  // 1: a render target; 0: an image
  std::int16_t renderTargetExponent[kTextureCount];  // 2^n x 2^n pixels
  std::uint16_t image[kTextureCount];  // an image of the application's bank; 0 none
  std::int16_t anisotropicFilter[kTextureCount];
  std::int16_t linearFilter[kTextureCount];  // 0 bilinear, 1 trilinear, 2 neither
  std::int16_t textureWrap[kTextureCount];   // 0 repeat ... 4 mirror
  std::int16_t lodBias[kTextureCount];       // mipmap level-of-detail bias
  std::uint32_t ambientColour;
  std::uint8_t backfaceCulling;
  std::uint8_t reserved201[3];
  std::uint32_t diffuseColour;
  std::uint32_t emissiveColour;
  std::uint8_t fog;
  std::uint8_t gouraudShading;
  std::uint8_t lighting;
  std::uint8_t normalizeNormals;
  std::uint8_t pointCloud;
  std::uint8_t reserved217[3];
  float shininess;
  std::uint32_t specularColour;
  float thickness;
  std::uint8_t wireframe;
  std::uint8_t reserved233;
  std::int16_t zBuffer;  // 0 off, 1 less equal ... 7 always
  std::uint8_t zWrite;
  std::uint8_t reserved237;
  std::int16_t antiAliasing;          // 0 off ... 10 alpha to coverage
  std::int16_t vertexColourMaterial;  // 0 none ... 5 specular
  std::uint8_t colourMask[4];         // red, green, blue, alpha
  std::uint8_t frontfaceCulling;
  std::uint8_t usesShader;
  char vertexShaderFile[kShaderFileSize];
  char* vertexShaderSource;  // owned by the record, or null
  char vertexShaderEntryPoint[kEntryPointSize];
  std::int16_t vertexShaderTarget;  // 0 1.1, 1 2.0, 2 2.0a, 3 3.0
  char pixelShaderFile[kShaderFileSize];
  std::uint8_t reserved902[2];
  char* pixelShaderSource;  // owned by the record, or null
  char pixelShaderEntryPoint[kEntryPointSize];
  std::int16_t pixelShaderTarget;  // 0 1.1 ... 7 3.0
  std::uint8_t reserved1038[2];
  ObjectHeader* owner;  // the run data of the cache that holds the record
  std::uint8_t addTangents;
  std::uint8_t reserved1045[3];
};

QVX_ASSERT_SIZE_I686(MaterialRecord, 1048);
QVX_ASSERT_OFFSET_I686(MaterialRecord, vertexShaderSource, 508);
QVX_ASSERT_OFFSET_I686(MaterialRecord, pixelShaderSource, 904);
QVX_ASSERT_OFFSET_I686(MaterialRecord, owner, 1040);
QVX_ASSERT_OFFSET_I686(MaterialRecord, addTangents, 1044);

}  // namespace qvx::material
