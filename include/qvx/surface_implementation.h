// The surface interface behind every surface value: the fields (a
// SurfaceDescriptor after the table pointer) and 101 virtual operations in a
// fixed slot order. The library's own surface classes and the outside display
// drivers implement it, so the order, the argument lists and the layout are a
// contract with code built by other compilers.
//
// The table has the shape 32-bit Windows compilers give it: slot 0 is an
// explicit deleting destructor taking a flags word (bit 0: free the object)
// and no virtual name is overloaded. Trivial default bodies are shared: every
// operation that does the same nothing with the same number of arguments
// points at one body, exported under all the ordinals that body carries, so
// those members are declared with the label of their shared body.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/shared_bodies.h"
#include "qvx/surface_descriptor.h"

class cSurfaceImplementation;
class cSurfaceHandle;
class CEffectEx;
struct CollisionMask;

namespace qvx {

// What an implementation reports from GetKind.
enum SurfaceKind : std::int32_t {
  kKindMemory = 1,
  kKindDeviceContext = 2,
  kKindDibSection = 3,
  kKindDibSectionWithDC = 4,
  kKindDirect3D9Screen = 9,  // 9..12: Direct3D 9 driver types 4..7
  kKindDirect3D9Render = 10,
  kKindDirect3D9Texture = 11,
  kKindDirect3D9ImageTexture = 12,
  kKindDirect3D8Screen = 13,  // 13..16: Direct3D 8 driver types 4..7
  kKindDirect3D8Render = 14,
  kKindDirect3D8Texture = 15,
  kKindDirect3D8ImageTexture = 16,
};

// Blit modes: copy every pixel; leave out the source's transparent colour.
inline constexpr std::int32_t kBlitOpaque = 0;
inline constexpr std::int32_t kBlitTransparent = 1;
// Blit flags: smooth the edges; also copy the source's alpha plane.
inline constexpr std::uint32_t kBlitSmooth = 0x1;
inline constexpr std::uint32_t kBlitCopyAlpha = 0x2;
// Stretch flags: resample; resample with transparent pixels as holes; scale
// the alpha plane too.
inline constexpr std::uint32_t kStretchResample = 0x1;
inline constexpr std::uint32_t kStretchResampleTransparent = 0x2;
inline constexpr std::uint32_t kStretchAlpha = 0x4;

}  // namespace qvx

// Called per pixel by the callback blits: (destination colour, source
// colour, user value) -> the colour to store.
using SurfacePixelCallback = COLORREF32(WINAPI*)(COLORREF32 destination, COLORREF32 source, qvx::Word user);
// Neighbourhood filter of FilterBlit: two blocks of kernel width x kernel
// height COLORREFs in row order (destination, source) -> the output colour.
using SurfaceFilterFunction = COLORREF32(WINAPI*)(const COLORREF32* destinationBlock,
                                                  const COLORREF32* sourceBlock, qvx::Word user);

struct DisplayModeRecord {
  std::int32_t width;
  std::int32_t height;
  std::int32_t bitsPerPixel;
};
QVX_ASSERT_SIZE(DisplayModeRecord, 12);
// Called for each display mode until it returns 0.
using DisplayModeCallback = qvx::Bool32(WINAPI*)(const DisplayModeRecord* mode, qvx::Word user);

// A display driver calls this with flag 0 when it wants its video memory back.
using SurfaceReleaseCallback = void(WINAPI*)(std::int32_t flag, qvx::Word user);

// Filled by a display driver; the caller sets `size` to 36 first.
struct DisplayDriverInfo {
  std::uint32_t size;
  std::uint32_t driverWords1[4];
  std::uint32_t version;  // major number in bits 8-15, minor in bits 0-7
  std::uint32_t driverWords2[3];
};
QVX_ASSERT_SIZE(DisplayDriverInfo, 36);
QVX_ASSERT_OFFSET(DisplayDriverInfo, version, 20);

// The exported constructor and destructor (the non-deleting one). The
// constructor sets the base table, zeroes every field from `width` to
// `alphaRowStep`, leaves `routines` to the derived class and ORs the
// processor feature word into `flags`; it returns the object.
QVXS2_API QVX_THISCALL cSurfaceImplementation* cSurfaceImplementation_Construct(cSurfaceImplementation* self);
QVXS2_API QVX_THISCALL void cSurfaceImplementation_Destruct(cSurfaceImplementation* self);

// Classes deriving from this one with this header are built inside the
// library, where the base table is defined; outside display drivers derive
// with their own compilers and call the exported constructor and destructor.
class cSurfaceImplementation : public SurfaceDescriptor {
 public:
  cSurfaceImplementation() { cSurfaceImplementation_Construct(this); }
  cSurfaceImplementation(const cSurfaceImplementation&) = delete;
  cSurfaceImplementation& operator=(const cSurfaceImplementation&) = delete;
  // Not virtual: deletion goes through slot 0 (Release).
  ~cSurfaceImplementation() { cSurfaceImplementation_Destruct(this); }

  // Slots 0-12: life, and the display-mode operations of screen surfaces.
  virtual void* DeletingDestructor(std::uint32_t flags);
  virtual void Release() QVX_SYMBOL(QVX_BODY_RELEASE_OBJECT);
  virtual cSurfaceImplementation* CreateSimilar(std::int32_t width, std::int32_t height) = 0;
  virtual std::int32_t Reserved3() QVX_SYMBOL(QVX_BODY_RETURN_ZERO);
  virtual std::int32_t Reserved4() QVX_SYMBOL(QVX_BODY_RETURN_ZERO);
  virtual void EnumDisplayModes(DisplayModeCallback callback, qvx::Word user) QVX_SYMBOL(QVX_BODY_NOTHING_2);
  virtual qvx::Bool32 SetDisplayMode(HWND window, std::int32_t width, std::int32_t height, std::int32_t depth)
      QVX_SYMBOL(QVX_BODY_RETURN_ZERO_4);
  virtual void RestoreDisplayMode(HWND window) QVX_SYMBOL(QVX_BODY_NOTHING_1);
  virtual void CopyDisplayModeState(cSurfaceImplementation* other) QVX_SYMBOL(QVX_BODY_NOTHING_1);
  virtual qvx::Bool32 WaitForVerticalBlank() QVX_SYMBOL(QVX_BODY_RETURN_ZERO);
  virtual std::int32_t Reserved10() QVX_SYMBOL(QVX_BODY_RETURN_MINUS_ONE);
  virtual std::int32_t SetPresentMode(std::int32_t mode) QVX_SYMBOL(QVX_BODY_RETURN_ZERO_1);
  virtual qvx::Bool32 Resize(std::int32_t width, std::int32_t height) QVX_SYMBOL(QVX_BODY_RETURN_ZERO_2);

  // Slots 13-24: format, kind, device-context origin, pixel memory.
  virtual void SetDepth(std::int32_t depth) QVX_SYMBOL("cSurfaceImplementation_SetDepth");
  virtual qvx::Bool32 SetDepthAndPalette(std::int32_t depth) QVX_SYMBOL("cSurfaceImplementation_SetDepthAndPalette");
  virtual std::int32_t GetKind() QVX_SYMBOL(QVX_BODY_RETURN_ONE);
  virtual qvx::Bool32 GetDriverInfo(DisplayDriverInfo* info) QVX_SYMBOL(QVX_BODY_RETURN_ZERO_1);
  virtual void SetDCOrigin(std::int32_t x, std::int32_t y) QVX_SYMBOL(QVX_BODY_NOTHING_2);
  // x in the low 16 bits, y in the high 16 bits.
  virtual std::uint32_t GetDCOrigin() QVX_SYMBOL(QVX_BODY_RETURN_ZERO);
  virtual qvx::Bool32 UsesDCOrigin() QVX_SYMBOL(QVX_BODY_RETURN_ZERO);
  // Brackets every access to pixel memory; fails without pixel memory.
  virtual qvx::Bool32 Lock() QVX_SYMBOL("cSurfaceImplementation_Lock");
  virtual void Unlock() QVX_SYMBOL(QVX_BODY_NOTHING);
  virtual qvx::Bool32 IsScreenDC() QVX_SYMBOL(QVX_BODY_RETURN_ZERO);
  virtual HDC GetDC() QVX_SYMBOL(QVX_BODY_RETURN_ZERO);
  virtual void ReleaseDC(HDC dc) QVX_SYMBOL(QVX_BODY_NOTHING_1);

  // Slots 25-31: clipping and single pixels, in this surface's coordinates.
  virtual void GetClipRect(std::int32_t* x, std::int32_t* y, std::int32_t* width, std::int32_t* height)
      QVX_SYMBOL("cSurfaceImplementation_GetClipRect");
  virtual void SetClipRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
      QVX_SYMBOL("cSurfaceImplementation_SetClipRect");
  virtual void ClearClipRect() QVX_SYMBOL("cSurfaceImplementation_ClearClipRect");
  virtual void SetPixelIndex(std::int32_t x, std::int32_t y, std::uint8_t index)
      QVX_SYMBOL("cSurfaceImplementation_SetPixelIndex");
  virtual void SetPixel(std::int32_t x, std::int32_t y, COLORREF32 colour) QVX_SYMBOL("cSurfaceImplementation_SetPixel");
  virtual qvx::Bool32 GetPixelRaw(std::int32_t x, std::int32_t y, std::uint32_t* value)
      QVX_SYMBOL("cSurfaceImplementation_GetPixelRaw");
  virtual qvx::Bool32 GetPixel(std::int32_t x, std::int32_t y, COLORREF32* colour)
      QVX_SYMBOL("cSurfaceImplementation_GetPixel");

  // Slots 32-39: blits and stretches; this surface is the source.
  virtual qvx::Bool32 CopyFromDC(std::int32_t x, std::int32_t y, HDC source, std::int32_t sourceX,
                                 std::int32_t sourceY, std::int32_t width, std::int32_t height, std::int32_t mode,
                                 std::int32_t ink, qvx::Word parameter) QVX_SYMBOL(QVX_BODY_RETURN_ZERO_10);
  virtual qvx::Bool32 Blit(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY,
                           std::int32_t sourceX, std::int32_t sourceY, std::int32_t width, std::int32_t height,
                           std::int32_t mode, std::int32_t ink, qvx::Word parameter, std::uint32_t flags)
      QVX_SYMBOL("cSurfaceImplementation_Blit");
  // Only display-driver destinations draw extended blits; the values after
  // the position are theirs and pass through unchanged.
  virtual std::int32_t BlitEx(cSurfaceImplementation* dest, float x, float y, qvx::Word value1, qvx::Word value2,
                              std::int32_t sourceX, std::int32_t sourceY, qvx::Word value5, qvx::Word value6,
                              qvx::Word value7, qvx::Word value8, qvx::Word value9, qvx::Word value10,
                              qvx::Word value11, qvx::Word value12) QVX_SYMBOL("cSurfaceImplementation_BlitEx");
  virtual qvx::Bool32 MoveRect(std::int32_t destX, std::int32_t destY, std::int32_t sourceX, std::int32_t sourceY,
                               std::int32_t width, std::int32_t height) QVX_SYMBOL("cSurfaceImplementation_MoveRect");
  virtual qvx::Bool32 BlitWithCallback(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY,
                                       std::int32_t sourceX, std::int32_t sourceY, std::int32_t width,
                                       std::int32_t height, std::int32_t mode, SurfacePixelCallback callback,
                                       qvx::Word user) QVX_SYMBOL("cSurfaceImplementation_BlitWithCallback");
  virtual qvx::Bool32 FilterBlit(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY,
                                 std::int32_t sourceX, std::int32_t sourceY, std::int32_t width, std::int32_t height,
                                 std::int32_t kernelWidth, std::int32_t kernelHeight, std::int32_t hotSpotX,
                                 std::int32_t hotSpotY, std::int32_t marginX, std::int32_t marginY,
                                 SurfaceFilterFunction filter, qvx::Word user)
      QVX_SYMBOL("cSurfaceImplementation_FilterBlit");
  virtual qvx::Bool32 StretchFromDC(std::int32_t destX, std::int32_t destY, std::int32_t destWidth,
                                    std::int32_t destHeight, HDC source, std::int32_t sourceX, std::int32_t sourceY,
                                    std::int32_t sourceWidth, std::int32_t sourceHeight, std::int32_t mode,
                                    std::int32_t ink, qvx::Word parameter) QVX_SYMBOL(QVX_BODY_RETURN_ZERO_12);
  virtual qvx::Bool32 Stretch(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY,
                              std::int32_t destWidth, std::int32_t destHeight, std::int32_t sourceX,
                              std::int32_t sourceY, std::int32_t sourceWidth, std::int32_t sourceHeight,
                              std::int32_t mode, std::int32_t ink, qvx::Word parameter, std::uint32_t flags)
      QVX_SYMBOL("cSurfaceImplementation_Stretch");

  // Slots 40-47: mirrors, visibility, fills, rotation.
  virtual qvx::Bool32 ReverseX(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
      QVX_SYMBOL("cSurfaceImplementation_ReverseX");
  virtual qvx::Bool32 ReverseY(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
      QVX_SYMBOL("cSurfaceImplementation_ReverseY");
  virtual qvx::Bool32 GetVisibleRect(RECT* visible) QVX_SYMBOL("cSurfaceImplementation_GetVisibleRect");
  // Four corner colours: top-left, top-right, bottom-right, bottom-left.
  virtual qvx::Bool32 FillWithFillData(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                       const COLORREF32* corners, std::int32_t flag) QVX_SYMBOL(QVX_BODY_RETURN_ZERO_6);
  virtual qvx::Bool32 FillRectIndex(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                    std::uint8_t value) QVX_SYMBOL("cSurfaceImplementation_FillRectIndex");
  virtual qvx::Bool32 FillRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                               COLORREF32 colour) QVX_SYMBOL("cSurfaceImplementation_FillRect");
  virtual qvx::Bool32 Rotate(cSurfaceImplementation* dest, float angle, qvx::Bool32 antialias,
                             COLORREF32 background, qvx::Bool32 transparencyAware)
      QVX_SYMBOL("cSurfaceImplementation_Rotate");
  virtual qvx::Bool32 Rotate90(cSurfaceImplementation* dest, qvx::Bool32 clockwise)
      QVX_SYMBOL("cSurfaceImplementation_Rotate90");

  // Slots 48-53: text and whole-surface tests.
  virtual std::int32_t TextOutW(const wchar_t* text, std::int32_t count, std::int32_t x, std::int32_t y,
                                std::uint32_t alignment, const RECT* clip, COLORREF32 colour, HFONT font,
                                std::int32_t mode, std::int32_t ink, qvx::Word parameter, std::uint32_t flags)
      QVX_SYMBOL("cSurfaceImplementation_TextOutW");
  virtual std::int32_t TextOutA(const char* text, std::int32_t count, std::int32_t x, std::int32_t y,
                                std::uint32_t alignment, const RECT* clip, COLORREF32 colour, HFONT font,
                                std::int32_t mode, std::int32_t ink, qvx::Word parameter, std::uint32_t flags)
      QVX_SYMBOL("cSurfaceImplementation_TextOutA");
  virtual std::int32_t DrawTextW(const wchar_t* text, std::int32_t count, RECT* rect, std::uint32_t format,
                                 COLORREF32 colour, HFONT font, std::int32_t mode, std::int32_t ink,
                                 qvx::Word parameter, std::uint32_t flags, std::int32_t leftMargin,
                                 std::int32_t rightMargin, std::int32_t tabLength)
      QVX_SYMBOL("cSurfaceImplementation_DrawTextW");
  virtual std::int32_t DrawTextA(const char* text, std::int32_t count, RECT* rect, std::uint32_t format,
                                 COLORREF32 colour, HFONT font, std::int32_t mode, std::int32_t ink,
                                 qvx::Word parameter, std::uint32_t flags, std::int32_t leftMargin,
                                 std::int32_t rightMargin, std::int32_t tabLength)
      QVX_SYMBOL("cSurfaceImplementation_DrawTextA");
  virtual qvx::Bool32 IsTransparent() QVX_SYMBOL("cSurfaceImplementation_IsTransparent");
  virtual qvx::Bool32 IsOpaque() QVX_SYMBOL("cSurfaceImplementation_IsOpaque");

  // Slots 54-66: colours and palettes.
  virtual qvx::Bool32 ReplaceColor(COLORREF32 newColour, COLORREF32 oldColour)
      QVX_SYMBOL("cSurfaceImplementation_ReplaceColor");
  virtual void RemapToPalette(SharedPalette* palette) QVX_SYMBOL("cSurfaceImplementation_RemapToPalette");
  virtual void RemapIndices(const std::uint8_t* table) QVX_SYMBOL("cSurfaceImplementation_RemapIndices");
  virtual qvx::Bool32 SetPalette(SharedPalette* palette, qvx::Bool32 remap) QVX_SYMBOL("cSurfaceImplementation_SetPalette");
  virtual qvx::Bool32 SetPaletteFromLogPalette(const LOGPALETTE* palette, qvx::Bool32 remap)
      QVX_SYMBOL("cSurfaceImplementation_SetPaletteFromLogPalette");
  virtual qvx::Bool32 SetPaletteFromSurface(cSurfaceImplementation* other, qvx::Bool32 remap)
      QVX_SYMBOL("cSurfaceImplementation_SetPaletteFromSurface");
  virtual std::int32_t GetPaletteEntries(PALETTEENTRY* entries, std::int32_t first, std::int32_t count)
      QVX_SYMBOL("cSurfaceImplementation_GetPaletteEntries");
  virtual SharedPalette* GetPalette() QVX_SYMBOL("cSurfaceImplementation_GetPalette");
  virtual std::int32_t GetLogPalette(LOGPALETTE* palette) QVX_SYMBOL("cSurfaceImplementation_GetLogPalette");
  virtual std::int32_t GetNearestColorIndex(COLORREF32 colour) QVX_SYMBOL("cSurfaceImplementation_GetNearestColorIndex");
  virtual COLORREF32 GetPaletteColor(std::int32_t index) QVX_SYMBOL("cSurfaceImplementation_GetPaletteColor");
  virtual std::int32_t GetBlackIndex() QVX_SYMBOL("cSurfaceImplementation_GetBlackIndex");
  virtual qvx::Bool32 AttachWindow(HWND window) QVX_SYMBOL(QVX_BODY_RETURN_ONE_1);

  // Slots 67-74: compression, pixel files, transparency, collision masks.
  virtual qvx::Bool32 IsCompressed() QVX_SYMBOL(QVX_BODY_RETURN_ZERO);
  virtual qvx::Bool32 ReadPixels(HANDLE file) QVX_SYMBOL(QVX_BODY_RETURN_ZERO_1);
  virtual qvx::Bool32 WritePixels(HANDLE file) QVX_SYMBOL(QVX_BODY_RETURN_ZERO_1);
  virtual void SetTransparentColor(COLORREF32 colour) QVX_SYMBOL("cSurfaceImplementation_SetTransparentColor");
  virtual COLORREF32 GetTransparentColor() QVX_SYMBOL("cSurfaceImplementation_GetTransparentColor");
  virtual std::uint32_t GetTransparentValue() QVX_SYMBOL("cSurfaceImplementation_GetTransparentValue");
  virtual void SetOpaque(qvx::Bool32 opaque) QVX_SYMBOL(QVX_BODY_NOTHING_1);
  // The mask's size in bytes; with a null mask only the size.
  virtual std::int32_t CreateCollisionMask(CollisionMask* mask, std::uint32_t flags)
      QVX_SYMBOL("cSurfaceImplementation_CreateCollisionMask");

  // Slots 75-98: hooks that display-driver surfaces implement.
  virtual void OnWindowActivated() QVX_SYMBOL(QVX_BODY_NOTHING);
  // Clear colour with the alpha in its top byte.
  virtual qvx::Bool32 BeginRendering(qvx::Bool32 clear, std::uint32_t clearColour) QVX_SYMBOL(QVX_BODY_RETURN_ZERO_2);
  virtual qvx::Bool32 EndRendering() QVX_SYMBOL(QVX_BODY_RETURN_ZERO);
  virtual qvx::Bool32 Present() QVX_SYMBOL(QVX_BODY_RETURN_ZERO);
  virtual std::int32_t Reserved79() QVX_SYMBOL(QVX_BODY_RETURN_ZERO);
  virtual void Reserved80() QVX_SYMBOL(QVX_BODY_NOTHING);
  virtual void OnWindowResized() QVX_SYMBOL(QVX_BODY_NOTHING);
  virtual void Reserved82() QVX_SYMBOL(QVX_BODY_NOTHING);
  virtual void ReleaseDeviceResources() QVX_SYMBOL(QVX_BODY_NOTHING);
  virtual cSurfaceImplementation* GetRenderSurface() QVX_SYMBOL(QVX_BODY_RETURN_THIS);
  virtual void Reserved85(qvx::Word value) QVX_SYMBOL(QVX_BODY_NOTHING_1);
  virtual void SetFloatOption(float value) QVX_SYMBOL(QVX_BODY_NOTHING_1);
  virtual qvx::Bool32 CanDrawLines() QVX_SYMBOL(QVX_BODY_RETURN_ZERO);
  virtual qvx::Bool32 DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                               std::int32_t thickness, COLORREF32 colour) QVX_SYMBOL(QVX_BODY_RETURN_ZERO_6);
  virtual qvx::Bool32 AcceptsBlitFrom() QVX_SYMBOL(QVX_BODY_RETURN_ZERO);
  virtual qvx::Bool32 BlitFrom(cSurfaceImplementation* source, std::int32_t destX, std::int32_t destY,
                               std::int32_t sourceX, std::int32_t sourceY, std::int32_t width, std::int32_t height,
                               std::int32_t mode, std::int32_t ink, qvx::Word parameter, std::uint32_t flags)
      QVX_SYMBOL(QVX_BODY_RETURN_ZERO_11);
  virtual qvx::Bool32 AcceptsStretchFrom() QVX_SYMBOL(QVX_BODY_RETURN_ZERO);
  virtual qvx::Bool32 StretchFrom(cSurfaceImplementation* source, std::int32_t destX, std::int32_t destY,
                                  std::int32_t destWidth, std::int32_t destHeight, std::int32_t sourceX,
                                  std::int32_t sourceY, std::int32_t sourceWidth, std::int32_t sourceHeight,
                                  std::int32_t mode, std::int32_t ink, qvx::Word parameter, std::uint32_t flags)
      QVX_SYMBOL(QVX_BODY_RETURN_ZERO_13);
  virtual std::int32_t BlitExFrom(cSurfaceImplementation* source, float x, float y, qvx::Word value1,
                                  qvx::Word value2, std::int32_t sourceX, std::int32_t sourceY, qvx::Word value5,
                                  qvx::Word value6, qvx::Word value7, qvx::Word value8, qvx::Word value9,
                                  qvx::Word value10, qvx::Word value11, qvx::Word value12)
      QVX_SYMBOL(QVX_BODY_RETURN_ZERO_15);
  virtual qvx::Bool32 CopyFromSurface(cSurfaceImplementation* source) QVX_SYMBOL(QVX_BODY_RETURN_ZERO_1);
  virtual void PrepareEffect(CEffectEx* effect) QVX_SYMBOL(QVX_BODY_NOTHING_1);
  virtual void ReleaseEffect(CEffectEx* effect) QVX_SYMBOL(QVX_BODY_NOTHING_1);
  virtual std::int32_t ApplyEffect(CEffectEx* effect, qvx::Word value1, qvx::Word value2)
      QVX_SYMBOL(QVX_BODY_RETURN_ZERO_3);
  virtual void OnEffectParameterChanged(CEffectEx* effect, std::int32_t index) QVX_SYMBOL(QVX_BODY_NOTHING_2);

  // Slots 99-100: release callbacks, keyed by the owning handle.
  virtual void AddReleaseCallback(SurfaceReleaseCallback callback, cSurfaceHandle* owner, qvx::Word user)
      QVX_SYMBOL(QVX_BODY_NOTHING_3);
  // A null callback or user value matches any.
  virtual void RemoveReleaseCallback(SurfaceReleaseCallback callback, cSurfaceHandle* owner, qvx::Word user)
      QVX_SYMBOL(QVX_BODY_NOTHING_3);

  // Exported members that are not in the table.

  // Geometry of a new surface made like `prototype` (format, transparent
  // colour, routines, a palette reference), without pixel memory. Returns 1.
  qvx::Bool32 InitFromPrototype(const cSurfaceImplementation* prototype, std::int32_t width, std::int32_t height,
                                std::int32_t pitch) QVX_SYMBOL("cSurfaceImplementation_InitFromPrototype");
  // Writes width, height and depth; returns 1.
  qvx::Bool32 GetSize(std::int32_t* width, std::int32_t* height, std::int32_t* depth) const
      QVX_SYMBOL("cSurfaceImplementation_GetSize");

  void AttachAlphaChannel(std::uint8_t* plane, std::int32_t rowStep)
      QVX_SYMBOL("cSurfaceImplementation_AttachAlphaChannel");
  std::uint8_t* CreateAlphaChannel() QVX_SYMBOL("cSurfaceImplementation_CreateAlphaChannel");
  void FreeAlphaChannel() QVX_SYMBOL("cSurfaceImplementation_FreeAlphaChannel");
  // The caller owns the plane afterwards; its row step goes to `rowStep`.
  std::uint8_t* DetachAlphaChannel(std::int32_t* rowStep) QVX_SYMBOL("cSurfaceImplementation_DetachAlphaChannel");
  // Row step 0 means the surface's own.
  qvx::Bool32 CopyAlphaChannel(const std::uint8_t* source, std::int32_t rowStep)
      QVX_SYMBOL("cSurfaceImplementation_CopyAlphaChannel");

  // Blit between depths of an already clipped rectangle and decoded effect.
  qvx::Bool32 BlitConvert(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY, std::int32_t sourceX,
                          std::int32_t sourceY, std::int32_t width, std::int32_t height, std::int32_t mode,
                          std::int32_t code, std::int32_t coefficient, std::uint32_t flags)
      QVX_SYMBOL("cSurfaceImplementation_BlitConvert");
  // Whether a position is non-transparent in both surfaces.
  qvx::Bool32 TestOverlap(cSurfaceImplementation* other, std::int32_t otherX, std::int32_t otherY, std::int32_t x,
                          std::int32_t y, std::int32_t width, std::int32_t height)
      QVX_SYMBOL("cSurfaceImplementation_TestOverlap");
  void ReadBlock(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, COLORREF32* block)
      QVX_SYMBOL("cSurfaceImplementation_ReadBlock");
  void ReadBlockClamped(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, COLORREF32* block)
      QVX_SYMBOL("cSurfaceImplementation_ReadBlockClamped");

  // Pixel access without clip or lock, for loops that did both already.
  COLORREF32 GetPixelColorDirect(std::int32_t x, std::int32_t y) QVX_SYMBOL("cSurfaceImplementation_GetPixelColorDirect");
  std::uint8_t GetPixelByteDirect(std::int32_t x, std::int32_t y) QVX_SYMBOL("cSurfaceImplementation_GetPixelByteDirect");
  void SetPixelDirect(std::int32_t x, std::int32_t y, COLORREF32 colour) QVX_SYMBOL("cSurfaceImplementation_SetPixelDirect");
  void SetPixelByteDirect(std::int32_t x, std::int32_t y, std::uint8_t value)
      QVX_SYMBOL("cSurfaceImplementation_SetPixelByteDirect");

  // The resampling passes, from a source rectangle into `dest` at (0, 0).
  static void ResampleRows(cSurfaceImplementation* source, std::int32_t sourceX, std::int32_t sourceY,
                           std::int32_t sourceWidth, std::int32_t sourceHeight, cSurfaceImplementation* dest,
                           std::int32_t destWidth, std::int32_t rowCount, qvx::Bool32 transparencyAware,
                           COLORREF32 transparent) QVX_SYMBOL("cSurfaceImplementation_ResampleRows");
  static void ResampleColumns(cSurfaceImplementation* source, std::int32_t sourceX, std::int32_t sourceY,
                              std::int32_t sourceWidth, std::int32_t sourceHeight, cSurfaceImplementation* dest,
                              std::int32_t columnCount, std::int32_t destHeight, qvx::Bool32 transparencyAware,
                              COLORREF32 transparent) QVX_SYMBOL("cSurfaceImplementation_ResampleColumns");
  static void Resample(cSurfaceImplementation* source, std::int32_t sourceX, std::int32_t sourceY,
                       std::int32_t sourceWidth, std::int32_t sourceHeight, cSurfaceImplementation* dest,
                       std::int32_t destWidth, std::int32_t destHeight, qvx::Bool32 transparencyAware,
                       COLORREF32 transparent) QVX_SYMBOL("cSurfaceImplementation_Resample");

  // One-line accessors exported for drivers.
  std::int32_t GetAlphaRowStep() const QVX_SYMBOL("cSurfaceImplementation_GetAlphaRowStep");
  std::int32_t GetRowStep() const QVX_SYMBOL("cSurfaceImplementation_GetRowStep");
  qvx::Bool32 HasAlphaPlane() const QVX_SYMBOL("cSurfaceImplementation_HasAlphaPlane");
  std::uint8_t* GetAlphaPlane() const QVX_SYMBOL("cSurfaceImplementation_GetAlphaPlane");
  // Lock, then the address of row 0 (null without pixel memory).
  std::uint8_t* LockPixels() QVX_SYMBOL("cSurfaceImplementation_LockPixels");
  void UnlockPixels(qvx::Word ignored) QVX_SYMBOL("cSurfaceImplementation_UnlockPixels");
};

// The size of an image turned by `angle` degrees: `rect` holds the width in
// `right` and the height in `bottom` on entry and the rotated size on return;
// the hot spot and action point (either may be null) move with the image.
QVXS2_API RECT* ComputeRotatedRect(RECT* rect, POINT* hotSpot, POINT* actionPoint, float angle);
// A 256-byte index table from the palette `from` to the nearest entries of
// `to`; 0 (nothing written) when both hold the same 256 colours. A non-zero
// low word of `flags` keeps index 0 for the first entry only.
QVXS2_API qvx::Bool32 BuildPaletteRemap(std::uint8_t* table, const LOGPALETTE* to, const LOGPALETTE* from,
                                        std::uint32_t flags);

// The exported layout: the table pointer, then the descriptor at +4.
#if defined(__i386__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(cSurfaceImplementation) == 96, "cSurfaceImplementation must be 96 bytes on i686");
static_assert(offsetof(cSurfaceImplementation, width) == 4, "the descriptor must begin at +4");
static_assert(offsetof(cSurfaceImplementation, depth) == 28);
static_assert(offsetof(cSurfaceImplementation, transparentColor) == 36);
static_assert(offsetof(cSurfaceImplementation, flags) == 44);
static_assert(offsetof(cSurfaceImplementation, palette) == 48);
static_assert(offsetof(cSurfaceImplementation, pixels) == 56);
static_assert(offsetof(cSurfaceImplementation, rowStep) == 64);
static_assert(offsetof(cSurfaceImplementation, alpha) == 80);
static_assert(offsetof(cSurfaceImplementation, routines) == 92);
#pragma GCC diagnostic pop
#endif
