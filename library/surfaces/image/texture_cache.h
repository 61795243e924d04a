// The display-driver textures of bank images, kept in bank 4 at the image's
// index, stamped with the time and the draw pass of their last use, and
// given back by a timed purge and when the driver asks for video memory.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"

struct MediaApp;
struct CachedTextureEntry;

namespace qvx::lib {

// At most once a second: releases every texture that is not kept and was
// last used more than ten seconds ago. The window update calls it when the
// application draws through a display driver.
void PurgeImageSurfaceCache(MediaApp* app);

// The callback registered with every texture made by GetCachedImageTexture;
// with flag 0 it releases every texture that is not kept and was last used
// more than four draw passes ago.
void WINAPI ReleaseCachedTexturesCallback(std::int32_t flag, qvx::Word app);

// The cached texture entry of an image, made on demand (with the release
// callback registered when asked), stamped as used unless it is kept.
CachedTextureEntry* UseCachedTexture(MediaApp* app, std::int32_t index, std::uint32_t flags, bool withCallback);

}  // namespace qvx::lib
