#include "surfaces/pending_operations.h"

namespace qvx::lib {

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

Bool32 FillObjectRect(CFillData*, cSurfaceHandle*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, Bool32) {
  return 0;
}
Bool32 FillObjectSurface(CFillData*, cSurfaceHandle*, std::int32_t, std::int32_t, Bool32) { return 0; }

}  // namespace qvx::lib
