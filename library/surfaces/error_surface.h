// The one shared empty surface. Every empty handle points at it; its
// operations do nothing and report failure, so a client can call any
// operation on any handle. It lives as long as the library and is never
// released through a handle.
#pragma once

#include "qvx/surface_implementation.h"

// Operations not redeclared here, such as BlitConvert and ReadBlock, run the base class's code on
// this empty object. When the base gains an operation that must fail quietly on an empty handle,
// consider whether it needs an override here as well.
class cErrorSurface final : public cSurfaceImplementation {
 public:
  // Clears the inherited routine table after the base constructor has run.
  cErrorSurface();

  // An override takes the place of the base's entry in the virtual table, so the order of these
  // declarations does not matter to callers. Only a new virtual function adds an entry, which is
  // why Reserved101 must stay the only one and come after the base's.
  void* DeletingDestructor(std::uint32_t flags) override;
  // Returns null for any size, so the result must be tested before use.
  cSurfaceImplementation* CreateSimilar(std::int32_t width, std::int32_t height) override;
  std::int32_t Reserved10() override;
  // Has no result, so a caller that must know whether the depth changed should use
  // SetDepthAndPalette, which answers 0 here.
  void SetDepth(std::int32_t depth) override;
  qvx::Bool32 SetDepthAndPalette(std::int32_t depth) override;
  // Answers 0, and a caller must then leave the pixels alone.
  qvx::Bool32 Lock() override;
  // Writes none of the four values; a caller that reads them afterwards sees its own earlier
  // contents.
  void GetClipRect(std::int32_t* x, std::int32_t* y, std::int32_t* width, std::int32_t* height) override;
  void SetClipRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
  void ClearClipRect() override;
  // The write is dropped without a sign, as it is in SetPixel.
  void SetPixelIndex(std::int32_t x, std::int32_t y, std::uint8_t index) override;
  void SetPixel(std::int32_t x, std::int32_t y, COLORREF32 colour) override;
  // Answers 0 and leaves value unwritten, so a pixel that reads as 0 and a failed read differ only
  // in the result.
  qvx::Bool32 GetPixelRaw(std::int32_t x, std::int32_t y, std::uint32_t* value) override;
  qvx::Bool32 GetPixel(std::int32_t x, std::int32_t y, COLORREF32* colour) override;
  // The empty surface is the source here. Nothing is drawn and dest is not looked at, so even a
  // null dest gives the same 0.
  qvx::Bool32 Blit(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY, std::int32_t sourceX,
                   std::int32_t sourceY, std::int32_t width, std::int32_t height, std::int32_t mode, std::int32_t ink,
                   qvx::Word parameter, std::uint32_t flags) override;
  qvx::Bool32 MoveRect(std::int32_t destX, std::int32_t destY, std::int32_t sourceX, std::int32_t sourceY,
                       std::int32_t width, std::int32_t height) override;
  qvx::Bool32 BlitWithCallback(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY,
                               std::int32_t sourceX, std::int32_t sourceY, std::int32_t width, std::int32_t height,
                               std::int32_t mode, SurfacePixelCallback callback, qvx::Word user) override;
  // The filter is never called, and the kernel, hot spot and margins are not checked.
  qvx::Bool32 FilterBlit(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY, std::int32_t sourceX,
                         std::int32_t sourceY, std::int32_t width, std::int32_t height, std::int32_t kernelWidth,
                         std::int32_t kernelHeight, std::int32_t hotSpotX, std::int32_t hotSpotY,
                         std::int32_t marginX, std::int32_t marginY, SurfaceFilterFunction filter,
                         qvx::Word user) override;
  qvx::Bool32 Stretch(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY, std::int32_t destWidth,
                      std::int32_t destHeight, std::int32_t sourceX, std::int32_t sourceY, std::int32_t sourceWidth,
                      std::int32_t sourceHeight, std::int32_t mode, std::int32_t ink, qvx::Word parameter,
                      std::uint32_t flags) override;
  qvx::Bool32 ReverseX(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
  qvx::Bool32 ReverseY(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
  qvx::Bool32 GetVisibleRect(RECT* visible) override;
  // QVX_SYMBOL ties this and FillRect to one and the same symbol, which is why error_surface.cpp
  // defines neither. Both take five arguments after the object; a change to either signature must
  // still suit that shared body.
  qvx::Bool32 FillRectIndex(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                            std::uint8_t value) override QVX_SYMBOL(QVX_BODY_RETURN_ZERO_5);
  qvx::Bool32 FillRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       COLORREF32 colour) override QVX_SYMBOL(QVX_BODY_RETURN_ZERO_5);
  // Answers 0 without touching dest, so dest keeps its old size and pixels.
  qvx::Bool32 Rotate90(cSurfaceImplementation* dest, qvx::Bool32 clockwise) override;
  // The four text functions answer 0 and draw nothing; text, font and clip are not read.
  std::int32_t TextOutW(const wchar_t* text, std::int32_t count, std::int32_t x, std::int32_t y,
                        std::uint32_t alignment, const RECT* clip, COLORREF32 colour, HFONT font, std::int32_t mode,
                        std::int32_t ink, qvx::Word parameter, std::uint32_t flags) override;
  std::int32_t TextOutA(const char* text, std::int32_t count, std::int32_t x, std::int32_t y,
                        std::uint32_t alignment, const RECT* clip, COLORREF32 colour, HFONT font, std::int32_t mode,
                        std::int32_t ink, qvx::Word parameter, std::uint32_t flags) override;
  // The rectangle is not const because the interface allows it to be updated, but here it stays as
  // it was.
  std::int32_t DrawTextW(const wchar_t* text, std::int32_t count, RECT* rect, std::uint32_t format, COLORREF32 colour,
                         HFONT font, std::int32_t mode, std::int32_t ink, qvx::Word parameter, std::uint32_t flags,
                         std::int32_t leftMargin, std::int32_t rightMargin, std::int32_t tabLength) override;
  std::int32_t DrawTextA(const char* text, std::int32_t count, RECT* rect, std::uint32_t format, COLORREF32 colour,
                         HFONT font, std::int32_t mode, std::int32_t ink, qvx::Word parameter, std::uint32_t flags,
                         std::int32_t leftMargin, std::int32_t rightMargin, std::int32_t tabLength) override;
  qvx::Bool32 IsTransparent() override;
  qvx::Bool32 IsOpaque() override;
  // The new colour comes first and the old one second, an order that is easy to swap since both
  // have the same type.
  qvx::Bool32 ReplaceColor(COLORREF32 newColour, COLORREF32 oldColour) override;
  void RemapToPalette(SharedPalette* palette) override;
  void RemapIndices(const std::uint8_t* table) override;
  // Takes no hold of the palette, whatever remap says; the caller's duties toward it do not
  // change.
  qvx::Bool32 SetPalette(SharedPalette* palette, qvx::Bool32 remap) override;
  qvx::Bool32 SetPaletteFromLogPalette(const LOGPALETTE* palette, qvx::Bool32 remap) override;
  qvx::Bool32 SetPaletteFromSurface(cSurfaceImplementation* other, qvx::Bool32 remap) override;
  // Answers 0 entries and leaves the array unwritten, so a loop over the returned count does
  // nothing.
  std::int32_t GetPaletteEntries(PALETTEENTRY* entries, std::int32_t first, std::int32_t count) override;
  // Returns null, which callers must expect before they look into the palette.
  SharedPalette* GetPalette() override;
  std::int32_t GetLogPalette(LOGPALETTE* palette) override;
  std::int32_t GetNearestColorIndex(COLORREF32 colour) override;
  COLORREF32 GetPaletteColor(std::int32_t index) override;
  std::int32_t GetBlackIndex() override;
  // The window is not kept, and the surface stays as empty as before.
  qvx::Bool32 AttachWindow(HWND window) override;

  // One entry after the base table's last (the same as the device-context
  // surface's); nothing calls it.
  virtual std::int32_t Reserved101(qvx::Word value1, qvx::Word value2, qvx::Word value3, qvx::Word value4);
};

namespace qvx::lib {

// Gives the same address on each call, as a pointer to the base class, so users depend only on the
// common interface. The pointer is borrowed: nobody but the library ends the object.
cSurfaceImplementation* SharedErrorSurface();

}  // namespace qvx::lib
