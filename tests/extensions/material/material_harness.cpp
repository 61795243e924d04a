/*
 * Builds the edit data blocks and the caches that the material tests start from. CreateWith loads
 * an empty version 2 block and then runs action 0 once per material, so its records hold the
 * plug-in's own defaults rather than stored bytes.
 */
#include "extensions/material/material_harness.h"

#include "framework/edit_data.h"
#include "material/material_edit_data.h"

namespace qvx::test {

std::vector<std::byte> MaterialHarness::EditData(std::uint32_t version, const std::vector<StoredMaterial>& materials,
                                                 std::int32_t count) {
  // Version 1 records lack the last four bytes. The vector starts zeroed, so header bytes not
  // written below stay zero.
  const std::size_t recordSize = version == 1 ? 1044 : 1048;
  std::vector<std::byte> data(material::kStoredMaterialsOffset + recordSize * materials.size());
  using extension::WriteEditField;
  WriteEditField(data.data(), extension::kEditDataSizeOffset, static_cast<std::uint32_t>(data.size()));
  WriteEditField(data.data(), 4, 0x11223344u);
  WriteEditField(data.data(), extension::kEditDataVersionOffset, version);
  WriteEditField(data.data(), 12, 0x55667788u);
  WriteEditField(data.data(), 16, 0x99AABBCCu);
  // Zero or more is stored as given, even when it disagrees with the records; a negative count is
  // replaced by their number.
  WriteEditField(data.data(), material::kMaterialCountOffset,
                 count >= 0 ? count : static_cast<std::int32_t>(materials.size()));
  for (std::size_t i = 0; i < materials.size(); ++i) {
    std::memcpy(data.data() + material::kStoredMaterialsOffset + recordSize * i, materials[i].bytes.data(),
                recordSize);
  }
  return data;
}

ObjectHeader* MaterialHarness::CreateWith(int count) {
  ObjectHeader* cache = Create(EditData(2, {}));
  for (int i = 0; i < count; ++i) {
    std::string name = std::to_string(i);
    name.insert(name.begin(), 'M');
    Act(0, cache, {name.c_str()});
  }
  return cache;
}

}  // namespace qvx::test
