// A handle's palette operations: only surfaces of 8 bits or less take a
// palette, and a refusal is reported in the last error.
#include <cstddef>

#include "qvx/errors.h"
#include "qvx/memory.h"
#include "qvx/surface_handle.h"
#include "palettes/shared_palette.h"
#include "palettes/log_palette.h"

namespace {

constexpr std::int32_t kPaletteDepth = 8;
constexpr int kEntryCount = 256;
// Nearer colours than index 0 for every entry but the first.
constexpr std::uint32_t kKeepIndexZero = 1;

// The implementation's answer, or SurfaceErrorUnsupported for a deep surface
// or a refusal.
qvx::Bool32 Reported(cSurfaceHandle& handle, qvx::Bool32 done) {
  if (!done) handle.lastError = qvx::SurfaceErrorUnsupported;
  return done;
}

}  // namespace

qvx::Bool32 cSurfaceHandle::SetPalette(SharedPalette* palette, qvx::Bool32 remap) {
  if (implementation->depth > kPaletteDepth) return Reported(*this, 0);
  return Reported(*this, implementation->SetPalette(palette, remap));
}

qvx::Bool32 cSurfaceHandle::SetPaletteFromLogPalette(const LOGPALETTE* palette, qvx::Bool32 remap) {
  if (implementation->depth > kPaletteDepth) return Reported(*this, 0);
  return Reported(*this, implementation->SetPaletteFromLogPalette(palette, remap));
}

qvx::Bool32 cSurfaceHandle::SetPaletteFromSurface(cSurfaceHandle& other, qvx::Bool32 remap) {
  if (implementation->depth > kPaletteDepth) return Reported(*this, 0);
  // An empty or deep surface has no palette to give; taking its null would
  // strip this surface's palette.
  SharedPalette* palette = other.implementation->depth > kPaletteDepth ? nullptr : other.implementation->GetPalette();
  if (!palette) return Reported(*this, 0);
  return Reported(*this, implementation->SetPalette(palette, remap));
}

qvx::Bool32 cSurfaceHandle::SetPaletteFromHPalette(HPALETTE palette, qvx::Bool32 remap) {
  if (implementation->depth > kPaletteDepth) return Reported(*this, 0);
  std::uint8_t* block = nullptr;
  if (!qvx::AllocateBlock(offsetof(LOGPALETTE, palPalEntry) + kEntryCount * sizeof(PALETTEENTRY), block)) {
    lastError = qvx::LibErrorNoMemory;
    return 0;
  }
  auto* log = reinterpret_cast<LOGPALETTE*>(block);
  log->palVersion = qvx::lib::kPaletteVersion;
  log->palNumEntries = kEntryCount;
  ::GetPaletteEntries(palette, 0, kEntryCount, log->palPalEntry);
  const qvx::Bool32 done = implementation->SetPaletteFromLogPalette(log, remap);
  qvx::FreeBlock(block);
  return done;
}

void cSurfaceHandle::RemapIndices(const std::uint8_t* table) {
  if (implementation->depth <= kPaletteDepth) implementation->RemapIndices(table);
}

void cSurfaceHandle::RemapToSurfacePalette(cSurfaceHandle& other) {
  if (implementation->depth > kPaletteDepth || other.implementation->depth > kPaletteDepth) return;
  const SharedPalette* from = implementation->GetPalette();
  const SharedPalette* to = other.implementation->GetPalette();
  if (!from || !to) return;
  std::uint8_t table[kEntryCount];
  if (BuildPaletteRemap(table, qvx::lib::AsLogPalette(to), qvx::lib::AsLogPalette(from), kKeepIndexZero)) {
    implementation->RemapIndices(table);
  }
}
