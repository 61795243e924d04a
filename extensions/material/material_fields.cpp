/*
 * Reads and writes one field of a material record, found by its byte offset. The integer forms
 * pick the width from the field's type, while the float forms ignore the type and expect a kFloat
 * field.
 */
#include "material/material_fields.h"

#include <bit>

namespace qvx::material {

namespace {

std::byte* At(MaterialRecord& material, MaterialField field) {
  return reinterpret_cast<std::byte*>(&material) + field.offset;
}

const std::byte* At(const MaterialRecord& material, MaterialField field) {
  return reinterpret_cast<const std::byte*>(&material) + field.offset;
}

template <typename T>
void Put(MaterialRecord& material, MaterialField field, T value) {
  // The width comes from T, not from the field, so a T wider than the field would overwrite its
  // neighbours.
  std::memcpy(At(material, field), &value, sizeof value);
}

template <typename T>
T Get(const MaterialRecord& material, MaterialField field) {
  T value;
  std::memcpy(&value, At(material, field), sizeof value);
  return value;
}

}  // namespace

void StoreField(MaterialRecord& material, MaterialField field, std::int32_t value) {
  switch (field.type) {
    // Narrowing keeps the low bits: 300 is stored as 44.
    case FieldType::kByte: Put(material, field, static_cast<std::uint8_t>(value)); break;
    case FieldType::kCode: Put(material, field, static_cast<std::int16_t>(value)); break;
    case FieldType::kColour: Put(material, field, static_cast<std::uint32_t>(value)); break;
    // The integer is converted by value, so 3 becomes 3.0.
    case FieldType::kFloat: Put(material, field, static_cast<float>(value)); break;
  }
}

void StoreField(MaterialRecord& material, MaterialField field, float value) { Put(material, field, value); }

std::int32_t LoadField(const MaterialRecord& material, MaterialField field) {
  switch (field.type) {
    case FieldType::kByte: return Get<std::uint8_t>(material, field);
    case FieldType::kCode: return Get<std::int16_t>(material, field);
    case FieldType::kColour: return static_cast<std::int32_t>(Get<std::uint32_t>(material, field));
    case FieldType::kFloat: break;
  }
  // A float comes back as its bit pattern, not its value: 1.0 gives 0x3F800000.
  return std::bit_cast<std::int32_t>(Get<float>(material, field));
}

float LoadFloatField(const MaterialRecord& material, MaterialField field) { return Get<float>(material, field); }

}  // namespace qvx::material
