// Loading a surface from a DIB in memory or in a bitmap resource: the DIB
// is viewed in place as a surface and blitted into the handle's surface,
// which takes the DIB's size, and its palette unless asked to keep its own.
#include <cstring>

#include "qvx/errors.h"
#include "qvx/surface_handle.h"
#include "palettes/default_palettes.h"
#include "surfaces/memory/dib_expand.h"
#include "surfaces/memory/dib_layout.h"
#include "surfaces/memory/dib_surface.h"
#include "palettes/shared_palette.h"
#include "surfaces/handle/surface_handle_ownership.h"

namespace lib = qvx::lib;

namespace {

constexpr std::uint32_t kLoadKeepPalette = 0x1;
constexpr std::uint32_t kLoadPaletteAsIs = 0x4;
constexpr std::int32_t kPaletteDepth = 8;

// The table an expanded DIB starts from: the surface's own colours when it
// has 8 bits, else the built-in 256 colours.
void ExpansionBase(const cSurfaceImplementation& surface, RGBQUAD* base) {
  const SharedPalette* palette = surface.depth == kPaletteDepth ? surface.palette : nullptr;
  lib::PaletteEntriesToRGBQuads(palette ? palette->entries : lib::DefaultPalette256().entries, base, 256);
}

// Gives the surface the DIB's palette, fixed for the screen unless asked
// otherwise; true when the pixels must then be remapped to it.
bool TakeDibPalette(cSurfaceImplementation& surface, SharedPalette* dibPalette, std::uint32_t flags) {
  if (!dibPalette) return false;
  if (flags & kLoadPaletteAsIs) {
    surface.SetPalette(dibPalette, 0);
    return false;
  }
  SharedPalette* fixed = AcquireFixedSharedPalette(dibPalette, nullptr);
  if (!fixed) return false;
  surface.SetPalette(fixed, 0);
  ReleaseSharedPalette(fixed);
  return fixed != dibPalette;
}

}  // namespace

qvx::Bool32 cSurfaceHandle::LoadDib(const BITMAPINFO* info, const void* bits, std::uint32_t flags) {
  if (!info) return lib::RefuseWith(*this, qvx::SurfaceErrorInvalid);
  const BITMAPINFOHEADER& header = info->bmiHeader;
  // Only the 40-byte header is read: the colour table and the bits of a
  // longer one would be looked for in the wrong place.
  if (implementation->IsScreenDC() || header.biSize != lib::kDibHeaderBytes ||
      (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS)) {
    return lib::RefuseWith(*this, qvx::SurfaceErrorUnsupported);
  }
  if (header.biBitCount < 8 && header.biBitCount != 1 && header.biBitCount != 4) {
    return lib::RefuseWith(*this, qvx::SurfaceErrorUnsupported);
  }
  lib::PackedDibBlock expanded;
  if (header.biBitCount < 8) {
    RGBQUAD base[256];
    ExpansionBase(*implementation, base);
    if (const std::uint32_t error = lib::ExpandToEightBits(*info, bits, base, expanded)) return lib::RefuseWith(*this, error);
    info = expanded.info();
    bits = nullptr;
  }

  cDIBSurface view(info, const_cast<void*>(bits), true);
  if (view.depth == 0) return lib::RefuseWith(*this, qvx::SurfaceErrorInvalid);
  cSurfaceImplementation* target = implementation;
  const bool indexed = target->depth <= kPaletteDepth && view.depth <= kPaletteDepth;
  bool remap = (flags & kLoadKeepPalette) != 0;
  if (!remap && indexed) remap = TakeDibPalette(*target, view.palette, flags);

  cSurfaceImplementation* made = nullptr;
  if (view.width != target->width || view.height != target->height) {
    made = target->CreateSimilar(view.width, view.height);
    if (!made) return lib::RefuseWith(*this, qvx::LibErrorNoMemory);
    target = made;
  }
  if (view.alpha && !target->alpha && target->depth > kPaletteDepth) target->CreateAlphaChannel();
  view.Blit(target, 0, 0, 0, 0, view.width, view.height, 0, 0, 0, qvx::kBlitCopyAlpha);
  if (remap && indexed) target->RemapToPalette(view.palette);
  if (made) lib::ReplaceImplementation(*this, made);
  if (!view.alpha) target->FreeAlphaChannel();
  return 1;
}

qvx::Bool32 cSurfaceHandle::LoadBmpResource(HMODULE module, std::uint16_t id, std::uint32_t flags) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(2));  // RT_BITMAP
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const auto* data = static_cast<const std::uint8_t*>(loaded ? LockResource(loaded) : nullptr);
  if (!data) return lib::RefuseWith(*this, qvx::LibErrorOpen);
  // A module's data is checked like a file's: the resource must hold all
  // that its header promises.
  const DWORD size = SizeofResource(module, found);
  BITMAPINFOHEADER header;
  if (size < sizeof header) return lib::RefuseWith(*this, qvx::SurfaceErrorInvalid);
  std::memcpy(&header, data, sizeof header);
  const std::optional<lib::DibLayout> layout = lib::CheckedDibLayout(header);
  if (!layout || layout->PackedSize() > size) return lib::RefuseWith(*this, qvx::SurfaceErrorInvalid);
  return LoadDib(reinterpret_cast<const BITMAPINFO*>(data), data + lib::kDibHeaderBytes + layout->tableBytes, flags);
}
