// Surfaces over bank images: the image as stored, an uncompressed copy, or
// a display driver's texture, which the library keeps per image (bank 4)
// while it is being used.
#pragma once

#include <cstdint>

#include "qvx/abi.h"

struct MediaApp;
class cSurfaceHandle;
class cSurfaceImplementation;

namespace qvx {

// GetImageSurface types.
inline constexpr std::int32_t kImageSurfaceAsStored = 0;
inline constexpr std::int32_t kImageSurfaceUncompressed = 1;
inline constexpr std::int32_t kImageSurfaceTexture = 2;

// GetCachedImageTexture flags: keep the texture until the image goes.
inline constexpr std::uint32_t kTextureKeep = 0x1;

}  // namespace qvx

// Fills `handle` with a surface for image `index`: the stored pixels
// themselves (type 0; a compressed image can then only be a blit source),
// a plain copy of a compressed image (type 1), or, when the application
// draws through a display driver, the image's cached texture (type 2). 1
// when the handle was filled (type 1 leaves it empty when no copy could be
// made), 0 when there is no such image or a step failed. The surface
// borrows the image: release it before the image goes.
QVXS2_API qvx::Bool32 GetImageSurface(MediaApp* app, std::int32_t index, cSurfaceHandle* handle, std::int32_t type);
QVXS2_API qvx::Bool32 ReleaseImageSurface(cSurfaceHandle* handle);
// The display driver's texture of the image, made on first use and kept
// by the library (the caller does not release it). A texture asked for
// without kTextureKeep is valid until the application has counted four
// more draw passes or ten seconds have gone by, whichever comes first:
// hold it no longer than the current frame. One asked for with it (which
// keeps an existing texture from then on too) stays until the image or
// its cached surface is dropped. Null without a driver or on failure.
QVXS2_API cSurfaceImplementation* GetCachedImageTexture(MediaApp* app, std::int32_t index, std::uint32_t flags);
// Releases the image's cached texture and its bank-4 entry: the release
// result, 0 when there was none.
QVXS2_API std::int32_t DropImageSurface(MediaApp* app, std::int32_t index);
