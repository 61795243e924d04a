#include "material/material_stored_form.h"

#include <cstring>

namespace qvx::material {

namespace {

// Where each field lies in the stored form and in the record. On the
// release target the two are the same, and the stored form is the record
// byte for byte but for its three addresses.
struct StoredField {
  std::size_t stored;
  std::size_t member;
  std::size_t size;
  bool text;
};

#define QVX_STORED(member, offset) \
  StoredField { offset, offsetof(MaterialRecord, member), sizeof(MaterialRecord::member), false }
#define QVX_STORED_TEXT(member, offset) \
  StoredField { offset, offsetof(MaterialRecord, member), sizeof(MaterialRecord::member), true }

constexpr StoredField kStoredFields[] = {
    QVX_STORED_TEXT(name, 0),
    QVX_STORED(index, 128),
    QVX_STORED(type, 132),
    QVX_STORED(reserved134, 134),
    QVX_STORED(typeDataOne, 136),
    QVX_STORED(typeDataTwo, 140),
    QVX_STORED(renderTarget, 144),
    QVX_STORED(renderTargetExponent, 148),
    QVX_STORED(image, kStoredImageOffset),
    QVX_STORED(anisotropicFilter, 164),
    QVX_STORED(linearFilter, 172),
    QVX_STORED(textureWrap, 180),
    QVX_STORED(lodBias, 188),
    QVX_STORED(ambientColour, 196),
    QVX_STORED(backfaceCulling, 200),
    QVX_STORED(reserved201, 201),
    QVX_STORED(diffuseColour, 204),
    QVX_STORED(emissiveColour, 208),
    QVX_STORED(fog, 212),
    QVX_STORED(gouraudShading, 213),
    QVX_STORED(lighting, 214),
    QVX_STORED(normalizeNormals, 215),
    QVX_STORED(pointCloud, 216),
    QVX_STORED(reserved217, 217),
    QVX_STORED(shininess, 220),
    QVX_STORED(specularColour, 224),
    QVX_STORED(thickness, 228),
    QVX_STORED(wireframe, 232),
    QVX_STORED(reserved233, 233),
    QVX_STORED(zBuffer, 234),
    QVX_STORED(zWrite, 236),
    QVX_STORED(reserved237, 237),
    QVX_STORED(antiAliasing, 238),
    QVX_STORED(vertexColourMaterial, 240),
    QVX_STORED(colourMask, 242),
    QVX_STORED(frontfaceCulling, 246),
    QVX_STORED(usesShader, 247),
    QVX_STORED_TEXT(vertexShaderFile, 248),
    QVX_STORED_TEXT(vertexShaderEntryPoint, 512),  // after the source's address at 508
    QVX_STORED(vertexShaderTarget, 640),
    QVX_STORED_TEXT(pixelShaderFile, 642),
    QVX_STORED(reserved902, 902),
    QVX_STORED_TEXT(pixelShaderEntryPoint, 908),  // after the source's address at 904
    QVX_STORED(pixelShaderTarget, 1036),
    QVX_STORED(reserved1038, 1038),
    QVX_STORED(addTangents, 1044),  // after the owner's address at 1040
    QVX_STORED(reserved1045, 1045),
};

#undef QVX_STORED
#undef QVX_STORED_TEXT

// The fields follow one another and fill the stored form, leaving out only
// the three 32-bit addresses.
consteval bool FieldsFillTheStoredForm() {
  std::size_t end = 0;
  for (const StoredField& field : kStoredFields) {
    const bool afterAddress = field.stored == 512 || field.stored == 908 || field.stored == 1044;
    if (field.stored != (afterAddress ? end + 4 : end)) return false;
    end = field.stored + field.size;
  }
  return end == kStoredMaterialSize;
}
static_assert(FieldsFillTheStoredForm());

#if defined(__i386__)
consteval bool RecordIsTheStoredForm() {
  for (const StoredField& field : kStoredFields) {
    if (field.member != field.stored) return false;
  }
  return true;
}
static_assert(RecordIsTheStoredForm(), "the record must be the stored form on the release target");
#endif

}  // namespace

MaterialRecord DecodeStoredMaterial(const std::byte* stored, std::size_t storedSize) {
  MaterialRecord record{};
  auto* fields = reinterpret_cast<std::byte*>(&record);
  for (const StoredField& field : kStoredFields) {
    if (field.stored + field.size > storedSize) continue;
    std::memcpy(fields + field.member, stored + field.stored, field.size);
    if (field.text) fields[field.member + field.size - 1] = std::byte{0};
  }
  return record;
}

}  // namespace qvx::material
