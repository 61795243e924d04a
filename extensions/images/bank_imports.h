// The runtime library's image bank as the plug-ins call it (QVXS2, by
// ordinal): add a blank image, reach its surface, read its header, delete it.
// Bank images are named by 16-bit numbers from 1; 0 names none.
#pragma once

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/media_app.h"
#include "qvx/surface_descriptor.h"

struct MediaApp;
class cSurfaceHandle;

namespace qvx {

// Flags of AddImage: the depth mode of the source in the low 4 bits
// (kDepthModeMask), and an alpha plane.
inline constexpr std::uint32_t kImageHasAlpha = 0x1000;
// The form GetImageSurface gives: the image as the bank stores it.
inline constexpr std::int32_t kImageSurfaceAsStored = 0;

}  // namespace qvx

// What GetImageInfo fills from an image's header.
struct ImageInfo {
  std::uint32_t checksum;
  std::uint32_t referenceCount;
  std::uint32_t dataSize;
  std::int16_t width;
  std::int16_t height;
  std::uint8_t depthMode;
  std::uint8_t flags;  // 0x10 alpha, 0x40 compressed
  std::uint8_t unwritten18[2];
  std::int16_t hotSpotX;
  std::int16_t hotSpotY;
  std::int16_t actionPointX;
  std::int16_t actionPointY;
  COLORREF32 transparentColour;
};
QVX_ASSERT_SIZE(ImageInfo, 32);
QVX_ASSERT_OFFSET(ImageInfo, width, 12);
QVX_ASSERT_OFFSET(ImageInfo, height, 14);
QVX_ASSERT_OFFSET(ImageInfo, hotSpotX, 20);
QVX_ASSERT_OFFSET(ImageInfo, transparentColour, 28);

// Adds an image to bank 0, converted to the application's depth; blank when
// `pixels` is null. The new number (at least 1), or 0 for a null
// application, a width or height of 0, or an image that cannot be made.
QVXS2_API std::uint16_t AddImage(MediaApp* app, std::uint16_t width, std::uint16_t height, std::int16_t hotSpotX,
                                 std::int16_t hotSpotY, std::int16_t actionPointX, std::int16_t actionPointY,
                                 COLORREF32 transparentColour, std::uint32_t flags, const void* pixels,
                                 const void* colours);
// Drops one reference: 0 when the image was freed (its masks and cached
// surface with it), the references left while some remain, -1 for a bad
// number.
QVXS2_API std::int32_t DeleteImage(MediaApp* app, std::int32_t number);
// 1 with the header copied into `info`; 0, `info` untouched, for no image.
QVXS2_API qvx::Bool32 GetImageInfo(MediaApp* app, std::int32_t number, ImageInfo* info);
// Puts into `surface` a surface onto the image in the form asked for; 1 when
// it did, 0 when there is no such image.
QVXS2_API qvx::Bool32 GetImageSurface(MediaApp* app, std::int32_t number, cSurfaceHandle* surface, std::int32_t form);
// Gives back the surface that GetImageSurface put into the handle.
QVXS2_API qvx::Bool32 ReleaseImageSurface(cSurfaceHandle* surface);
