// The Material Cache Object's edit data: the 20-byte header of every
// plug-in, the number of materials at 20, a word the runtime does not read,
// then the stored materials from 28 (1044 bytes each in version 1, 1048 in
// version 2). The data comes from the application file: the number of
// materials counts only as far as the block's own size holds them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"
#include "qvx/edit_data_items.h"
#include "qvx/runtime_globals.h"

namespace qvx::material {

inline constexpr std::uint32_t kEditVersion = 2;
inline constexpr std::uint16_t kEditDataSize = 1076;
inline constexpr std::size_t kMaterialCountOffset = 20;
inline constexpr std::size_t kStoredMaterialsOffset = 28;

// The materials a block holds: the stored count, bounded by the block's
// size and by what a converted block can hold.
struct StoredMaterials {
  std::size_t recordSize;  // by the block's version
  std::size_t count;

  std::size_t OffsetOf(std::size_t material) const { return kStoredMaterialsOffset + material * recordSize; }
};

StoredMaterials StoredMaterialsOf(const std::byte* editData);

}  // namespace qvx::material

extern "C" {

// UpdateEditStructure: a version-1 block converted into a new version-2
// block (fixed global memory, its size first), which the runtime copies
// over the old one and frees; null for a block of any other version, which
// stays as it is.
qvx::Word QVX_STDCALL UpdateMaterialEditStructure(RuntimeGlobals* globals, const std::byte* editData);

// EnumElts: calls `item` for the image number of every texture of every
// material in order, which may rewrite the number in place. At the first
// failure it calls `undo` (when given) for the numbers passed before it,
// last first, and returns the failure; else 0.
qvx::Word QVX_STDCALL EnumerateMaterialImages(RuntimeGlobals* globals, std::byte* editData,
                                             qvx::BankItemRoutine item, qvx::BankItemRoutine undo, qvx::Word user1,
                                             qvx::Word user2);

}  // extern "C"
