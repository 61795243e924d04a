#include "app/pending_operations.h"

void DeleteAllSprites(PlayWindow*) {}

qvx::Bool32 GetImageSurface(MediaApp*, std::int32_t, cSurfaceHandle*, std::int32_t) { return 0; }

cSurfaceImplementation* GetCachedImageTexture(MediaApp*, std::int32_t, std::uint32_t) { return nullptr; }

namespace qvx::lib {

void PurgeImageSurfaceCache(MediaApp*) {}

bool GetImageHotSpot(MediaApp*, std::int32_t, POINT*) { return false; }

void StopMediaAppSounds(MediaApp*) {}

}  // namespace qvx::lib
