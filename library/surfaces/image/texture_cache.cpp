/*
 * Keeps one driver texture per image in a bank entry at the image's index. A request finds the
 * entry and refreshes its stamps, or builds the texture by laying a temporary image surface over
 * the stored pixels and copying it into a surface made from the driver's prototype. Two sweeps
 * give textures back, one by elapsed time and one by draw passes, and both pass over entries
 * marked as kept.
 */
#include "surfaces/image/texture_cache.h"

#include "app/media_app.h"
#include "banks/image_bank.h"
#include "banks/resource_bank.h"
#include "qvx/image_surfaces.h"
#include "qvx/surface_handle.h"
#include "services/clock.h"
#include "surfaces/factory/surface_prototypes.h"
#include "surfaces/image/image_surface.h"
#include "surfaces/owned_surface.h"

namespace lib = qvx::lib;

namespace {

constexpr std::uint32_t kPurgeInterval = 1000;   // milliseconds between purges
constexpr std::uint32_t kUnusedTime = 10000;     // milliseconds a texture may lie unused
constexpr std::uint32_t kUnusedPasses = 4;       // draw passes a texture may lie unused

// Library-wide, as the purge runs for whichever application draws.
std::uint32_t g_lastPurge = 0;

CachedTextureEntry* CachedEntry(MediaApp* app, std::int32_t index) {
  return reinterpret_cast<CachedTextureEntry*>(GetBankEntry(app, qvx::kBankImageSurfaces, index));
}

bool IsKept(const CachedTextureEntry& entry) { return entry.flags & qvx::kTextureKeep; }

// Both sweeps skip kept entries, so those need no stamps.
void StampUse(const MediaApp* app, CachedTextureEntry& entry) {
  if (IsKept(entry)) return;
  entry.lastUseTime = lib::LibraryClock().now();
  entry.lastUsePass = app->drawPassCount;
}

// The image texture prototype of the driver the application draws with.
cSurfaceImplementation* TexturePrototype(const MediaApp* app) {
  // Any mode without the Direct3D 8 bit is taken as Direct3D 9.
  const bool direct3D9 = !(app->modeWord & qvx::kModeDirect3D8);
  cSurfaceHandle* prototype = lib::DriverPrototype(direct3D9, qvx::kTypeDriverImageTexture);
  return prototype && prototype->IsValid() ? prototype->implementation : nullptr;
}

// The bank entry is made last, once the texture holds its pixels, so a failure on the way leaves
// no half-filled entry; until then the local owner releases the texture on return.
CachedTextureEntry* MakeCachedTexture(MediaApp* app, std::int32_t index, std::uint32_t flags, bool withCallback) {
  ImageHeader* image = lib::FindImage(app, index);
  if (!image) return nullptr;
  const lib::OwnedSurface source(cImageSurface::ConstructOverImage(app, image));
  cSurfaceImplementation* prototype = TexturePrototype(app);
  if (!source || !prototype) return nullptr;
  lib::OwnedSurface texture(prototype->CreateSimilar(source->width, source->height));
  if (!texture) return nullptr;
  // The texture is not in the bank yet, so a sweep started by this callback during the copy below
  // cannot reach it.
  if (withCallback) texture->AddReleaseCallback(lib::ReleaseCachedTexturesCallback, nullptr, reinterpret_cast<qvx::Word>(app));
  if (!texture->CopyFromSurface(source.get())) return nullptr;
  if (!lib::SetBankEntry(app, qvx::kBankImageSurfaces, index, sizeof(CachedTextureEntry), 0, qvx::kBankEntryZeroed,
                         nullptr)) {
    return nullptr;
  }
  CachedTextureEntry* entry = CachedEntry(app, index);
  entry->head.referenceCount = 1;
  entry->texture = texture.release();
  entry->flags = flags;
  StampUse(app, *entry);
  return entry;
}

// Releases the textures that are not kept and that `stale` picks, with
// their entries.
template <typename Stale>
void ReleaseStaleTextures(MediaApp* app, Stale stale) {
  // Bank indexes start at 1, and images that have no texture show up as null entries.
  const std::int32_t count = GetBankCount(app, qvx::kBankImageSurfaces);
  for (std::int32_t index = 1; index <= count; ++index) {
    CachedTextureEntry* entry = CachedEntry(app, index);
    if (!entry || IsKept(*entry) || !entry->texture || !stale(*entry)) continue;
    // The texture goes first, as its pointer lives in the entry.
    lib::ReleaseCachedTexture(entry);
    lib::RemoveBankEntry(app, qvx::kBankImageSurfaces, index);
  }
}

}  // namespace

namespace qvx::lib {

// The callback request counts only when the texture is made: one already cached is returned as it
// is, with or without a callback.
CachedTextureEntry* UseCachedTexture(MediaApp* app, std::int32_t index, std::uint32_t flags, bool withCallback) {
  if (!app) return nullptr;
  CachedTextureEntry* entry = CachedEntry(app, index);
  if (!entry || !entry->texture) return MakeCachedTexture(app, index, flags & kTextureKeep, withCallback);
  // A caller that keeps the texture keeps it from now on.
  entry->flags |= flags & kTextureKeep;
  StampUse(app, *entry);
  return entry;
}

void PurgeImageSurfaceCache(MediaApp* app) {
  if (!app) return;
  const std::uint32_t now = LibraryClock().now();
  // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFF00 to 0x300 is 0x400, or
  // 1024 ms, and the purge runs. The time is shared, so a purge for one application holds off the
  // others, though only the given application's bank is swept.
  if (now - g_lastPurge < kPurgeInterval) return;
  g_lastPurge = now;
  ReleaseStaleTextures(app, [now](const CachedTextureEntry& entry) { return now - entry.lastUseTime > kUnusedTime; });
}

void WINAPI ReleaseCachedTexturesCallback(std::int32_t flag, qvx::Word user) {
  auto* app = reinterpret_cast<MediaApp*>(user);
  if (flag != 0 || !app) return;
  const std::uint32_t pass = app->drawPassCount;
  // A texture last used in pass 10 stays through pass 14 and goes in pass 15.
  ReleaseStaleTextures(app, [pass](const CachedTextureEntry& entry) { return pass - entry.lastUsePass > kUnusedPasses; });
}

}  // namespace qvx::lib

// The cache still owns the returned texture; unless it is kept, a later sweep may release it.
cSurfaceImplementation* GetCachedImageTexture(MediaApp* app, std::int32_t index, std::uint32_t flags) {
  CachedTextureEntry* entry = lib::UseCachedTexture(app, index, flags, true);
  return entry ? entry->texture : nullptr;
}

// Releases the texture even when it is marked as kept, unlike the sweeps.
std::int32_t DropImageSurface(MediaApp* app, std::int32_t index) {
  CachedTextureEntry* entry = CachedEntry(app, index);
  if (!entry) return 0;
  lib::ReleaseCachedTexture(entry);
  return lib::ReleaseBankEntry(app, qvx::kBankImageSurfaces, index);
}
