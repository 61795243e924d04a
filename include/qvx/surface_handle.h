// cSurfaceHandle: the 16-byte surface value that the runtime program, the
// plug-ins and the library's services hold. It owns one implementation (never
// null: an empty handle points at the shared empty surface, whose operations
// do nothing and report failure), an origin subtracted from every coordinate
// it forwards, and the last error of the operations that report one.
//
// Clients embed the record and call its members by ordinal; every member is
// exported, so its label and argument list are a contract.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/surface_implementation.h"

class CFillData;

namespace qvx {

// The type argument of the prototype lookup, and what GetType answers.
enum SurfaceType : std::int32_t {
  kTypeMemory = 0,
  kTypeDibSection = 1,
  kTypeDibSectionWithDC = 2,
  kTypeDibSectionPlain = 3,
  kTypeDriverScreen = 4,
  kTypeDriverRender = 5,
  kTypeDriverTexture = 6,
  kTypeDriverImageTexture = 7,
};

// The driver argument of the prototype lookup, and what GetDriver answers.
enum SurfaceDriver : std::int32_t { kDriverBuiltIn = 0, kDriverDirect3D9 = 5, kDriverDirect3D8 = 6 };

}  // namespace qvx

// The packed arguments of RotateByInt and RotateByDouble.
struct RotateByIntArguments {
  cSurfaceHandle* destination;
  std::int32_t angle;  // whole degrees
  qvx::Bool32 antialias;
  COLORREF32 fillColor;
};
QVX_ASSERT_SIZE_I686(RotateByIntArguments, 16);

struct RotateByDoubleArguments {
  cSurfaceHandle* destination;
  double angle;  // degrees
  qvx::Bool32 antialias;
  COLORREF32 fillColor;
};
QVX_ASSERT_SIZE_I686(RotateByDoubleArguments, 24);
QVX_ASSERT_OFFSET_I686(RotateByDoubleArguments, angle, 8);

// The packed arguments of DrawPolygonEx.
struct DrawPolygonExArguments {
  const POINT* points;
  std::int32_t count;
  CFillData* interiorFill;
  std::int32_t thickness;
  CFillData* outlineFill;
  std::uint32_t flags;  // blit flags
  qvx::Word ignored;
  std::int32_t ink;
  qvx::Word parameter;
  qvx::Bool32 filled;
};
QVX_ASSERT_SIZE_I686(DrawPolygonExArguments, 40);
QVX_ASSERT_OFFSET_I686(DrawPolygonExArguments, flags, 20);
QVX_ASSERT_OFFSET_I686(DrawPolygonExArguments, filled, 36);

// The arguments of FloodFillRecord, passed by value.
struct FloodFillArguments {
  std::int32_t x;
  std::int32_t y;
  COLORREF32 colour;
  std::uint32_t flags;  // blit flags
  std::int32_t tolerance;
  qvx::Word ignored;
  std::int32_t ink;
  qvx::Word parameter;
};
QVX_ASSERT_SIZE_I686(FloodFillArguments, 32);
QVX_ASSERT_OFFSET_I686(FloodFillArguments, tolerance, 16);
QVX_ASSERT_OFFSET_I686(FloodFillArguments, parameter, 28);

// The constructor (empty handle), the copy constructor (empty, then Clone of
// the source at its own size) and the destructor, each returning the handle
// where it constructs.
QVXS2_API QVX_THISCALL cSurfaceHandle* SurfaceHandle_Construct(cSurfaceHandle* self);
QVXS2_API QVX_THISCALL cSurfaceHandle* SurfaceHandle_CopyConstruct(cSurfaceHandle* self, const cSurfaceHandle* source);
QVXS2_API QVX_THISCALL void SurfaceHandle_Destruct(cSurfaceHandle* self);

// A handle on the library's heap, empty; null when memory is short.
QVXS2_API cSurfaceHandle* NewSurfaceHandle();
// Destroys and frees a heap handle; null is allowed.
QVXS2_API void DeleteSurfaceHandle(cSurfaceHandle* handle);

class cSurfaceHandle {
 public:
  cSurfaceHandle() { SurfaceHandle_Construct(this); }
  cSurfaceHandle(const cSurfaceHandle& source) { SurfaceHandle_CopyConstruct(this, &source); }
  // Handles own their implementation: copy with Clone.
  cSurfaceHandle& operator=(const cSurfaceHandle&) = delete;
  ~cSurfaceHandle() { SurfaceHandle_Destruct(this); }

  // Life and identity.
  // Deletes another heap handle; nothing for null or this handle.
  void DeleteOther(cSurfaceHandle* other) QVX_SYMBOL("SurfaceHandle_DeleteOther");
  // Empties the handle and clears the last error; returns 0.
  qvx::Bool32 Clear() QVX_SYMBOL("SurfaceHandle_Clear");
  // Empties the handle; 1 when it held a surface.
  qvx::Bool32 Delete() QVX_SYMBOL("SurfaceHandle_Delete");
  qvx::Bool32 IsValid() const QVX_SYMBOL("SurfaceHandle_IsValid");
  cSurfaceImplementation* GetSurfaceImplementation() const QVX_SYMBOL("SurfaceHandle_GetSurfaceImplementation");
  // Takes `implementation` (null empties the handle), releasing the old one.
  void SetSurfaceImplementation(cSurfaceImplementation* implementation)
      QVX_SYMBOL("SurfaceHandle_SetSurfaceImplementation");
  std::uint32_t GetLastError() const QVX_SYMBOL("SurfaceHandle_GetLastError");
  // A new surface of `prototype`'s class and depth; sizes below 1 become 1.
  // The new implementation, or null (empty handle, LibErrorNoMemory).
  cSurfaceImplementation* Create(std::int32_t width, std::int32_t height, const cSurfaceHandle* prototype)
      QVX_SYMBOL("SurfaceHandle_Create");
  std::int32_t GetType() const QVX_SYMBOL("SurfaceHandle_GetType");
  std::int32_t GetDriver() const QVX_SYMBOL("SurfaceHandle_GetDriver");

  // Geometry and state, read from the implementation.
  std::int32_t GetWidth() const QVX_SYMBOL("SurfaceHandle_GetWidth");
  std::int32_t GetHeight() const QVX_SYMBOL("SurfaceHandle_GetHeight");
  std::int32_t GetDepth() const QVX_SYMBOL("SurfaceHandle_GetDepth");
  // The signed row step.
  std::int32_t GetPitch() const QVX_SYMBOL("SurfaceHandle_GetPitch");
  qvx::Bool32 GetInfo(std::int32_t* width, std::int32_t* height, std::int32_t* depth) const
      QVX_SYMBOL("SurfaceHandle_GetInfo");
  qvx::Bool32 UsesPalette() const QVX_SYMBOL("SurfaceHandle_UsesPalette");
  qvx::Bool32 HasAlphaChannel() const QVX_SYMBOL("SurfaceHandle_HasAlphaChannel");
  std::uint8_t* GetAlphaBuffer() const QVX_SYMBOL("SurfaceHandle_GetAlphaBuffer");
  std::int32_t GetAlphaPitch() const QVX_SYMBOL("SurfaceHandle_GetAlphaPitch");
  void GetOrigin(std::int32_t* x, std::int32_t* y) const QVX_SYMBOL("SurfaceHandle_GetOrigin");
  void GetOriginPoint(POINT* origin) const QVX_SYMBOL("SurfaceHandle_GetOriginPoint");
  // The size of the surface as a packed DIB (qvx/dib.h); 0 when empty.
  std::uint32_t GetDibSize() const QVX_SYMBOL("SurfaceHandle_GetDibSize");

  // Origin.
  void SetOrigin(std::int32_t x, std::int32_t y) QVX_SYMBOL("SurfaceHandle_SetOrigin");
  void SetOriginPoint(POINT origin) QVX_SYMBOL("SurfaceHandle_SetOriginPoint");
  qvx::Bool32 MoveOrigin(std::int32_t dx, std::int32_t dy) QVX_SYMBOL("SurfaceHandle_MoveOrigin");

  // Forwarders that convert handle coordinates into surface coordinates.
  qvx::Bool32 BlitRect(cSurfaceHandle& dest, std::int32_t x, std::int32_t y, std::int32_t sourceX,
                       std::int32_t sourceY, std::int32_t width, std::int32_t height, std::int32_t mode,
                       std::int32_t ink, qvx::Word parameter, std::uint32_t flags) QVX_SYMBOL("SurfaceHandle_BlitRect");
  qvx::Bool32 Blit(cSurfaceHandle& dest, std::int32_t x, std::int32_t y, std::int32_t mode, std::int32_t ink,
                   qvx::Word parameter, std::uint32_t flags) QVX_SYMBOL("SurfaceHandle_Blit");
  qvx::Bool32 CopyTo(cSurfaceHandle& dest) QVX_SYMBOL("SurfaceHandle_CopyTo");
  std::int32_t BlitEx(cSurfaceHandle& dest, float x, float y, qvx::Word value1, qvx::Word value2,
                      std::int32_t sourceX, std::int32_t sourceY, qvx::Word value5, qvx::Word value6,
                      qvx::Word value7, qvx::Word value8, qvx::Word value9, qvx::Word value10, qvx::Word value11,
                      qvx::Word value12) QVX_SYMBOL("SurfaceHandle_BlitEx");
  qvx::Bool32 BlitRectWithCallback(cSurfaceHandle& dest, std::int32_t x, std::int32_t y, std::int32_t sourceX,
                                   std::int32_t sourceY, std::int32_t width, std::int32_t height, std::int32_t mode,
                                   SurfacePixelCallback callback, qvx::Word user)
      QVX_SYMBOL("SurfaceHandle_BlitRectWithCallback");
  // The whole surface at (0, 0); no origin is applied on either side.
  qvx::Bool32 BlitWithCallback(cSurfaceHandle& dest, SurfacePixelCallback callback, qvx::Word user,
                               std::int32_t mode) QVX_SYMBOL("SurfaceHandle_BlitWithCallback");
  // The hot spot doubles as the margin.
  qvx::Bool32 FilterBlit(cSurfaceHandle& dest, std::int32_t x, std::int32_t y, std::int32_t sourceX,
                         std::int32_t sourceY, std::int32_t width, std::int32_t height, std::int32_t kernelWidth,
                         std::int32_t kernelHeight, std::int32_t hotSpotX, std::int32_t hotSpotY,
                         SurfaceFilterFunction filter, qvx::Word user) QVX_SYMBOL("SurfaceHandle_FilterBlit");
  qvx::Bool32 StretchRect(cSurfaceHandle& dest, std::int32_t x, std::int32_t y, std::int32_t destWidth,
                          std::int32_t destHeight, std::int32_t sourceX, std::int32_t sourceY,
                          std::int32_t sourceWidth, std::int32_t sourceHeight, std::int32_t mode, std::int32_t ink,
                          qvx::Word parameter, std::uint32_t flags) QVX_SYMBOL("SurfaceHandle_StretchRect");
  qvx::Bool32 Stretch(cSurfaceHandle& dest, std::int32_t x, std::int32_t y, std::int32_t destWidth,
                      std::int32_t destHeight, std::int32_t mode, std::int32_t ink, qvx::Word parameter,
                      std::uint32_t flags) QVX_SYMBOL("SurfaceHandle_Stretch");
  qvx::Bool32 StretchAll(cSurfaceHandle& dest, std::uint32_t flags) QVX_SYMBOL("SurfaceHandle_StretchAll");
  void GetClipRect(std::int32_t* x, std::int32_t* y, std::int32_t* width, std::int32_t* height) const
      QVX_SYMBOL("SurfaceHandle_GetClipRect");
  void SetClipRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
      QVX_SYMBOL("SurfaceHandle_SetClipRect");
  qvx::Bool32 GetPixel(std::int32_t x, std::int32_t y, COLORREF32* colour) const QVX_SYMBOL("SurfaceHandle_GetPixel");
  qvx::Bool32 GetPixelRGB(std::int32_t x, std::int32_t y, std::uint8_t* red, std::uint8_t* green,
                          std::uint8_t* blue) const QVX_SYMBOL("SurfaceHandle_GetPixelRGB");
  qvx::Bool32 GetPixelRaw(std::int32_t x, std::int32_t y, std::uint32_t* value) const
      QVX_SYMBOL("SurfaceHandle_GetPixelRaw");
  void SetPixel(std::int32_t x, std::int32_t y, COLORREF32 colour) QVX_SYMBOL("SurfaceHandle_SetPixel");
  void SetPixelRGB(std::int32_t x, std::int32_t y, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
      QVX_SYMBOL("SurfaceHandle_SetPixelRGB");
  void SetPixelIndex(std::int32_t x, std::int32_t y, std::uint8_t index) QVX_SYMBOL("SurfaceHandle_SetPixelIndex");
  qvx::Bool32 FillRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, COLORREF32 colour)
      QVX_SYMBOL("SurfaceHandle_FillRect");
  qvx::Bool32 FillRectRGB(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                          std::uint8_t red, std::uint8_t green, std::uint8_t blue)
      QVX_SYMBOL("SurfaceHandle_FillRectRGB");
  qvx::Bool32 FillRectIndex(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                            std::uint8_t value) QVX_SYMBOL("SurfaceHandle_FillRectIndex");
  // The whole surface, in surface coordinates (the origin does not apply).
  qvx::Bool32 Fill(COLORREF32 colour) QVX_SYMBOL("SurfaceHandle_Fill");
  qvx::Bool32 FillRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) QVX_SYMBOL("SurfaceHandle_FillRGB");
  qvx::Bool32 FillIndex(std::uint8_t value) QVX_SYMBOL("SurfaceHandle_FillIndex");
  // 0 when the surface did not do it (only display drivers fill gradients).
  qvx::Bool32 FillRectWithFillDriver(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                     const COLORREF32* corners, std::int32_t flag)
      QVX_SYMBOL("SurfaceHandle_FillRectWithFillDriver");
  // The fill object applies the origin through this handle, once.
  qvx::Bool32 FillRectWithFill(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                               CFillData* fill) QVX_SYMBOL("SurfaceHandle_FillRectWithFill");
  qvx::Bool32 FillWithFill(CFillData* fill) QVX_SYMBOL("SurfaceHandle_FillWithFill");
  qvx::Bool32 ReverseXRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
      QVX_SYMBOL("SurfaceHandle_ReverseXRect");
  qvx::Bool32 ReverseYRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
      QVX_SYMBOL("SurfaceHandle_ReverseYRect");
  qvx::Bool32 ReverseX() QVX_SYMBOL("SurfaceHandle_ReverseX");
  qvx::Bool32 ReverseY() QVX_SYMBOL("SurfaceHandle_ReverseY");

  // Forwarders that pass their arguments unchanged.
  void ClearClipRect() QVX_SYMBOL("SurfaceHandle_ClearClipRect");
  qvx::Bool32 MoveRect(std::int32_t destX, std::int32_t destY, std::int32_t sourceX, std::int32_t sourceY,
                       std::int32_t width, std::int32_t height) QVX_SYMBOL("SurfaceHandle_MoveRect");
  std::int32_t DrawTextA(const char* text, std::int32_t count, RECT* rect, std::uint32_t format, COLORREF32 colour,
                         HFONT font, std::int32_t mode, std::int32_t ink, qvx::Word parameter, std::uint32_t flags,
                         std::int32_t leftMargin, std::int32_t rightMargin, std::int32_t tabLength)
      QVX_SYMBOL("SurfaceHandle_DrawTextA");
  std::int32_t DrawTextW(const wchar_t* text, std::int32_t count, RECT* rect, std::uint32_t format,
                         COLORREF32 colour, HFONT font, std::int32_t mode, std::int32_t ink, qvx::Word parameter,
                         std::uint32_t flags, std::int32_t leftMargin, std::int32_t rightMargin,
                         std::int32_t tabLength) QVX_SYMBOL("SurfaceHandle_DrawTextW");
  std::int32_t TextOutA(const char* text, std::int32_t count, std::int32_t x, std::int32_t y,
                        std::uint32_t alignment, const RECT* clip, COLORREF32 colour, HFONT font, std::int32_t mode,
                        std::int32_t ink, qvx::Word parameter, std::uint32_t flags) QVX_SYMBOL("SurfaceHandle_TextOutA");
  std::int32_t TextOutW(const wchar_t* text, std::int32_t count, std::int32_t x, std::int32_t y,
                        std::uint32_t alignment, const RECT* clip, COLORREF32 colour, HFONT font, std::int32_t mode,
                        std::int32_t ink, qvx::Word parameter, std::uint32_t flags) QVX_SYMBOL("SurfaceHandle_TextOutW");
  HDC GetDC() QVX_SYMBOL("SurfaceHandle_GetDC");
  void ReleaseDC(HDC dc) QVX_SYMBOL("SurfaceHandle_ReleaseDC");
  // Lock, then the address of pixel row 0 (null without pixel memory).
  std::uint8_t* LockBuffer() QVX_SYMBOL("SurfaceHandle_LockBuffer");
  void UnlockBuffer() QVX_SYMBOL("SurfaceHandle_UnlockBuffer");
  qvx::Bool32 GetVisibleRect(RECT* visible) QVX_SYMBOL("SurfaceHandle_GetVisibleRect");
  std::int32_t GetNearestColorIndex(COLORREF32 colour) QVX_SYMBOL("SurfaceHandle_GetNearestColorIndex");
  std::int32_t GetBlackIndex() QVX_SYMBOL("SurfaceHandle_GetBlackIndex");
  SharedPalette* GetPalette() QVX_SYMBOL("SurfaceHandle_GetPalette");
  std::int32_t GetPaletteEntries(PALETTEENTRY* entries, std::int32_t first, std::int32_t count)
      QVX_SYMBOL("SurfaceHandle_GetPaletteEntries");
  COLORREF32 GetPaletteColor(std::int32_t index) QVX_SYMBOL("SurfaceHandle_GetPaletteColor");
  COLORREF32 GetTransparentColor() QVX_SYMBOL("SurfaceHandle_GetTransparentColor");
  std::uint32_t GetTransparentValue() QVX_SYMBOL("SurfaceHandle_GetTransparentValue");
  qvx::Bool32 IsTransparent() QVX_SYMBOL("SurfaceHandle_IsTransparent");
  qvx::Bool32 ReplaceColor(COLORREF32 newColour, COLORREF32 oldColour) QVX_SYMBOL("SurfaceHandle_ReplaceColor");
  std::int32_t CreateCollisionMask(CollisionMask* mask, std::uint32_t flags)
      QVX_SYMBOL("SurfaceHandle_CreateCollisionMask");
  qvx::Bool32 AttachWindow(HWND window) QVX_SYMBOL("SurfaceHandle_AttachWindow");
  void OnWindowActivated() QVX_SYMBOL("SurfaceHandle_OnWindowActivated");
  qvx::Bool32 BeginRendering(qvx::Bool32 clear, std::uint32_t clearColour) QVX_SYMBOL("SurfaceHandle_BeginRendering");
  qvx::Bool32 EndRendering() QVX_SYMBOL("SurfaceHandle_EndRendering");
  qvx::Bool32 Present() QVX_SYMBOL("SurfaceHandle_Present");
  qvx::Bool32 WaitForVerticalBlank() QVX_SYMBOL("SurfaceHandle_WaitForVerticalBlank");
  std::int32_t SetPresentMode(std::int32_t mode) QVX_SYMBOL("SurfaceHandle_SetPresentMode");
  void ReleaseDeviceResources() QVX_SYMBOL("SurfaceHandle_ReleaseDeviceResources");
  void SetFloatOption(float value) QVX_SYMBOL("SurfaceHandle_SetFloatOption");
  void EnumDisplayModes(DisplayModeCallback callback, qvx::Word user) QVX_SYMBOL("SurfaceHandle_EnumDisplayModes");
  qvx::Bool32 SetDisplayMode(HWND window, std::int32_t width, std::int32_t height, std::int32_t depth)
      QVX_SYMBOL("SurfaceHandle_SetDisplayMode");
  void RestoreDisplayMode(HWND window) QVX_SYMBOL("SurfaceHandle_RestoreDisplayMode");
  qvx::Bool32 GetDriverInfo(DisplayDriverInfo* info) QVX_SYMBOL("SurfaceHandle_GetDriverInfo");
  std::int32_t Reserved4() QVX_SYMBOL("SurfaceHandle_Reserved4");
  void Reserved85(qvx::Word value) QVX_SYMBOL("SurfaceHandle_Reserved85");
  qvx::Bool32 Rotate90(cSurfaceHandle& dest, qvx::Bool32 clockwise) QVX_SYMBOL("SurfaceHandle_Rotate90");

  // Operations with logic of their own.
  // -1 (CLR_NONE) makes the surface opaque.
  void SetTransparentColor(COLORREF32 colour) QVX_SYMBOL("SurfaceHandle_SetTransparentColor");
  void AddReleaseCallback(SurfaceReleaseCallback callback, qvx::Word user) QVX_SYMBOL("SurfaceHandle_AddReleaseCallback");
  void RemoveReleaseCallback(SurfaceReleaseCallback callback, qvx::Word user)
      QVX_SYMBOL("SurfaceHandle_RemoveReleaseCallback");
  // This handle when the surface renders into itself; otherwise a new heap
  // handle that the caller deletes with DeleteSurfaceHandle.
  cSurfaceHandle* GetRenderSurface() QVX_SYMBOL("SurfaceHandle_GetRenderSurface");
  void CopyDisplayModeState(cSurfaceHandle& other) QVX_SYMBOL("SurfaceHandle_CopyDisplayModeState");
  // A copy of `source`, stretched to width x height unless either is -1.
  cSurfaceImplementation* Clone(const cSurfaceHandle& source, std::int32_t width, std::int32_t height)
      QVX_SYMBOL("SurfaceHandle_Clone");
  // A device-context surface over `dc` (not owned), or over the screen's.
  cSurfaceImplementation* CreateFromWindow(HDC dc) QVX_SYMBOL("SurfaceHandle_CreateFromWindow");
  cSurfaceImplementation* CreateFromWindowEx(HWND window, qvx::Bool32 wholeWindow)
      QVX_SYMBOL("SurfaceHandle_CreateFromWindowEx");
  // Keeps only the bounding box of the visible pixels.
  qvx::Bool32 CropToVisible(RECT* visible) QVX_SYMBOL("SurfaceHandle_CropToVisible");
  qvx::Bool32 Crop() QVX_SYMBOL("SurfaceHandle_Crop");
  // A new heap handle viewing the alpha plane as an 8-bit surface, or null.
  cSurfaceHandle* GetAlphaSurface() QVX_SYMBOL("SurfaceHandle_GetAlphaSurface");
  void AttachAlphaChannel(std::uint8_t* plane, std::int32_t rowStep) QVX_SYMBOL("SurfaceHandle_AttachAlphaChannel");
  std::uint8_t* CreateAlphaChannel() QVX_SYMBOL("SurfaceHandle_CreateAlphaChannel");
  std::uint8_t* DetachAlphaChannel(std::int32_t* rowStep) QVX_SYMBOL("SurfaceHandle_DetachAlphaChannel");
  qvx::Bool32 CopyAlphaChannel(const std::uint8_t* plane, std::int32_t rowStep)
      QVX_SYMBOL("SurfaceHandle_CopyAlphaChannel");
  // Surface coordinates on both sides.
  qvx::Bool32 TestOverlap(cSurfaceHandle& other, std::int32_t otherX, std::int32_t otherY, std::int32_t x,
                          std::int32_t y, std::int32_t width, std::int32_t height) QVX_SYMBOL("SurfaceHandle_TestOverlap");
  qvx::Bool32 SetPalette(SharedPalette* palette, qvx::Bool32 remap) QVX_SYMBOL("SurfaceHandle_SetPalette");
  qvx::Bool32 SetPaletteFromLogPalette(const LOGPALETTE* palette, qvx::Bool32 remap)
      QVX_SYMBOL("SurfaceHandle_SetPaletteFromLogPalette");
  qvx::Bool32 SetPaletteFromSurface(cSurfaceHandle& other, qvx::Bool32 remap)
      QVX_SYMBOL("SurfaceHandle_SetPaletteFromSurface");
  qvx::Bool32 SetPaletteFromHPalette(HPALETTE palette, qvx::Bool32 remap) QVX_SYMBOL("SurfaceHandle_SetPaletteFromHPalette");
  void RemapIndices(const std::uint8_t* table) QVX_SYMBOL("SurfaceHandle_RemapIndices");
  void RemapToSurfacePalette(cSurfaceHandle& other) QVX_SYMBOL("SurfaceHandle_RemapToSurfacePalette");
  // Rotation into another handle, which the caller has made at the rotated size.
  qvx::Bool32 RotateQuarter(cSurfaceHandle& dest, std::int32_t angle, qvx::Bool32 antialias, COLORREF32 fillColor,
                            qvx::Bool32 transparencyAware) QVX_SYMBOL("SurfaceHandle_RotateQuarter");
  qvx::Bool32 Rotate(cSurfaceHandle& dest, double angle, qvx::Bool32 antialias, COLORREF32 fillColor,
                     qvx::Bool32 transparencyAware) QVX_SYMBOL("SurfaceHandle_Rotate");
  // Makes the destination at the rotated size, then rotates into it.
  qvx::Bool32 RotateByInt(const RotateByIntArguments* arguments) QVX_SYMBOL("SurfaceHandle_RotateByInt");
  qvx::Bool32 RotateByDouble(const RotateByDoubleArguments* arguments) QVX_SYMBOL("SurfaceHandle_RotateByDouble");
  void GetRotatedSize(std::int32_t* width, std::int32_t* height, float angle) const
      QVX_SYMBOL("SurfaceHandle_GetRotatedSize");
  // An icon (or, with a hot spot, a cursor) of width x height (0: the system
  // icon size) showing the surface centred on `background`.
  HICON CreateIcon(std::int32_t width, std::int32_t height, COLORREF32 background, const POINT* hotSpot)
      QVX_SYMBOL("SurfaceHandle_CreateIcon");

  // Straight to pixel memory: surface coordinates, no lock, no clipping.
  std::uint8_t GetPixelIndexFast(std::int32_t x, std::int32_t y) const QVX_SYMBOL("SurfaceHandle_GetPixelIndexFast");
  void SetPixelIndexFast(std::int32_t x, std::int32_t y, std::uint8_t index) QVX_SYMBOL("SurfaceHandle_SetPixelIndexFast");
  COLORREF32 GetPixelFast(std::int32_t x, std::int32_t y) const QVX_SYMBOL("SurfaceHandle_GetPixelFast");
  void SetPixelFast(std::int32_t x, std::int32_t y, COLORREF32 colour) QVX_SYMBOL("SurfaceHandle_SetPixelFast");

  // DIBs and BMP files. Loading converts into the surface's depth and takes
  // the DIB's size (a new implementation of the same class when it
  // differs); load flags: 1 keep the surface's palette, 4 take the DIB's
  // palette without fixing the screen's static colours into it. Save flags:
  // 1 header and colour table only, 2 the alpha plane into the fourth byte
  // of 32-bit pixels (else that byte is 255, opaque). False on failure,
  // with the reason in the last error.
  // `bits` null: they follow the DIB's colour table (or masks).
  qvx::Bool32 LoadDib(const BITMAPINFO* info, const void* bits, std::uint32_t flags)
      QVX_SYMBOL("SurfaceHandle_LoadDib");
  // From the file's position: a BMP file, or a DIB without the file header.
  qvx::Bool32 LoadBmpFromHandle(HANDLE file, qvx::Word ignored, std::uint32_t flags)
      QVX_SYMBOL("SurfaceHandle_LoadBmpFromHandle");
  qvx::Bool32 LoadBmpFileA(const char* name, std::uint32_t flags) QVX_SYMBOL("SurfaceHandle_LoadBmpFileA");
  qvx::Bool32 LoadBmpFileW(const wchar_t* name, std::uint32_t flags) QVX_SYMBOL("SurfaceHandle_LoadBmpFileW");
  qvx::Bool32 LoadBmpResource(HMODULE module, std::uint16_t id, std::uint32_t flags)
      QVX_SYMBOL("SurfaceHandle_LoadBmpResource");
  // `info` has room for the header and the colour table (or masks).
  qvx::Bool32 SaveDib(BITMAPINFO* info, void* bits, std::uint32_t flags) QVX_SYMBOL("SurfaceHandle_SaveDib");
  // The packed DIB, without a file header.
  qvx::Bool32 SaveBmpToHandle(HANDLE file, std::uint32_t flags) QVX_SYMBOL("SurfaceHandle_SaveBmpToHandle");
  qvx::Bool32 SaveBmpFileA(const char* name, std::uint32_t flags) QVX_SYMBOL("SurfaceHandle_SaveBmpFileA");
  qvx::Bool32 SaveBmpFileW(const wchar_t* name, std::uint32_t flags) QVX_SYMBOL("SurfaceHandle_SaveBmpFileW");

  // Shapes, lines and flood fill, in handle coordinates; corners are two
  // opposite corners in any order. The Gdi forms draw with a solid pen of
  // the thickness (kept inside the box) and a solid brush through the
  // surface's device context, clipped to the clip rectangle, and fail with
  // SurfaceErrorInvalid without one. The Ex forms paint the interior and the
  // outline with fill objects and compose them onto the surface in the
  // transparent mode with the ink effect, its parameter and the blit flags;
  // the value after the flags is not used. The plain forms draw nothing for
  // a thickness of 0 and the WithFill forms nothing without a fill.
  // A thickness of 1 is drawn pixel by pixel on any surface, clipped.
  qvx::Bool32 DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t thickness,
                       COLORREF32 colour) QVX_SYMBOL("SurfaceHandle_DrawLine");
  qvx::Bool32 DrawLineEx(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t thickness,
                         CFillData* fill, std::uint32_t flags, qvx::Word ignored, std::int32_t ink,
                         qvx::Word parameter) QVX_SYMBOL("SurfaceHandle_DrawLineEx");
  qvx::Bool32 DrawEllipseGdi(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                             COLORREF32 fillColour, std::int32_t thickness, COLORREF32 penColour, qvx::Bool32 filled)
      QVX_SYMBOL("SurfaceHandle_DrawEllipseGdi");
  qvx::Bool32 DrawEllipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t thickness,
                          COLORREF32 colour) QVX_SYMBOL("SurfaceHandle_DrawEllipse");
  // False when the ellipse's box lies outside the clip rectangle.
  qvx::Bool32 DrawEllipseEx(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                            CFillData* interiorFill, std::int32_t thickness, CFillData* outlineFill,
                            std::uint32_t flags, qvx::Word ignored, std::int32_t ink, qvx::Word parameter,
                            qvx::Bool32 filled) QVX_SYMBOL("SurfaceHandle_DrawEllipseEx");
  // The outline only.
  qvx::Bool32 FillEllipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t thickness,
                          CFillData* outlineFill, std::uint32_t flags, qvx::Word ignored, std::int32_t ink,
                          qvx::Word parameter) QVX_SYMBOL("SurfaceHandle_FillEllipse");
  // The interior only.
  qvx::Bool32 FillEllipseWithFill(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                  CFillData* interiorFill, std::uint32_t flags, qvx::Word ignored, std::int32_t ink,
                                  qvx::Word parameter) QVX_SYMBOL("SurfaceHandle_FillEllipseWithFill");
  qvx::Bool32 DrawPolygonGdi(const POINT* points, std::int32_t count, COLORREF32 fillColour, std::int32_t thickness,
                             COLORREF32 penColour, qvx::Bool32 filled) QVX_SYMBOL("SurfaceHandle_DrawPolygonGdi");
  qvx::Bool32 DrawPolygon(const POINT* points, std::int32_t count, std::int32_t thickness, COLORREF32 colour)
      QVX_SYMBOL("SurfaceHandle_DrawPolygon");
  qvx::Bool32 DrawPolygonEx(const DrawPolygonExArguments* arguments) QVX_SYMBOL("SurfaceHandle_DrawPolygonEx");
  qvx::Bool32 FillPolygon(const POINT* points, std::int32_t count, std::int32_t thickness, CFillData* outlineFill,
                          std::uint32_t flags, qvx::Word ignored, std::int32_t ink, qvx::Word parameter)
      QVX_SYMBOL("SurfaceHandle_FillPolygon");
  qvx::Bool32 FillPolygonWithFill(const POINT* points, std::int32_t count, CFillData* interiorFill,
                                  std::uint32_t flags, qvx::Word ignored, std::int32_t ink, qvx::Word parameter)
      QVX_SYMBOL("SurfaceHandle_FillPolygonWithFill");
  // Solid fills through FillRect: the interior inside the outline bands.
  qvx::Bool32 DrawRectangleSimple(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                  COLORREF32 fillColour, std::int32_t thickness, COLORREF32 outlineColour,
                                  qvx::Bool32 filled) QVX_SYMBOL("SurfaceHandle_DrawRectangleSimple");
  qvx::Bool32 DrawRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                            std::int32_t thickness, COLORREF32 colour) QVX_SYMBOL("SurfaceHandle_DrawRectangle");
  qvx::Bool32 DrawRectangleEx(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                              CFillData* interiorFill, std::int32_t thickness, CFillData* outlineFill,
                              std::uint32_t flags, qvx::Word ignored, std::int32_t ink, qvx::Word parameter,
                              qvx::Bool32 filled) QVX_SYMBOL("SurfaceHandle_DrawRectangleEx");
  qvx::Bool32 FillRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                            std::int32_t thickness, CFillData* outlineFill, std::uint32_t flags, qvx::Word ignored,
                            std::int32_t ink, qvx::Word parameter) QVX_SYMBOL("SurfaceHandle_FillRectangle");
  qvx::Bool32 FillRectangleWithFill(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                    CFillData* interiorFill, std::uint32_t flags, qvx::Word ignored,
                                    std::int32_t ink, qvx::Word parameter)
      QVX_SYMBOL("SurfaceHandle_FillRectangleWithFill");
  // Fills the area connected to (x, y) whose colours lie within `tolerance`
  // of its colour in each channel. The bounding box of the pixels set goes
  // to the four outputs (right and bottom exclusive; null outputs are
  // skipped). False when (x, y) is outside the clip rectangle or already
  // has the colour.
  qvx::Bool32 FloodFill(std::int32_t x, std::int32_t y, std::int32_t* left, std::int32_t* top, std::int32_t* right,
                        std::int32_t* bottom, COLORREF32 colour, std::uint32_t flags, std::int32_t tolerance,
                        qvx::Word ignored, std::int32_t ink, qvx::Word parameter) QVX_SYMBOL("SurfaceHandle_FloodFill");
  qvx::Bool32 FloodFillRecord(FloodFillArguments arguments) QVX_SYMBOL("SurfaceHandle_FloodFillRecord");

  // Narrows a device context's clip to the surface's clip rectangle (handle
  // coordinates); returns the region to give back to RestoreDCClip.
  HRGN ApplyClipToDC(HDC dc) const QVX_SYMBOL("SurfaceHandle_ApplyClipToDC");
  void RestoreDCClip(HDC dc, HRGN saved) const QVX_SYMBOL("SurfaceHandle_RestoreDCClip");

  cSurfaceImplementation* implementation;
  std::int32_t originX;
  std::int32_t originY;
  std::uint32_t lastError;
};
QVX_ASSERT_SIZE_I686(cSurfaceHandle, 16);
QVX_ASSERT_OFFSET_I686(cSurfaceHandle, originX, 4);
QVX_ASSERT_OFFSET_I686(cSurfaceHandle, originY, 8);
QVX_ASSERT_OFFSET_I686(cSurfaceHandle, lastError, 12);

// System colours 0..28 as the screen shows them, read on first use.
inline constexpr int kSystemColorCount = 29;
QVXS2_API COLORREF32 SystemColorTable[kSystemColorCount];
// Non-zero once the table was read.
QVXS2_API std::int32_t SystemColorsRead;
QVXS2_API void ReadSystemColors();
// Reads the table again only when it was read before.
QVXS2_API void RefreshSystemColors();
// Entries 0..28 from the table; any other index from the system.
QVXS2_API COLORREF32 GetSystemColor(std::int32_t index);
