/*
 * Keeps a surface's pixels in a GDI DIB section, so that the library's pixel routines and GDI work
 * on the same memory. A surface has pixels only once MakeSimilar has completed it from an existing
 * one; a newly constructed surface is just a prototype. GetDC and ReleaseDC count the uses of the
 * memory device context, and GetDC leaves the mark that tells Lock to flush. Blit and Stretch use
 * GDI only towards a screen device context and otherwise hand over to the base class.
 */
#include "surfaces/gdi/dib_section_surface.h"

#include <cstring>
#include <limits>
#include <new>

#include "surfaces/gdi/dc_surface.h"
#include "palettes/shared_palette.h"

namespace lib = qvx::lib;

namespace {

constexpr std::int32_t kHeaderSize = sizeof(BITMAPINFOHEADER);
// 5-6-5 masks of a 16-bit section (15-bit sections are plain 5-5-5 DIBs).
constexpr DWORD kRedMask565 = 0xF800;
constexpr DWORD kGreenMask565 = 0x07E0;
constexpr DWORD kBlueMask565 = 0x001F;

// A memory device context compatible with the window's (the screen's when
// there is no window).
HDC CompatibleMemoryDC(HWND window) {
  HDC windowDC = ::GetDC(window);
  if (!windowDC) return nullptr;
  HDC memory = ::CreateCompatibleDC(windowDC);
  ::ReleaseDC(window, windowDC);
  return memory;
}

}  // namespace

namespace qvx::lib {

std::int32_t DibSectionPitch(std::int32_t width, std::int32_t height, std::int32_t bitCount) {
  if (width <= 0 || height <= 0 || bitCount <= 0) return -1;
  // DIB rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) >> 5
  // gives 4 words, so the row takes 16 bytes.
  const std::int64_t pitch = ((static_cast<std::int64_t>(width) * bitCount + 31) >> 5) * 4;
  // The height is at least 1 here, so a block within the 32-bit limit means that the pitch alone
  // fits too and the cast below loses nothing.
  if (pitch * height > std::numeric_limits<std::int32_t>::max()) return -1;
  return static_cast<std::int32_t>(pitch);
}

void CompleteDibSectionInfo(DibSectionInfo& info, std::int32_t depth, const SharedPalette* palette) {
  // Colours, indexes and masks share one union whose largest member is the colours, so this clears
  // whichever form is filled in below.
  std::memset(info.colours, 0, sizeof info.colours);
  info.header.biCompression = BI_RGB;
  info.usage = DIB_RGB_COLORS;
  if (depth == 16) {
    // Makes GDI read the three values behind the header as masks; with BI_RGB it would take 16-bit
    // pixels as 5-5-5.
    info.header.biCompression = BI_BITFIELDS;
    info.masks[0] = kRedMask565;
    info.masks[1] = kGreenMask565;
    info.masks[2] = kBlueMask565;
  } else if (depth <= 8 && palette) {
    PaletteEntriesToRGBQuads(palette->entries, info.colours, 256);
  } else if (depth <= 8) {
    // With DIB_PAL_COLORS each entry is an index into the device context's logical palette, so
    // this identity table maps pixel value n to palette entry n.
    for (WORD i = 0; i < 256; ++i) info.indexes[i] = i;
    info.usage = DIB_PAL_COLORS;
  }
}

}  // namespace qvx::lib

// The bit count stays 0 until SetDepthAndPalette is called. Before that DibSectionPitch answers -1
// and CreateSimilar gives null.
cDIBSectionSurface::cDIBSectionSurface() {
  routines = nullptr;
  header_.biSize = kHeaderSize;
  header_.biPlanes = 1;
}

cDIBSectionSurface::~cDIBSectionSurface() {
  // Comes first because it selects the old bitmap back: GDI does not delete a bitmap that is still
  // selected into a device context.
  CloseMemoryDC();
  if (section_) ::DeleteObject(section_);
  section_ = nullptr;
  // The pixel block went with the section, so no pointer into it is left for the base destructor,
  // which runs next.
  allocation = nullptr;
  pixels = nullptr;
}

// Bit 0 of the flags also frees the object's memory; without it the storage stays with the caller.
// The returned pointer is a mere address by then, as the object has ended.
void* cDIBSectionSurface::DeletingDestructor(std::uint32_t flags) {
  this->~cDIBSectionSurface();
  if (flags & 1) ::operator delete(static_cast<void*>(this));
  return this;
}

qvx::Bool32 cDIBSectionSurface::SetDepthAndPalette(std::int32_t newDepth) {
  const qvx::Bool32 result = cSurfaceImplementation::SetDepthAndPalette(newDepth);
  // A 15-bit pixel is stored in 16 bits, so the header says 16 for both depths.
  // CompleteDibSectionInfo tells them apart by the surface's depth instead.
  header_.biBitCount = static_cast<WORD>(newDepth == 15 ? 16 : newDepth);
  orientation = -1;
  return result;
}

std::int32_t cDIBSectionSurface::GetKind() { return qvx::kKindDibSection; }

cSurfaceImplementation* cDIBSectionSurface::CreateSimilar(std::int32_t newWidth, std::int32_t newHeight) {
  return MakeSimilar(new (std::nothrow) cDIBSectionSurface, newWidth, newHeight, false);
}

// Takes over `made`: each failure after the null check releases it, so a caller that gets null
// must not use the pointer again. The null check itself serves the callers' nothrow allocation.
cSurfaceImplementation* cDIBSectionSurface::MakeSimilar(cDIBSectionSurface* made, std::int32_t newWidth,
                                                        std::int32_t newHeight, bool keepDC) const {
  if (!made) return nullptr;
  const std::int32_t newPitch = lib::DibSectionPitch(newWidth, newHeight, header_.biBitCount);
  if (newPitch < 0 || !made->InitFromPrototype(this, newWidth, newHeight, newPitch)) {
    made->Release();
    return nullptr;
  }
  made->header_ = header_;
  made->header_.biWidth = newWidth;
  made->header_.biHeight = newHeight;  // positive: bottom-up rows
  // DibSectionPitch has accepted this product as a signed 32-bit size, so it cannot wrap.
  made->header_.biSizeImage = static_cast<DWORD>(newPitch) * static_cast<DWORD>(newHeight);

  HDC memory = CompatibleMemoryDC(window_);
  lib::DibSectionInfo info{};
  info.header = made->header_;
  lib::CompleteDibSectionInfo(info, made->depth, made->palette);
  void* bits = nullptr;
  HBITMAP section = memory ? ::CreateDIBSection(memory, reinterpret_cast<const BITMAPINFO*>(&info), info.usage,
                                                &bits, nullptr, 0)
                           : nullptr;
  if (!section || !bits) {
    if (section) ::DeleteObject(section);
    if (memory) ::DeleteDC(memory);
    made->Release();
    return nullptr;
  }
  // The compression was chosen in the local copy, so it is carried back; otherwise Header() would
  // not show BI_BITFIELDS for a 16-bit section.
  made->header_.biCompression = info.header.biCompression;
  made->section_ = section;
  made->allocation = static_cast<std::uint8_t*>(bits);
  // The top row is the last one in memory: with a height of 100 and a pitch of 64 it starts 99 *
  // 64 = 6336 bytes into the block.
  made->pixels = made->allocation + static_cast<std::intptr_t>(newHeight - 1) * newPitch;

  // The section does not depend on the device context it was created with, so that one can go;
  // GetDC opens another when it is needed.
  if (!keepDC) {
    ::DeleteDC(memory);
    return made;
  }
  made->previousBitmap_ = ::SelectObject(memory, section);
  // memoryDC_ is still null on this path, so destroying `made` finds nothing to close and the
  // device context is not deleted twice.
  if (!made->previousBitmap_ || made->previousBitmap_ == HGDI_ERROR) {
    made->previousBitmap_ = nullptr;
    ::DeleteDC(memory);
    made->Release();
    return nullptr;
  }
  made->memoryDC_ = memory;
  // Must follow the assignment of memoryDC_, without which it does nothing.
  made->WriteColourTable();
  return made;
}

// The members are set only after the section has been selected, so a failure leaves the surface
// without a device context, as it was.
bool cDIBSectionSurface::OpenMemoryDC() {
  if (!section_) return false;
  HDC memory = CompatibleMemoryDC(window_);
  if (!memory) return false;
  HGDIOBJ previous = ::SelectObject(memory, section_);
  if (!previous || previous == HGDI_ERROR) {
    ::DeleteDC(memory);
    return false;
  }
  memoryDC_ = memory;
  previousBitmap_ = previous;
  // A new device context starts with its origin at (0, 0), and the palette may have changed while
  // none was open, so table and origin are applied at each opening.
  WriteColourTable();
  ::SetWindowOrgEx(memoryDC_, originX_, originY_, nullptr);
  return true;
}

// Harmless when nothing is open, so the destructor can call it in any state. Putting the previous
// bitmap back frees the section for the next device context.
void cDIBSectionSurface::CloseMemoryDC() {
  if (!memoryDC_) return;
  ::SelectObject(memoryDC_, previousBitmap_);
  ::DeleteDC(memoryDC_);
  memoryDC_ = nullptr;
  previousBitmap_ = nullptr;
  lockCount_ = 0;
}

void cDIBSectionSurface::WriteColourTable() {
  // SetDIBColorTable works on the section selected in the device context, and sections above 8
  // bits have no table. Without a palette the table keeps the contents it has.
  if (!memoryDC_ || depth > 8 || !palette) return;
  RGBQUAD colours[256];
  lib::PaletteEntriesToRGBQuads(palette->entries, colours, 256);
  ::SetDIBColorTable(memoryDC_, 0, 256, colours);
}

// The first call opens the device context and nested calls share it, so each successful call needs
// its ReleaseDC: two nested uses take the count through 1, 2, 1, 0.
HDC cDIBSectionSurface::GetDC() {
  gdiMayHaveDrawn_ = true;
  if (memoryDC_) {
    ++lockCount_;
    return memoryDC_;
  }
  if (!OpenMemoryDC()) return nullptr;
  lockCount_ = 1;
  return memoryDC_;
}

void cDIBSectionSurface::ReleaseDC(HDC) {
  // The count before this call decides: from 2 it drops to 1 and the device context stays open,
  // from 1 it closes. The handle passed in is not looked at.
  const std::int32_t held = lockCount_;
  if (held > 0) lockCount_ = held - 1;
  if (held <= 1) CloseMemoryDC();
}

qvx::Bool32 cDIBSectionSurface::Lock() {
  // The count is tested as well because a caller still holding the device context can draw again
  // after an earlier Lock has cleared the mark.
  if (gdiMayHaveDrawn_ || lockCount_ > 0) {
    ::GdiFlush();
    gdiMayHaveDrawn_ = false;
  }
  // A prototype has no bits, so locking it answers 0.
  return allocation != nullptr;
}

void cDIBSectionSurface::SetDCOrigin(std::int32_t x, std::int32_t y) {
  originX_ = x;
  originY_ = y;
  // With no device context open the values just wait for OpenMemoryDC.
  if (memoryDC_) ::SetWindowOrgEx(memoryDC_, x, y, nullptr);
}

std::uint32_t cDIBSectionSurface::GetDCOrigin() { return lib::PackDCOrigin(originX_, originY_); }

qvx::Bool32 cDIBSectionSurface::AttachWindow(HWND window) {
  const qvx::Bool32 attached = cSurfaceImplementation::AttachWindow(window);
  // Remembered only when the base class accepts it; later device contexts are then made compatible
  // with this window.
  if (attached) window_ = window;
  return attached;
}

qvx::Bool32 cDIBSectionSurface::SetPalette(SharedPalette* newPalette, qvx::Bool32 remap) {
  const qvx::Bool32 set = cSurfaceImplementation::SetPalette(newPalette, remap);
  if (set) WriteColourTable();
  return set;
}

// The unnamed last parameters have no effect: GDI does a plain copy whatever mode or ink is asked
// for.
qvx::Bool32 cDIBSectionSurface::CopyFromDC(std::int32_t x, std::int32_t y, HDC source, std::int32_t sourceX,
                                           std::int32_t sourceY, std::int32_t copyWidth, std::int32_t copyHeight,
                                           std::int32_t, std::int32_t, qvx::Word) {
  if (!source) return 0;
  HDC own = GetDC();
  if (!own) return 0;
  const BOOL done = ::BitBlt(own, x, y, copyWidth, copyHeight, source, sourceX, sourceY, SRCCOPY);
  ReleaseDC(own);
  return done ? 1 : 0;
}

qvx::Bool32 cDIBSectionSurface::StretchFromDC(std::int32_t destX, std::int32_t destY, std::int32_t destWidth,
                                              std::int32_t destHeight, HDC source, std::int32_t sourceX,
                                              std::int32_t sourceY, std::int32_t sourceWidth,
                                              std::int32_t sourceHeight, std::int32_t, std::int32_t, qvx::Word) {
  if (!source) return 0;
  HDC own = GetDC();
  if (!own) return 0;
  const BOOL done = ::StretchBlt(own, destX, destY, destWidth, destHeight, source, sourceX, sourceY, sourceWidth,
                                 sourceHeight, SRCCOPY);
  ReleaseDC(own);
  return done ? 1 : 0;
}

qvx::Bool32 cDIBSectionSurface::Blit(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY,
                                     std::int32_t sourceX, std::int32_t sourceY, std::int32_t copyWidth,
                                     std::int32_t copyHeight, std::int32_t mode, std::int32_t ink,
                                     qvx::Word parameter, std::uint32_t flags) {
  if (!dest || !dest->IsScreenDC()) {
    return cSurfaceImplementation::Blit(dest, destX, destY, sourceX, sourceY, copyWidth, copyHeight, mode, ink,
                                        parameter, flags);
  }
  HDC own = GetDC();
  HDC target = dest->GetDC();
  const POINT at = lib::DCDestinationPoint(dest, destX, destY);
  // The window origin shifts GDI's coordinates, so it is added back: with originX_ 10, sourceX 5
  // becomes logical 15, which is pixel 5 of the section.
  const BOOL done = own && target &&
                    ::BitBlt(target, at.x, at.y, copyWidth, copyHeight, own, sourceX + originX_,
                             sourceY + originY_, SRCCOPY);
  if (target) dest->ReleaseDC(target);
  if (own) ReleaseDC(own);
  return done ? 1 : 0;
}

qvx::Bool32 cDIBSectionSurface::Stretch(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY,
                                        std::int32_t destWidth, std::int32_t destHeight, std::int32_t sourceX,
                                        std::int32_t sourceY, std::int32_t sourceWidth, std::int32_t sourceHeight,
                                        std::int32_t mode, std::int32_t ink, qvx::Word parameter,
                                        std::uint32_t flags) {
  if (!dest || !dest->IsScreenDC()) {
    return cSurfaceImplementation::Stretch(dest, destX, destY, destWidth, destHeight, sourceX, sourceY, sourceWidth,
                                           sourceHeight, mode, ink, parameter, flags);
  }
  // Both sides must shrink: 200 x 100 to 100 x 50 goes this way, while 200 x 100 to 300 x 50 is
  // left to StretchBlt.
  if (destWidth < sourceWidth && destHeight < sourceHeight) {
    // GDI shrinks by dropping pixels; the library's own stretch does better,
    // into a surface of the final size that is then copied to the screen.
    // A stretch that fails leaves nothing worth showing.
    cSurfaceImplementation* reduced = CreateSimilar(destWidth, destHeight);
    if (!reduced) return 0;
    // Mode and ink take effect in the base stretch; the copy to a screen device context ignores
    // them.
    const qvx::Bool32 done =
        cSurfaceImplementation::Stretch(reduced, 0, 0, destWidth, destHeight, sourceX, sourceY, sourceWidth,
                                        sourceHeight, mode, ink, parameter, flags) &&
        reduced->Blit(dest, destX, destY, 0, 0, destWidth, destHeight, mode, ink, parameter, 0);
    reduced->Release();
    return done ? 1 : 0;
  }
  HDC own = GetDC();
  HDC target = dest->GetDC();
  const POINT at = lib::DCDestinationPoint(dest, destX, destY);
  const BOOL done = own && target &&
                    ::StretchBlt(target, at.x, at.y, destWidth, destHeight, own, sourceX + originX_,
                                 sourceY + originY_, sourceWidth, sourceHeight, SRCCOPY);
  if (target) dest->ReleaseDC(target);
  if (own) ReleaseDC(own);
  return done ? 1 : 0;
}

void cDIBSectionSurface::EnumDisplayModes(DisplayModeCallback callback, qvx::Word user) {
  lib::EnumerateDisplayModes(lib::SystemDisplay(), callback, user);
}

// What the switch remembers lives in this surface's displayMode_, so the way back goes through
// this surface or one that took over the state with CopyDisplayModeState.
qvx::Bool32 cDIBSectionSurface::SetDisplayMode(HWND window, std::int32_t newWidth, std::int32_t newHeight,
                                               std::int32_t bitsPerPixel) {
  return lib::SwitchDisplayMode(displayMode_, lib::SystemDisplay(), window, newWidth, newHeight, bitsPerPixel) ? 1
                                                                                                               : 0;
}

void cDIBSectionSurface::RestoreDisplayMode(HWND window) {
  lib::RestoreDisplayMode(displayMode_, lib::SystemDisplay(), window);
}

void cDIBSectionSurface::CopyDisplayModeState(cSurfaceImplementation* other) {
  if (!other) return;
  const std::int32_t kind = other->GetKind();
  // The cast below is valid only for these two kinds; with another kind the state stays unchanged.
  if (kind != qvx::kKindDibSection && kind != qvx::kKindDibSectionWithDC) return;
  displayMode_ = static_cast<cDIBSectionSurface*>(other)->displayMode_;
}

cSurfaceImplementation* cDIBDCSurface::CreateSimilar(std::int32_t newWidth, std::int32_t newHeight) {
  return MakeSimilar(new (std::nothrow) cDIBDCSurface, newWidth, newHeight, true);
}

std::int32_t cDIBDCSurface::GetKind() { return qvx::kKindDibSectionWithDC; }

// Nothing is opened or counted here: MakeSimilar selected the section once, and the device context
// lasts until the destructor.
HDC cDIBDCSurface::GetDC() {
  gdiMayHaveDrawn_ = true;
  return memoryDC_;
}
