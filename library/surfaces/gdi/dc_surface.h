// A surface over a device context: a window's, the screen's or one that the
// caller owns. It has no pixels of its own; it copies to and from other
// device contexts with GDI and refuses the pixel operations.
#pragma once

#include <windows.h>

#include "qvx/surface_implementation.h"

// Overrides with QVX_SYMBOL have no body in dc_surface.cpp; the macro ties them to a shared body
// named after its fixed answer. The number that ends such a name equals the count of parameters,
// so keep the two in step when a signature changes. Overrides reuse the base's table entries
// whatever their order here, whereas a new virtual function would lengthen the table.
class cDCSurface final : public cSurfaceImplementation {
 public:
  // `owned`: the surface obtained `dc` (for `window`, or the screen's when
  // `window` is null) and releases it.
  cDCSurface(HDC dc, HWND window, bool owned);
  // Gives back an owned context; a borrowed one is left to its owner.
  ~cDCSurface();

  // Releases an owned device context, then wraps `dc`, not owned.
  void SetDC(HDC dc);
  // The same handle as GetDC, without a virtual call; it may be null and stays with the surface.
  HDC DeviceContext() const { return dc_; }

  void* DeletingDestructor(std::uint32_t flags) override;
  // Gives null for any size, so a caller cannot obtain a matching surface from this one and must
  // test the answer.
  cSurfaceImplementation* CreateSimilar(std::int32_t width, std::int32_t height) override;
  // Reports success for any depth although the surface has no pixel format to set.
  qvx::Bool32 SetDepthAndPalette(std::int32_t depth) override QVX_SYMBOL(QVX_BODY_RETURN_ONE_1);
  std::int32_t GetKind() override;
  void SetDCOrigin(std::int32_t x, std::int32_t y) override;
  std::uint32_t GetDCOrigin() override;
  // A nonzero answer makes DCDestinationPoint add this surface's origin when it is the destination
  // of a copy.
  qvx::Bool32 UsesDCOrigin() override QVX_SYMBOL(QVX_BODY_RETURN_ONE);
  // A nonzero answer makes Blit and Stretch of a source cDCSurface draw straight on this context
  // instead of calling CopyFromDC or StretchFromDC.
  qvx::Bool32 IsScreenDC() override QVX_SYMBOL(QVX_BODY_RETURN_ONE);
  // Lends the context without passing ownership; the copies pair it with ReleaseDC.
  HDC GetDC() override;
  void GetClipRect(std::int32_t* x, std::int32_t* y, std::int32_t* width, std::int32_t* height) override;
  void SetClipRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
  // Leaves the context's clip as it is, including what SetClipRect cut away.
  void ClearClipRect() override QVX_SYMBOL(QVX_BODY_NOTHING);
  void SetPixelIndex(std::int32_t x, std::int32_t y, std::uint8_t index) override;
  void SetPixel(std::int32_t x, std::int32_t y, COLORREF32 colour) override;
  // Refuses, and so does GetPixel: the answer 0 means that no value was delivered, so test it
  // before using the output.
  qvx::Bool32 GetPixelRaw(std::int32_t x, std::int32_t y, std::uint32_t* value) override
      QVX_SYMBOL(QVX_BODY_RETURN_ZERO_3);
  qvx::Bool32 GetPixel(std::int32_t x, std::int32_t y, COLORREF32* colour) override QVX_SYMBOL(QVX_BODY_RETURN_ZERO_3);
  // The pulling side of a copy: another surface passes its context as `source`. It fails with 0
  // when either context is null.
  qvx::Bool32 CopyFromDC(std::int32_t x, std::int32_t y, HDC source, std::int32_t sourceX, std::int32_t sourceY,
                         std::int32_t width, std::int32_t height, std::int32_t mode, std::int32_t ink,
                         qvx::Word parameter) override;
  // The pushing side; a null `dest` gives 0.
  qvx::Bool32 Blit(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY, std::int32_t sourceX,
                   std::int32_t sourceY, std::int32_t width, std::int32_t height, std::int32_t mode, std::int32_t ink,
                   qvx::Word parameter, std::uint32_t flags) override;
  // With no pixels to walk through, it refuses with 0 instead of copying.
  qvx::Bool32 BlitWithCallback(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY,
                               std::int32_t sourceX, std::int32_t sourceY, std::int32_t width, std::int32_t height,
                               std::int32_t mode, SurfacePixelCallback callback, qvx::Word user) override
      QVX_SYMBOL(QVX_BODY_RETURN_ZERO_10);
  // Like CopyFromDC, but GDI scales the source rectangle to the destination size.
  qvx::Bool32 StretchFromDC(std::int32_t destX, std::int32_t destY, std::int32_t destWidth, std::int32_t destHeight,
                            HDC source, std::int32_t sourceX, std::int32_t sourceY, std::int32_t sourceWidth,
                            std::int32_t sourceHeight, std::int32_t mode, std::int32_t ink,
                            qvx::Word parameter) override;
  qvx::Bool32 Stretch(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY, std::int32_t destWidth,
                      std::int32_t destHeight, std::int32_t sourceX, std::int32_t sourceY, std::int32_t sourceWidth,
                      std::int32_t sourceHeight, std::int32_t mode, std::int32_t ink, qvx::Word parameter,
                      std::uint32_t flags) override;
  qvx::Bool32 ReverseX(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override
      QVX_SYMBOL(QVX_BODY_RETURN_ZERO_4);
  qvx::Bool32 ReverseY(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override
      QVX_SYMBOL(QVX_BODY_RETURN_ZERO_4);
  // Both fills refuse with 0, so a caller that needs a filled area has to draw on the context
  // itself.
  qvx::Bool32 FillRectIndex(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                            std::uint8_t value) override QVX_SYMBOL(QVX_BODY_RETURN_ZERO_5);
  qvx::Bool32 FillRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       COLORREF32 colour) override QVX_SYMBOL(QVX_BODY_RETURN_ZERO_5);
  // This and the three text functions after it answer 0, the same as for text that was not drawn.
  std::int32_t TextOutW(const wchar_t* text, std::int32_t count, std::int32_t x, std::int32_t y,
                        std::uint32_t alignment, const RECT* clip, COLORREF32 colour, HFONT font, std::int32_t mode,
                        std::int32_t ink, qvx::Word parameter, std::uint32_t flags) override
      QVX_SYMBOL(QVX_BODY_RETURN_ZERO_12);
  std::int32_t TextOutA(const char* text, std::int32_t count, std::int32_t x, std::int32_t y,
                        std::uint32_t alignment, const RECT* clip, COLORREF32 colour, HFONT font, std::int32_t mode,
                        std::int32_t ink, qvx::Word parameter, std::uint32_t flags) override
      QVX_SYMBOL(QVX_BODY_RETURN_ZERO_12);
  std::int32_t DrawTextW(const wchar_t* text, std::int32_t count, RECT* rect, std::uint32_t format, COLORREF32 colour,
                         HFONT font, std::int32_t mode, std::int32_t ink, qvx::Word parameter, std::uint32_t flags,
                         std::int32_t leftMargin, std::int32_t rightMargin, std::int32_t tabLength) override
      QVX_SYMBOL(QVX_BODY_RETURN_ZERO_13);
  std::int32_t DrawTextA(const char* text, std::int32_t count, RECT* rect, std::uint32_t format, COLORREF32 colour,
                         HFONT font, std::int32_t mode, std::int32_t ink, qvx::Word parameter, std::uint32_t flags,
                         std::int32_t leftMargin, std::int32_t rightMargin, std::int32_t tabLength) override
      QVX_SYMBOL(QVX_BODY_RETURN_ZERO_13);
  qvx::Bool32 ReplaceColor(COLORREF32 newColour, COLORREF32 oldColour) override QVX_SYMBOL(QVX_BODY_RETURN_ZERO_2);
  // The surface keeps no palette of its own, so setting one and reading one both answer 0.
  qvx::Bool32 SetPaletteFromLogPalette(const LOGPALETTE* palette, qvx::Bool32 remap) override
      QVX_SYMBOL(QVX_BODY_RETURN_ZERO_2);
  std::int32_t GetLogPalette(LOGPALETTE* palette) override QVX_SYMBOL(QVX_BODY_RETURN_ZERO_1);

  // One entry after the base table's last; nothing calls it.
  virtual std::int32_t Reserved101(qvx::Word value1, qvx::Word value2, qvx::Word value3, qvx::Word value4)
      QVX_SYMBOL(QVX_BODY_RETURN_ZERO_4);

 private:
  void ReleaseOwnedDC();

  // May be null; the GDI calls in this class test it first.
  HDC dc_;
  // Needed only to release an owned context; null there means the screen's. SetDC leaves it
  // unchanged, which has no effect once owned_ is 0.
  HWND window_;
  // 1 only from construction with `owned` until the release; a context given through SetDC is
  // never owned.
  qvx::Bool32 owned_;
  // Kept in full 32 bits for the copies made from this surface; GetDCOrigin passes on only the low
  // 16 bits of each coordinate.
  std::int32_t originX_ = 0;
  std::int32_t originY_ = 0;
};

namespace qvx::lib {

// The DC origin packed as GetDCOrigin answers it, and back (signed).
constexpr std::uint32_t PackDCOrigin(std::int32_t x, std::int32_t y) {
  // The mask keeps the sign bits of a negative x out of y's half: (-1, 2) packs to 0x0002FFFF.
  return (static_cast<std::uint32_t>(x) & 0xFFFF) | (static_cast<std::uint32_t>(y) << 16);
}
constexpr POINT UnpackDCOrigin(std::uint32_t packed) {
  // The 16-bit casts bring the sign back, so 0xFFFF reads as -1. Coordinates survive the round
  // trip from -32768 to 32767; 40000 would come back as -25536.
  return POINT{static_cast<std::int16_t>(packed & 0xFFFF), static_cast<std::int16_t>(packed >> 16)};
}

// Where a GDI copy lands in `dest`'s device context: (x, y) moved by its DC
// origin when it keeps one.
POINT DCDestinationPoint(cSurfaceImplementation* dest, std::int32_t x, std::int32_t y);

// A device-context surface; null when memory is short.
cSurfaceImplementation* CreateDeviceContextSurface(HDC dc, HWND window, bool owned);

}  // namespace qvx::lib
