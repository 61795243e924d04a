// A material as the edit data stores it: the 1048 bytes of the record in
// version 2, the first 1044 of them (no add-tangents field) in version 1,
// read field by field so that it reads the same on every target.
#pragma once

#include <cstddef>

#include "material/material_record.h"

namespace qvx::material {

inline constexpr std::size_t kStoredMaterialSize = 1048;
inline constexpr std::size_t kStoredMaterialSizeVersion1 = 1044;
// The four 16-bit image numbers of a stored material.
inline constexpr std::size_t kStoredImageOffset = 156;

// The record stored in `storedSize` bytes (either form): its addresses null,
// a field the form lacks zero, and every text ending within its field.
MaterialRecord DecodeStoredMaterial(const std::byte* stored, std::size_t storedSize);

}  // namespace qvx::material
