// Surfaces whose pixels are a GDI DIB section: the pixel routines work on
// the bits directly and GDI draws into them through a memory device
// context. cDIBSectionSurface makes that device context on demand (counted,
// for nested GetDC calls); cDIBDCSurface keeps one selected for its whole
// life. Rows are stored bottom-up, as GDI keeps a DIB with a positive
// height, so the pixel pointer addresses the last row of the block and the
// row step is negative. The window surfaces also own the full-screen
// display-mode switch.
#pragma once

#include <windows.h>

#include "qvx/surface_implementation.h"
#include "surfaces/gdi/display_mode_switch.h"

class cDIBSectionSurface : public cSurfaceImplementation {
 public:
  cDIBSectionSurface();
  ~cDIBSectionSurface();

  void* DeletingDestructor(std::uint32_t flags) override;
  cSurfaceImplementation* CreateSimilar(std::int32_t width, std::int32_t height) override;
  void EnumDisplayModes(DisplayModeCallback callback, qvx::Word user) override;
  qvx::Bool32 SetDisplayMode(HWND window, std::int32_t width, std::int32_t height, std::int32_t depth) override;
  void RestoreDisplayMode(HWND window) override;
  void CopyDisplayModeState(cSurfaceImplementation* other) override;
  qvx::Bool32 SetDepthAndPalette(std::int32_t depth) override;
  std::int32_t GetKind() override;
  void SetDCOrigin(std::int32_t x, std::int32_t y) override;
  std::uint32_t GetDCOrigin() override;
  qvx::Bool32 UsesDCOrigin() override QVX_SYMBOL(QVX_BODY_RETURN_ONE);
  // GDI batches its drawing: what it drew must be in the bits before the
  // pixel routines read them. Only a device context over the section draws
  // into it, so the batch is flushed while one is out (a memory device
  // context not yet released) or after one was handed out, not at each of
  // the thousands of locks of a pass that draws sprite after sprite.
  qvx::Bool32 Lock() override;
  HDC GetDC() override;
  void ReleaseDC(HDC dc) override;
  qvx::Bool32 CopyFromDC(std::int32_t x, std::int32_t y, HDC source, std::int32_t sourceX, std::int32_t sourceY,
                         std::int32_t width, std::int32_t height, std::int32_t mode, std::int32_t ink,
                         qvx::Word parameter) override;
  qvx::Bool32 Blit(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY, std::int32_t sourceX,
                   std::int32_t sourceY, std::int32_t width, std::int32_t height, std::int32_t mode, std::int32_t ink,
                   qvx::Word parameter, std::uint32_t flags) override;
  qvx::Bool32 StretchFromDC(std::int32_t destX, std::int32_t destY, std::int32_t destWidth, std::int32_t destHeight,
                            HDC source, std::int32_t sourceX, std::int32_t sourceY, std::int32_t sourceWidth,
                            std::int32_t sourceHeight, std::int32_t mode, std::int32_t ink,
                            qvx::Word parameter) override;
  qvx::Bool32 Stretch(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY, std::int32_t destWidth,
                      std::int32_t destHeight, std::int32_t sourceX, std::int32_t sourceY, std::int32_t sourceWidth,
                      std::int32_t sourceHeight, std::int32_t mode, std::int32_t ink, qvx::Word parameter,
                      std::uint32_t flags) override;
  qvx::Bool32 SetPalette(SharedPalette* palette, qvx::Bool32 remap) override;
  qvx::Bool32 AttachWindow(HWND window) override;

  const BITMAPINFOHEADER& Header() const { return header_; }
  HBITMAP Section() const { return section_; }
  const qvx::lib::DisplayModeState& DisplayMode() const { return displayMode_; }

 protected:
  // Completes `made` (a new surface of this class) as a similar surface of
  // width x height with its own DIB section; `keepDC` leaves the section
  // selected in a memory device context for the surface's life. Releases
  // `made` and answers null on failure.
  cSurfaceImplementation* MakeSimilar(cDIBSectionSurface* made, std::int32_t width, std::int32_t height,
                                      bool keepDC) const;
  // Makes the memory device context over the section (the window's
  // compatible one, or the screen's); false when GDI refuses.
  bool OpenMemoryDC();
  void CloseMemoryDC();
  // At 8 bits with a palette, the section's colour table from the palette.
  void WriteColourTable();

  HDC memoryDC_ = nullptr;
  std::int32_t originX_ = 0;
  std::int32_t originY_ = 0;
  HWND window_ = nullptr;
  std::int32_t lockCount_ = 0;
  // A device context over the section was handed out since the last flush.
  bool gdiMayHaveDrawn_ = true;
  BITMAPINFOHEADER header_{};
  HBITMAP section_ = nullptr;
  HGDIOBJ previousBitmap_ = nullptr;
  qvx::lib::DisplayModeState displayMode_;
};

// Its destructor is the DIB section's, which deletes the kept device context.
class cDIBDCSurface final : public cDIBSectionSurface {
 public:
  cSurfaceImplementation* CreateSimilar(std::int32_t width, std::int32_t height) override;
  std::int32_t GetKind() override;
  // The kept device context; a prototype, which has no section, has none.
  // Handing it out marks the section for a flush at the next Lock.
  HDC GetDC() override;
  void ReleaseDC(HDC dc) override QVX_SYMBOL(QVX_BODY_NOTHING_1);
};

namespace qvx::lib {

// The BITMAPINFO of a DIB section: header and room for 256 colours or the
// three bit masks.
struct DibSectionInfo {
  BITMAPINFOHEADER header;
  union {
    RGBQUAD colours[256];
    WORD indexes[256];
    DWORD masks[3];
  };
  UINT usage;  // DIB_RGB_COLORS, or DIB_PAL_COLORS when the table holds indexes
};

// Completes `info` (whose header holds the size, planes, bit count, width
// and height) for a surface of `depth`: 16 bits is 5-6-5 through bit masks,
// 15 bits a plain 16-bit DIB (5-5-5); 8 bits takes the palette's colours,
// or palette indexes without a palette.
void CompleteDibSectionInfo(DibSectionInfo& info, std::int32_t depth, const SharedPalette* palette);

// Bytes per row of a DIB of `width` pixels of `bitCount` bits; -1 when the
// row or `height` rows of it cannot be addressed.
std::int32_t DibSectionPitch(std::int32_t width, std::int32_t height, std::int32_t bitCount);

}  // namespace qvx::lib
