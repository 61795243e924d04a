// The two collision masks of every image (bank 2 full, bank 3 platform, at
// the image's index), built from its pixels on first use. A mask's address
// is handed out and kept by callers, so a rebuild writes over the mask in
// place instead of replacing its entry.
#include <cstring>

#include "banks/image_bank.h"
#include "banks/resource_bank.h"
#include "qvx/collision_mask.h"
#include "surfaces/image/image_surface.h"
#include "surfaces/owned_surface.h"

namespace lib = qvx::lib;

namespace {

constexpr std::uint32_t kMaskHeaderSize = sizeof(BankEntry) + qvx::kCollisionMaskHeaderSize;

std::int32_t MaskBank(std::uint32_t flags) {
  return (flags & qvx::kImageMaskPlatform) ? qvx::kBankPlatformMasks : qvx::kBankFullMasks;
}

CollisionMask* MaskOf(BankEntry* entry) { return reinterpret_cast<CollisionMask*>(entry + 1); }

// The mask entry for an image of width x height: the one at the index when
// it has that size, else a new one in its place.
BankEntry* MaskEntry(MediaApp* app, std::int32_t bank, std::int32_t index, std::uint32_t dataSize) {
  BankEntry* entry = GetBankEntry(app, bank, index);
  if (entry && entry->headerSize == kMaskHeaderSize && entry->dataSize == dataSize) return entry;
  if (!lib::SetBankEntry(app, bank, index, kMaskHeaderSize, dataSize, qvx::kBankEntryZeroed, nullptr)) return nullptr;
  entry = GetBankEntry(app, bank, index);
  entry->referenceCount = 1;
  return entry;
}

}  // namespace

CollisionMask* BuildImageMask(MediaApp* app, std::int32_t index, std::uint32_t flags) {
  ImageHeader* image = lib::FindImage(app, index);
  if (!image) return nullptr;
  const std::uint32_t rowBytes = ((image->width + 15) >> 3) & ~1u;
  const std::uint32_t dataSize = (image->height * rowBytes + 7) & ~7u;
  BankEntry* entry = MaskEntry(app, MaskBank(flags), index, dataSize);
  if (!entry) return nullptr;
  CollisionMask* mask = MaskOf(entry);
  std::memset(mask, 0, qvx::kCollisionMaskHeaderSize + std::size_t{dataSize});
  mask->bitsOffset = qvx::kCollisionMaskHeaderSize;
  mask->width = static_cast<std::int32_t>(image->width);
  mask->height = static_cast<std::int32_t>(image->height);
  mask->rowBytes = static_cast<std::int32_t>(rowBytes);
  if (const lib::OwnedSurface surface{cImageSurface::ConstructOverImage(app, image)}) {
    surface->CreateCollisionMask(mask, flags);
  }
  mask->hotSpotX = image->hotSpotX;
  mask->hotSpotY = image->hotSpotY;
  return mask;
}

CollisionMask* GetImageMask(MediaApp* app, std::int32_t index, std::uint32_t flags) {
  if (!lib::FindImage(app, index)) return nullptr;
  if (BankEntry* entry = GetBankEntry(app, MaskBank(flags), index)) return MaskOf(entry);
  return BuildImageMask(app, index, flags);
}

std::int32_t DeleteImageMasks(MediaApp* app, std::int32_t index) {
  lib::ReleaseBankEntry(app, qvx::kBankPlatformMasks, index);
  return lib::ReleaseBankEntry(app, qvx::kBankFullMasks, index);
}
