// The image bank (bank 0 of an application object): images stored once in
// the application's depth mode, named by 1-based indexes, shared when equal,
// with two collision masks each built on first use. The runtime program
// reads an image's header in place (GetBankEntry) and both it and the
// plug-ins add, describe and drop images through these exports.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/banks.h"
#include "qvx/surface_descriptor.h"

struct MediaApp;
struct CollisionMask;

// The head of an image entry; the pixel data follows it.
struct ImageHeader {
  BankEntry head;  // header size 56; checksum over this record from `width` on and the data
  std::uint32_t width;   // 1..65535
  std::uint32_t height;  // 1..65535
  std::uint32_t depthMode;  // the application's DepthMode when the image was added
  std::uint32_t flags;      // kImageHasAlpha, kImageRunForm
  std::int32_t hotSpotX;
  std::int32_t hotSpotY;
  std::int32_t actionPointX;
  std::int32_t actionPointY;
  COLORREF32 transparentColor;  // reduced to what the depth can show
  std::uint32_t reserved;

  const std::uint8_t* Data() const { return reinterpret_cast<const std::uint8_t*>(this + 1); }
  std::uint8_t* Data() { return reinterpret_cast<std::uint8_t*>(this + 1); }
};
QVX_ASSERT_SIZE(ImageHeader, 56);
QVX_ASSERT_OFFSET(ImageHeader, width, 16);
QVX_ASSERT_OFFSET(ImageHeader, flags, 28);
QVX_ASSERT_OFFSET(ImageHeader, transparentColor, 48);

// What GetImageInfo fills; AddImageFromDib reads its hot spot and action point.
struct ImageInfo {
  std::uint32_t checksum;  // the 16-bit bank checksum
  std::uint32_t referenceCount;
  std::uint32_t dataSize;
  // 16 bits of the stored size; readers take them as signed.
  std::int16_t width;
  std::int16_t height;
  std::uint8_t depthMode;
  std::uint8_t flags;  // kImageHasAlpha, kImageRunForm
  std::uint8_t untouched[2];  // never written
  std::int16_t hotSpotX;
  std::int16_t hotSpotY;
  std::int16_t actionPointX;
  std::int16_t actionPointY;
  COLORREF32 transparentColor;
};
QVX_ASSERT_SIZE(ImageInfo, 32);
QVX_ASSERT_OFFSET(ImageInfo, width, 12);
QVX_ASSERT_OFFSET(ImageInfo, height, 14);
QVX_ASSERT_OFFSET(ImageInfo, depthMode, 16);
QVX_ASSERT_OFFSET(ImageInfo, hotSpotX, 20);
QVX_ASSERT_OFFSET(ImageInfo, transparentColor, 28);

namespace qvx {

inline constexpr std::uint32_t kImageHeaderSize = 56;

// Image flags: an alpha plane follows the pixel rows; the data is the
// transparent-run form instead of plain rows.
inline constexpr std::uint32_t kImageHasAlpha = 0x10;
inline constexpr std::uint32_t kImageRunForm = 0x40;

// AddImage flags. Bits 0-3: the source's DepthMode (0: the application's).
inline constexpr std::uint32_t kAddSourceModeMask = 0x000F;
// Source modes 2 and 5 (16 colours): a transparency plane follows the pixels.
inline constexpr std::uint32_t kAddTransparencyPlane = 0x0010;
// Share an equal image: its index comes back with one more reference.
inline constexpr std::uint32_t kAddShare = 0x0020;
// Store the image in the transparent-run form.
inline constexpr std::uint32_t kAddStoreRunForm = 0x0080;
// Bits 8-15 are the source's own image flags: run coding in units of 1, 2
// or 3 bytes, an alpha plane behind the pixels, the transparent-run form.
inline constexpr std::uint32_t kAddRunCodingMask = 0x0700;
inline constexpr std::uint32_t kAddAlpha = 0x1000;
inline constexpr std::uint32_t kAddSourceRunForm = 0x4000;

// GetImageMask and BuildImageMask: the platform mask (the top of each
// column) instead of the full one.
inline constexpr std::uint32_t kImageMaskPlatform = 0x1;

}  // namespace qvx

// Adds an image of width x height (each taken as 16 bits) in the
// application's mode, converted from the source's; the hot spot and action
// point are taken as 16-bit values. Without pixels the image is blank.
// `colours` matters for 8-bit sources only: a 256-byte index table into the
// application palette when the application is 8-bit too, else the source's
// LOGPALETTE. The new index (or the shared one), 0 on failure.
QVXS2_API std::int32_t AddImage(MediaApp* app, std::int32_t width, std::int32_t height, std::int32_t hotSpotX,
                                std::int32_t hotSpotY, std::int32_t actionPointX, std::int32_t actionPointY,
                                COLORREF32 transparent, std::uint32_t flags, const void* pixels, const void* colours);
// Adds a DIB (header, colour table and bits) with the hot spot and action
// point of `info`; flags kAddShare and kAddAlpha (the alpha plane follows
// the DIB's bits).
QVXS2_API std::int32_t AddImageFromDib(MediaApp* app, const ImageInfo* info, const BITMAPINFO* dib,
                                       COLORREF32 transparent, std::uint32_t flags);
// AddImageFromDib with transparent colour 0, shared.
QVXS2_API std::int32_t AddSharedImageFromDib(MediaApp* app, const ImageInfo* info, const BITMAPINFO* dib);
// One reference less: 0 when the image went (with its masks and cached
// surface) or the slot was empty, the references left otherwise, -1 for a
// bad index.
QVXS2_API std::int32_t DeleteImage(MediaApp* app, std::int32_t index);
// One reference more: the new count, 0 without such an image.
QVXS2_API std::int32_t AddImageReference(MediaApp* app, std::int32_t index);
QVXS2_API qvx::Bool32 GetImageInfo(MediaApp* app, std::int32_t index, ImageInfo* info);
// The size, hot spot and action point after scaling and then turning by
// `angle` degrees; checksum and data size 0.
QVXS2_API qvx::Bool32 GetTransformedImageInfo(MediaApp* app, std::int32_t index, float angle, float scaleX,
                                              float scaleY, ImageInfo* info);
// The image's collision mask, built on first use and kept until
// DeleteImageMasks or the image goes; a rebuild keeps its address.
QVXS2_API CollisionMask* GetImageMask(MediaApp* app, std::int32_t index, std::uint32_t flags);
QVXS2_API CollisionMask* BuildImageMask(MediaApp* app, std::int32_t index, std::uint32_t flags);
// Drops both masks; the full mask's release result.
QVXS2_API std::int32_t DeleteImageMasks(MediaApp* app, std::int32_t index);
// The stored pixel rows and alpha plane, plain or run-coded (coding flags
// 1, 2 or 4; images with an alpha plane are never coded). Without a buffer
// the bytes needed; 0 on failure.
QVXS2_API std::uint32_t CopyImagePixels(MediaApp* app, std::int32_t index, std::uint32_t codingFlags, void* buffer);
// Bytes of the plain pixels of width x height in the DepthMode of bits 0-3
// of `flags`, with the alpha plane when kAddAlpha is set.
QVXS2_API std::uint32_t GetImageDataSize(std::int32_t width, std::int32_t height, std::uint32_t flags);
// The image as a bottom-up DIB in `mode` (0: 8 bits for an 8-bit image, else
// 24). Without a buffer the bytes the DIB needs; with one, 1 when the image
// was drawn into it. 0 on failure.
QVXS2_API std::uint32_t GetImageDib(MediaApp* app, std::int32_t index, std::int32_t mode, BITMAPINFO* buffer);
// Writes a DIB header and the mode's colour table (modes 6, 7 and 8 give 24
// bits); returns header, colour table and bits size.
QVXS2_API std::uint32_t BuildDibHeader(MediaApp* app, std::int32_t mode, std::int32_t width, std::int32_t height,
                                       BITMAPINFO* header);
// Fills an uncompressed DIB of 8 to 32 bits (bits behind a 256-entry colour
// table at 8 bits) with a colour.
QVXS2_API qvx::Bool32 FillDib(BITMAPINFO* dib, COLORREF32 colour);
// Maps an 8-bit DIB's indexes to the application palette (through `table`
// when given, else to the nearest colours) and writes that palette into the
// DIB's colour table.
QVXS2_API qvx::Bool32 RemapDibToAppPalette(BITMAPINFO* dib, MediaApp* app, const std::uint8_t* table);
// Whether every pixel of the image is transparent.
QVXS2_API qvx::Bool32 IsImageTransparent(MediaApp* app, std::int32_t index);
// Stretches the image into a caller's block laid out as a width x height
// image in the application's depth.
QVXS2_API qvx::Bool32 StretchImageToPixels(MediaApp* app, std::int32_t index, std::int32_t width,
                                           std::int32_t height, void* pixels);
