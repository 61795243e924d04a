// Work of the application object and its windows that is done by code not
// in the library yet. Each is declared here under the name its callers use
// and defined in pending_operations.cpp with what it can do until then.
// When the code that does the work arrives, its declaration moves to that
// code's header and its entry leaves this file.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"

struct MediaApp;
struct PlayWindow;
class cSurfaceHandle;
class cSurfaceImplementation;

// Frees every sprite of the window now. Until the sprite list is built no
// sprite can exist, so there is none to free.
QVXS2_API void DeleteAllSprites(PlayWindow* window);

// Fills the handle with a surface over image `image` of the application's
// image bank (type 0: as stored). Until the image bank is built there is
// no image: 0.
QVXS2_API qvx::Bool32 GetImageSurface(MediaApp* app, std::int32_t image, cSurfaceHandle* handle,
                                      std::int32_t type);
// The display driver's texture of image `image`, kept in the cache. Until
// the image bank is built: null.
QVXS2_API cSurfaceImplementation* GetCachedImageTexture(MediaApp* app, std::int32_t image, std::uint32_t flags);

namespace qvx::lib {

// Lets the image-texture cache drop textures unused for a while. Until the
// image bank is built the cache is empty.
void PurgeImageSurfaceCache(MediaApp* app);
// The hot spot of image `image` of the image bank; false when there is no
// such image. Until the image bank is built: false.
bool GetImageHotSpot(MediaApp* app, std::int32_t image, POINT* hotSpot);

// Stops the application's MIDI piece, then every sample. Until the sound
// side is built nothing can play, so there is nothing to stop.
void StopMediaAppSounds(MediaApp* app);

}  // namespace qvx::lib
