// The image bank's entries: finding, describing, sealing and sharing
// images, references and deletion.
#include "banks/image_bank.h"

#include "app/depth_modes.h"
#include "app/media_app.h"
#include "banks/resource_bank.h"
#include "collision/transform_math.h"
#include "qvx/surface_implementation.h"
#include "surfaces/image/image_rows.h"

namespace lib = qvx::lib;

namespace {

// Banks whose entries are stored under the same index as the image they derive from; DeleteImage
// clears them together.
constexpr std::int32_t kImageBanks[] = {qvx::kBankImageSurfaces, qvx::kBankFullMasks, qvx::kBankPlatformMasks};

// Keeps the low 16 bits as a signed value: 65535 becomes -1, and 40000 becomes -25536.
std::int16_t Low16(std::int32_t value) { return static_cast<std::int16_t>(value); }

// ImageInfo is narrower than the stored header: sizes are cut to 16 bits, the mode and flags to 8,
// and the points to signed 16.
void FillInfo(const ImageHeader& image, ImageInfo& info) {
  info.checksum = image.head.checksum;
  info.referenceCount = image.head.referenceCount;
  info.dataSize = image.head.dataSize;
  info.width = static_cast<std::uint16_t>(image.width);
  info.height = static_cast<std::uint16_t>(image.height);
  info.depthMode = static_cast<std::uint8_t>(image.depthMode);
  info.flags = static_cast<std::uint8_t>(image.flags);
  info.hotSpotX = Low16(image.hotSpotX);
  info.hotSpotY = Low16(image.hotSpotY);
  info.actionPointX = Low16(image.actionPointX);
  info.actionPointY = Low16(image.actionPointY);
  info.transparentColor = image.transparentColor;
}

}  // namespace

namespace qvx::lib {

// An entry with a header shorter than an image's counts as missing, so callers may read all header
// fields of a non-null result.
ImageHeader* FindImage(MediaApp* app, std::int32_t index) {
  BankEntry* entry = GetBankEntry(app, kBankImages, index);
  if (!entry || entry->headerSize < kImageHeaderSize) return nullptr;
  return reinterpret_cast<ImageHeader*>(entry);
}

// Returns 0 for a depth images cannot have, and also for a value with bits outside kDepthModeMask,
// so callers can use 0 as the refusal.
std::int32_t ImageDepthOfMode(std::uint32_t mode) {
  const std::int32_t depth = SurfaceBitsOfMode(mode);
  return IsImageDepth(depth) && (mode & kDepthModeMask) == mode ? depth : 0;
}

std::optional<std::uint32_t> SourcePixelBytes(std::uint32_t mode, std::uint32_t width, std::uint32_t height,
                                              bool transparencyPlane) {
  // Summed in 64 bits so that the limit at the end is tested against the full size, not a wrapped
  // one.
  std::uint64_t bytes = 0;
  if (mode == kMode4Bit) {
    // Rows are padded to a multiple of 4 pixels at two pixels a byte. A width of 5 pads to 8, or 4
    // bytes a row; 10 rows take 40 bytes, and 80 with the transparency plane, which is as large as
    // the pixels.
    bytes = ((std::uint64_t{width} + 3) & ~std::uint64_t{3}) / 2 * height * (transparencyPlane ? 2 : 1);
  } else if (mode == kMode4BitImage) {
    // Rows are padded to 16 pixels, and the transparency plane adds one bit per pixel. A width of
    // 20 pads to 32: 16 bytes of pixels and 4 of mask a row, so 10 rows take 200 bytes.
    const std::uint64_t padded = (std::uint64_t{width} + 15) & ~std::uint64_t{15};
    bytes = padded / 2 * height + (transparencyPlane ? padded / 8 * height : 0);
  } else {
    const std::optional<ImageBlockSizes> sizes = ImageBlockSizesOf(width, height, ImageDepthOfMode(mode), false);
    if (!sizes) return std::nullopt;
    bytes = sizes->pixelBytes;
  }
  if (bytes > kLargestImageBlock) return std::nullopt;
  return static_cast<std::uint32_t>(bytes);
}

// Call this once the pixels are in place, with head.dataSize already set by the bank, because the
// checksum covers them. `image` must not be null.
void SealImage(ImageHeader* image, std::uint32_t width, std::uint32_t height, std::uint32_t mode,
               std::uint32_t flags, std::int32_t hotSpotX, std::int32_t hotSpotY, std::int32_t actionPointX,
               std::int32_t actionPointY, COLORREF32 transparent) {
  image->width = width;
  image->height = height;
  image->depthMode = mode;
  image->flags = flags;
  image->hotSpotX = Low16(hotSpotX);
  image->hotSpotY = Low16(hotSpotY);
  image->actionPointX = Low16(actionPointX);
  image->actionPointY = Low16(actionPointY);
  image->transparentColor = transparent;
  // Set to a fixed value because the checksum and the comparison of duplicates both include it.
  image->reserved = 0;
  // Must come last. It covers the bytes from `width` to the end of the data, leaving out the head,
  // so a change of reference count does not alter it.
  image->head.checksum = ComputeBankChecksum(&image->width, kImageHeaderSize - sizeof(BankEntry) + image->head.dataSize);
}

// For pixels or header fields changed in place. The bank is told afterwards, since duplicates are
// looked up by checksum and the old one no longer applies.
void ChecksumImage(MediaApp* app, std::int32_t index) {
  ImageHeader* image = FindImage(app, index);
  if (!image) return;
  image->head.checksum = ComputeBankChecksum(&image->width, kImageHeaderSize - sizeof(BankEntry) + image->head.dataSize);
  BankEntryChanged(app, kBankImages, index);
}

// The image must be sealed first, since the search relies on its checksum. When an equal image is
// found, `index` is given up, so the caller must go on with the returned index.
std::int32_t ShareEqualImage(MediaApp* app, std::int32_t index, bool share) {
  ImageHeader* image = FindImage(app, index);
  if (!share || !image) return index;
  const std::int32_t equal = FindDuplicateBankEntry(app, kBankImages, &image->head);
  if (!equal) return index;
  AddBankEntryReference(app, kBankImages, equal);
  ReleaseBankEntry(app, kBankImages, index);
  return equal;
}

}  // namespace qvx::lib

std::int32_t DeleteImage(MediaApp* app, std::int32_t index) {
  // Asked before the release, after which the image may be gone. Without it, a result of 0 for an
  // index with no image would also clear the other banks.
  const bool present = lib::FindImage(app, index) != nullptr;
  const std::int32_t left = lib::ReleaseBankEntry(app, qvx::kBankImages, index);
  // While references remain, the image stays and so do its cached surface and masks.
  if (present && left == 0) {
    // The cached surface and the masks belong to the image at its index.
    for (const std::int32_t bank : kImageBanks) lib::RemoveBankEntry(app, bank, index);
  }
  return left;
}

std::int32_t AddImageReference(MediaApp* app, std::int32_t index) {
  return lib::FindImage(app, index) ? lib::AddBankEntryReference(app, qvx::kBankImages, index) : 0;
}

qvx::Bool32 GetImageInfo(MediaApp* app, std::int32_t index, ImageInfo* info) {
  const ImageHeader* image = lib::FindImage(app, index);
  if (!image || !info) return 0;
  FillInfo(*image, *info);
  return 1;
}

// Scales first and rotates the scaled box, so the angle applies to sizes already rounded to whole
// pixels. The stored image is not changed.
qvx::Bool32 GetTransformedImageInfo(MediaApp* app, std::int32_t index, float angle, float scaleX, float scaleY,
                                    ImageInfo* info) {
  const ImageHeader* image = lib::FindImage(app, index);
  if (!image || !info) return 0;
  FillInfo(*image, *info);
  // Both describe the stored pixels, and no pixels are produced for the transformed image.
  info->checksum = 0;
  info->dataSize = 0;
  std::int32_t width = static_cast<std::int32_t>(image->width);
  std::int32_t height = static_cast<std::int32_t>(image->height);
  POINT hotSpot{Low16(image->hotSpotX), Low16(image->hotSpotY)};
  POINT actionPoint{Low16(image->actionPointX), Low16(image->actionPointY)};
  // A scale of exactly 1 is skipped, leaving the width and the x coordinates as stored; the y axis
  // is handled the same way on its own.
  if (scaleX != 1.0f) {
    width = lib::ScaledSize(width, scaleX);
    hotSpot.x = lib::ScaledSize(hotSpot.x, scaleX);
    actionPoint.x = lib::ScaledSize(actionPoint.x, scaleX);
  }
  if (scaleY != 1.0f) {
    height = lib::ScaledSize(height, scaleY);
    hotSpot.y = lib::ScaledSize(hotSpot.y, scaleY);
    actionPoint.y = lib::ScaledSize(actionPoint.y, scaleY);
  }
  if (angle != 0.0f) {
    // The box starts at 0,0 and is updated in place together with both points, so its right and
    // bottom edges are read back as the new width and height.
    RECT size{0, 0, width, height};
    ComputeRotatedRect(&size, &hotSpot, &actionPoint, angle);
    width = size.right;
    height = size.bottom;
  }
  info->width = static_cast<std::uint16_t>(width);
  info->height = static_cast<std::uint16_t>(height);
  info->hotSpotX = Low16(hotSpot.x);
  info->hotSpotY = Low16(hotSpot.y);
  info->actionPointX = Low16(actionPoint.x);
  info->actionPointY = Low16(actionPoint.y);
  return 1;
}

// Takes the low 16 bits of each size, as AddImage does, so a width of 65537 counts as 1. Returns 0
// when the mode is not accepted or the pixels exceed the largest block.
std::uint32_t GetImageDataSize(std::int32_t width, std::int32_t height, std::uint32_t flags) {
  const auto w = static_cast<std::uint32_t>(width) & 0xFFFF;
  const auto h = static_cast<std::uint32_t>(height) & 0xFFFF;
  // The transparency plane of a 16-colour source is not counted, whatever `flags` says; only the
  // alpha plane is added below.
  const std::optional<std::uint32_t> pixels = lib::SourcePixelBytes(flags & qvx::kAddSourceModeMask, w, h, false);
  if (!pixels) return 0;
  const std::uint64_t alpha = (flags & qvx::kAddAlpha) ? lib::AlphaRowBytes(w) * h : 0;
  return static_cast<std::uint32_t>(*pixels + alpha);
}
