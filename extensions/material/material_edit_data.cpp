/*
 * Works out which stored materials an edit data block really holds, then converts or enumerates
 * them. Both exported routines take the record size and the bounded count from StoredMaterialsOf,
 * so no record past the block's stated size is reached. The conversion fills a new block and
 * leaves the old one unchanged, while the enumeration passes on pointers into the block itself.
 */
#include "material/material_edit_data.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "framework/edit_data.h"
#include "images/enumerated_images.h"
#include "material/material_stored_form.h"

namespace qvx::material {

namespace {

// A converted block states its size in 32 bits.
constexpr std::size_t kMostConvertedMaterials = (0xFFFFFFFFu - kStoredMaterialsOffset) / kStoredMaterialSize;

}  // namespace

StoredMaterials StoredMaterialsOf(const std::byte* editData) {
  const extension::EditDataView view(editData);
  const auto size = view.Read<std::uint32_t>(extension::kEditDataSizeOffset);
  const auto version = view.Read<std::uint32_t>(extension::kEditDataVersionOffset);
  const auto stored = view.Read<std::int32_t>(kMaterialCountOffset);
  StoredMaterials materials{version == 1 ? kStoredMaterialSizeVersion1 : kStoredMaterialSize, 0};
  // The size test must precede the subtraction below, which is unsigned and would wrap for a block
  // shorter than the header.
  if (stored <= 0 || size < kStoredMaterialsOffset) return materials;
  // Only whole records count: a version-1 block of 2200 bytes has room for (2200 - 28) / 1044 = 2,
  // so a stored count of 5 becomes 2.
  materials.count = std::min({static_cast<std::size_t>(stored), (size - kStoredMaterialsOffset) / materials.recordSize,
                              kMostConvertedMaterials});
  return materials;
}

}  // namespace qvx::material

using qvx::material::kStoredMaterialsOffset;
using qvx::material::kStoredMaterialSize;
using qvx::material::StoredMaterials;

qvx::Word QVX_STDCALL UpdateMaterialEditStructure(RuntimeGlobals*, const std::byte* editData) {
  const qvx::extension::EditDataView view(editData);
  if (view.Read<std::uint32_t>(qvx::extension::kEditDataVersionOffset) != 1) return 0;
  const StoredMaterials stored = qvx::material::StoredMaterialsOf(editData);
  const std::size_t size = kStoredMaterialsOffset + kStoredMaterialSize * stored.count;

  // Zeroed memory leaves the bytes that a version-1 record lacks at 0.
  HGLOBAL block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, size);
  if (block == nullptr) return 0;
  auto* converted = static_cast<std::byte*>(GlobalLock(block));
  view.Copy(0, converted, kStoredMaterialsOffset);
  for (std::size_t material = 0; material < stored.count; ++material) {
    // The strides differ, so material 1 moves from offset 1072 to 1076.
    std::memcpy(converted + kStoredMaterialsOffset + kStoredMaterialSize * material,
                editData + stored.OffsetOf(material), stored.recordSize);
  }
  using qvx::extension::WriteEditField;
  // The copied header still holds the old size, version and unbounded count, so these three are
  // written after it.
  WriteEditField(converted, qvx::extension::kEditDataSizeOffset, static_cast<std::uint32_t>(size));
  WriteEditField(converted, qvx::extension::kEditDataVersionOffset, qvx::material::kEditVersion);
  WriteEditField(converted, qvx::material::kMaterialCountOffset, static_cast<std::int32_t>(stored.count));
  GlobalUnlock(block);
  // For fixed memory the handle is the address itself.
  return reinterpret_cast<qvx::Word>(block);
}

qvx::Word QVX_STDCALL EnumerateMaterialImages(RuntimeGlobals*, std::byte* editData, qvx::BankItemRoutine item,
                                             qvx::BankItemRoutine undo, qvx::Word user1, qvx::Word user2) {
  const StoredMaterials stored = qvx::material::StoredMaterialsOf(editData);
  // Positions run through all textures of one material before the next: with four textures each,
  // position 6 is texture 2 of material 1.
  const auto number = [&](std::size_t position) {
    const std::size_t material = position / qvx::material::kTextureCount;
    const std::size_t texture = position % qvx::material::kTextureCount;
    return reinterpret_cast<std::uint16_t*>(editData + stored.OffsetOf(material) +
                                            qvx::material::kStoredImageOffset + 2 * texture);
  };
  return qvx::images::EnumerateImageFields(stored.count * qvx::material::kTextureCount, number, item, undo, user1,
                                           user2);
}
