/*
 * Makes 8-bit surfaces out of alpha planes, so that 8-bit routines can work on alpha values as if
 * they were pixels. A view borrows another surface's plane and draws on one grey palette shared by
 * all views, while a surface from CreateSimilar has a block of its own. The ownsBuffer field
 * records which it is and decides whether the destructor frees the block.
 */
#include "surfaces/memory/alpha_buffer_surface.h"

#include <cstdlib>
#include <new>

#include "qvx/memory.h"
#include "palettes/log_palette.h"
#include "palettes/palette_records.h"
#include "palettes/palette_references.h"
#include "surfaces/memory/surface_memory.h"

namespace lib = qvx::lib;

namespace {

// Entry i is grey level i, so an alpha of 128 reads as the colour (128, 128, 128).
SharedPalette* MakeGreyPalette() {
  lib::LogPaletteOf<256> grey{lib::kPaletteVersion, 256, {}};
  for (int i = 0; i < 256; ++i) {
    const auto level = static_cast<BYTE>(i);
    grey.entries[i] = PALETTEENTRY{level, level, level, 0};
  }
  // Not listed by any thread: no thread's detach may free it.
  SharedPalette* palette = lib::NewSharedPalette(*grey.AsLogPalette());
  if (palette) LockSharedPaletteCache(palette);
  return palette;
}

}  // namespace

namespace qvx::lib {

// The language runs the initialiser once, even when threads arrive together; a null result is kept
// as well and not tried again.
SharedPalette* GreyPalette() {
  static SharedPalette* const palette = MakeGreyPalette();
  return palette;
}

cSurfaceImplementation* CreateAlphaPlaneView(std::uint8_t* plane, std::int32_t width, std::int32_t height,
                                             std::int32_t rowStep) {
  auto* view = new (std::nothrow) cAlphaBufferSurface;
  if (view) view->ConstructView(plane, width, height, rowStep);
  return view;
}

}  // namespace qvx::lib

cAlphaBufferSurface::cAlphaBufferSurface() { SetDepth(8); }

cAlphaBufferSurface::~cAlphaBufferSurface() {
  if (ownsBuffer) {
    void* block = allocation;
    FreeMemory(&block);
  }
  allocation = nullptr;
  pixels = nullptr;
}

void* cAlphaBufferSurface::DeletingDestructor(std::uint32_t flags) {
  this->~cAlphaBufferSurface();
  if (flags & 1) ::operator delete(static_cast<void*>(this));
  return this;
}

// The plane pointer is the address of row 0, not the lowest address. With a step of -8 the pitch
// is 8, the orientation is 1 and row 2 lies at plane - 16.
void cAlphaBufferSurface::ConstructView(std::uint8_t* plane, std::int32_t viewWidth, std::int32_t viewHeight,
                                        std::int32_t step) {
  SetDepth(8);
  SharedPalette* previous = palette;
  // Referenced before the old palette is released, since a view set up a second time already holds
  // this same one.
  palette = lib::AddPaletteReference(lib::GreyPalette());
  lib::ReleasePaletteReference(previous);
  width = viewWidth;
  height = viewHeight;
  pitch = std::abs(step);
  rowStep = step;
  orientation = step < 0 ? 1 : 0;
  allocation = plane;
  pixels = plane;
  clipLeft = 0;
  clipTop = 0;
  clipRight = viewWidth;
  clipBottom = viewHeight;
  alphaAllocation = nullptr;
  alpha = nullptr;
  alphaPitch = 0;
  alphaRowStep = 0;
  flags &= ~qvx::kAlphaOwned;
  transparentColor = 0;
  transparentValue = 0;
  ownsBuffer = 0;
}

cSurfaceImplementation* cAlphaBufferSurface::CreateSimilar(std::int32_t newWidth, std::int32_t newHeight) {
  const std::optional<std::int32_t> newPitch = lib::PaddedPitch(newWidth, 8);
  const std::optional<std::size_t> size = newPitch ? lib::CheckedBlockSize(*newPitch, newHeight, 8) : std::nullopt;
  if (!size) return nullptr;
  auto* made = new (std::nothrow) cAlphaBufferSurface;
  if (!made) return nullptr;
  made->InitFromPrototype(this, newWidth, newHeight, *newPitch);
  // The prototype may be a view over a bottom-up plane, while these rows run top-down.
  if (made->rowStep >= 0) made->orientation = 0;
  if (!lib::TakeAlignedBlock(*made, *size)) {
    made->Release();
    return nullptr;
  }
  // Set only once the block is there.
  made->ownsBuffer = 1;
  return made;
}
