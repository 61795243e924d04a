#include "surfaces/pending_operations.h"

namespace qvx::lib {

Bool32 BlitSurface(cSurfaceImplementation*, cSurfaceImplementation*, std::int32_t, std::int32_t, std::int32_t,
                   std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, Word, std::uint32_t) {
  return 0;
}
Bool32 BlitSurfaceConverting(cSurfaceImplementation*, cSurfaceImplementation*, std::int32_t, std::int32_t,
                             std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                             std::int32_t, std::uint32_t) {
  return 0;
}
Bool32 BlitSurfaceWithCallback(cSurfaceImplementation*, cSurfaceImplementation*, std::int32_t, std::int32_t,
                               std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                               SurfacePixelCallback, Word) {
  return 0;
}
Bool32 FilterBlitSurface(cSurfaceImplementation*, cSurfaceImplementation*, std::int32_t, std::int32_t, std::int32_t,
                         std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                         std::int32_t, std::int32_t, std::int32_t, SurfaceFilterFunction, Word) {
  return 0;
}
void ReadSurfaceBlock(cSurfaceImplementation*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, COLORREF32*) {}
void ReadSurfaceBlockClamped(cSurfaceImplementation*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                             COLORREF32*) {}

Bool32 StretchSurface(cSurfaceImplementation*, cSurfaceImplementation*, std::int32_t, std::int32_t, std::int32_t,
                      std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                      std::int32_t, Word, std::uint32_t) {
  return 0;
}
void ResampleSurfaceRows(cSurfaceImplementation*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                         cSurfaceImplementation*, std::int32_t, std::int32_t, Bool32, COLORREF32) {}
void ResampleSurfaceColumns(cSurfaceImplementation*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                            cSurfaceImplementation*, std::int32_t, std::int32_t, Bool32, COLORREF32) {}
void ResampleSurface(cSurfaceImplementation*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                     cSurfaceImplementation*, std::int32_t, std::int32_t, Bool32, COLORREF32) {}

Bool32 RotateSurface(cSurfaceImplementation*, cSurfaceImplementation*, float, Bool32, COLORREF32, Bool32) { return 0; }
Bool32 RotateSurfaceQuarter(cSurfaceImplementation*, cSurfaceImplementation*, Bool32) { return 0; }
RECT* RotatedRectangle(RECT* rect, POINT*, POINT*, float) {
  if (rect) rect->right = rect->bottom = 0;
  return rect;
}

void SetSurfaceClipRect(cSurfaceImplementation*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
void SetSurfacePixelIndex(cSurfaceImplementation*, std::int32_t, std::int32_t, std::uint8_t) {}
void SetSurfacePixel(cSurfaceImplementation*, std::int32_t, std::int32_t, COLORREF32) {}
Bool32 GetSurfacePixelRaw(cSurfaceImplementation*, std::int32_t, std::int32_t, std::uint32_t*) { return 0; }
Bool32 GetSurfacePixel(cSurfaceImplementation*, std::int32_t, std::int32_t, COLORREF32*) { return 0; }
Bool32 ReverseSurfaceX(cSurfaceImplementation*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) { return 0; }
Bool32 ReverseSurfaceY(cSurfaceImplementation*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) { return 0; }
Bool32 FillSurfaceRectIndex(cSurfaceImplementation*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                            std::uint8_t) {
  return 0;
}
Bool32 FillSurfaceRect(cSurfaceImplementation*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, COLORREF32) {
  return 0;
}
Bool32 ReplaceSurfaceColor(cSurfaceImplementation*, COLORREF32, COLORREF32) { return 0; }
void RemapSurfaceToPalette(cSurfaceImplementation*, SharedPalette*) {}
void RemapSurfaceIndices(cSurfaceImplementation*, const std::uint8_t*) {}
Bool32 SetSurfacePalette(cSurfaceImplementation*, SharedPalette*, Bool32) { return 0; }
Bool32 SetSurfacePaletteFromLogPalette(cSurfaceImplementation*, const LOGPALETTE*, Bool32) { return 0; }
Bool32 SetSurfacePaletteFromSurface(cSurfaceImplementation*, cSurfaceImplementation*, Bool32) { return 0; }
std::int32_t GetSurfacePaletteEntries(cSurfaceImplementation*, PALETTEENTRY*, std::int32_t, std::int32_t) { return 0; }
std::int32_t GetSurfaceLogPalette(cSurfaceImplementation*, LOGPALETTE*) { return 0; }
std::int32_t GetSurfaceNearestColorIndex(cSurfaceImplementation*, COLORREF32) { return 0; }
COLORREF32 GetSurfacePaletteColor(cSurfaceImplementation*, std::int32_t) { return 0; }
std::int32_t GetSurfaceBlackIndex(cSurfaceImplementation*) { return 0; }
void SetSurfaceTransparentColor(cSurfaceImplementation*, COLORREF32) {}
Bool32 BuildIndexRemap(std::uint8_t*, const LOGPALETTE*, const LOGPALETTE*, std::uint32_t) { return 0; }

void AttachSurfaceAlpha(cSurfaceImplementation*, std::uint8_t*, std::int32_t) {}
std::uint8_t* CreateSurfaceAlpha(cSurfaceImplementation*) { return nullptr; }
void FreeSurfaceAlpha(cSurfaceImplementation*) {}
std::uint8_t* DetachSurfaceAlpha(cSurfaceImplementation*, std::int32_t*) { return nullptr; }
Bool32 CopySurfaceAlpha(cSurfaceImplementation*, const std::uint8_t*, std::int32_t) { return 0; }
cSurfaceImplementation* CreateAlphaPlaneView(std::uint8_t*, std::int32_t, std::int32_t, std::int32_t) {
  return nullptr;
}

COLORREF32 GetSurfacePixelColorDirect(cSurfaceImplementation*, std::int32_t, std::int32_t) { return 0; }
std::uint8_t GetSurfacePixelByteDirect(cSurfaceImplementation*, std::int32_t, std::int32_t) { return 0; }
void SetSurfacePixelDirect(cSurfaceImplementation*, std::int32_t, std::int32_t, COLORREF32) {}
void SetSurfacePixelByteDirect(cSurfaceImplementation*, std::int32_t, std::int32_t, std::uint8_t) {}

Bool32 MoveSurfaceRect(cSurfaceImplementation*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                       std::int32_t) {
  return 0;
}

std::int32_t TextOutOnSurfaceW(cSurfaceImplementation*, const wchar_t*, std::int32_t, std::int32_t, std::int32_t,
                               std::uint32_t, const RECT*, COLORREF32, HFONT, std::int32_t, Word, std::uint32_t) {
  return 0;
}
std::int32_t TextOutOnSurfaceA(cSurfaceImplementation*, const char*, std::int32_t, std::int32_t, std::int32_t,
                               std::uint32_t, const RECT*, COLORREF32, HFONT, std::int32_t, Word, std::uint32_t) {
  return 0;
}
std::int32_t DrawTextOnSurfaceW(cSurfaceImplementation*, const wchar_t*, std::int32_t, RECT*, std::uint32_t,
                                COLORREF32, HFONT, std::int32_t, Word, std::uint32_t, std::int32_t, std::int32_t,
                                std::int32_t) {
  return 0;
}
std::int32_t DrawTextOnSurfaceA(cSurfaceImplementation*, const char*, std::int32_t, RECT*, std::uint32_t, COLORREF32,
                                HFONT, std::int32_t, Word, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {
  return 0;
}
Bool32 IsSurfaceTransparent(cSurfaceImplementation*) { return 0; }
Bool32 IsSurfaceOpaque(cSurfaceImplementation*) { return 0; }
Bool32 GetSurfaceVisibleRect(cSurfaceImplementation*, RECT*) { return 0; }
std::int32_t BuildSurfaceCollisionMask(cSurfaceImplementation*, CollisionMask*, std::uint32_t) { return 0; }
Bool32 TestSurfaceOverlap(cSurfaceImplementation*, cSurfaceImplementation*, std::int32_t, std::int32_t, std::int32_t,
                          std::int32_t, std::int32_t, std::int32_t) {
  return 0;
}

cSurfaceImplementation* NewBufferSurface() { return nullptr; }
cSurfaceImplementation* NewAlphaBufferSurface() { return nullptr; }

Bool32 FillObjectRect(CFillData*, cSurfaceHandle*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, Bool32) {
  return 0;
}
Bool32 FillObjectSurface(CFillData*, cSurfaceHandle*, std::int32_t, std::int32_t, Bool32) { return 0; }

std::uint32_t PackedDibSize(std::int32_t, std::int32_t, std::int32_t) { return 0; }

}  // namespace qvx::lib
