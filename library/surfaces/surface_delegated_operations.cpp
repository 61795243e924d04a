// Base operations whose work is done by the stretch, rotation, text and
// visibility code: each hands its arguments on, with this surface first.
#include "qvx/surface_implementation.h"
#include "surfaces/pending_operations.h"

namespace lib = qvx::lib;

qvx::Bool32 cSurfaceImplementation::Stretch(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY,
                                            std::int32_t destWidth, std::int32_t destHeight, std::int32_t sourceX,
                                            std::int32_t sourceY, std::int32_t sourceWidth, std::int32_t sourceHeight,
                                            std::int32_t mode, std::int32_t ink, qvx::Word parameter,
                                            std::uint32_t flags) {
  return lib::StretchSurface(this, dest, destX, destY, destWidth, destHeight, sourceX, sourceY, sourceWidth,
                             sourceHeight, mode, ink, parameter, flags);
}

qvx::Bool32 cSurfaceImplementation::GetVisibleRect(RECT* visible) { return lib::GetSurfaceVisibleRect(this, visible); }

qvx::Bool32 cSurfaceImplementation::Rotate(cSurfaceImplementation* dest, float angle, qvx::Bool32 antialias,
                                           COLORREF32 background, qvx::Bool32 transparencyAware) {
  return lib::RotateSurface(this, dest, angle, antialias, background, transparencyAware);
}

qvx::Bool32 cSurfaceImplementation::Rotate90(cSurfaceImplementation* dest, qvx::Bool32 clockwise) {
  return lib::RotateSurfaceQuarter(this, dest, clockwise);
}

// The text operations do not read the blit mode: text is always drawn
// transparently.
std::int32_t cSurfaceImplementation::TextOutW(const wchar_t* text, std::int32_t count, std::int32_t x, std::int32_t y,
                                              std::uint32_t alignment, const RECT* clip, COLORREF32 colour, HFONT font,
                                              std::int32_t, std::int32_t ink, qvx::Word parameter,
                                              std::uint32_t flags) {
  return lib::TextOutOnSurfaceW(this, text, count, x, y, alignment, clip, colour, font, ink, parameter, flags);
}

std::int32_t cSurfaceImplementation::TextOutA(const char* text, std::int32_t count, std::int32_t x, std::int32_t y,
                                              std::uint32_t alignment, const RECT* clip, COLORREF32 colour, HFONT font,
                                              std::int32_t, std::int32_t ink, qvx::Word parameter,
                                              std::uint32_t flags) {
  return lib::TextOutOnSurfaceA(this, text, count, x, y, alignment, clip, colour, font, ink, parameter, flags);
}

std::int32_t cSurfaceImplementation::DrawTextW(const wchar_t* text, std::int32_t count, RECT* rect,
                                               std::uint32_t format, COLORREF32 colour, HFONT font, std::int32_t,
                                               std::int32_t ink, qvx::Word parameter, std::uint32_t flags,
                                               std::int32_t leftMargin, std::int32_t rightMargin,
                                               std::int32_t tabLength) {
  return lib::DrawTextOnSurfaceW(this, text, count, rect, format, colour, font, ink, parameter, flags, leftMargin,
                                 rightMargin, tabLength);
}

std::int32_t cSurfaceImplementation::DrawTextA(const char* text, std::int32_t count, RECT* rect,
                                               std::uint32_t format, COLORREF32 colour, HFONT font, std::int32_t,
                                               std::int32_t ink, qvx::Word parameter, std::uint32_t flags,
                                               std::int32_t leftMargin, std::int32_t rightMargin,
                                               std::int32_t tabLength) {
  return lib::DrawTextOnSurfaceA(this, text, count, rect, format, colour, font, ink, parameter, flags, leftMargin,
                                 rightMargin, tabLength);
}

qvx::Bool32 cSurfaceImplementation::IsTransparent() { return lib::IsSurfaceTransparent(this); }

qvx::Bool32 cSurfaceImplementation::IsOpaque() { return lib::IsSurfaceOpaque(this); }

std::int32_t cSurfaceImplementation::CreateCollisionMask(CollisionMask* mask, std::uint32_t maskFlags) {
  return lib::BuildSurfaceCollisionMask(this, mask, maskFlags);
}

// Exported members outside the table.

qvx::Bool32 cSurfaceImplementation::TestOverlap(cSurfaceImplementation* other, std::int32_t otherX,
                                                std::int32_t otherY, std::int32_t x, std::int32_t y, std::int32_t w,
                                                std::int32_t h) {
  return lib::TestSurfaceOverlap(this, other, otherX, otherY, x, y, w, h);
}

void cSurfaceImplementation::ResampleRows(cSurfaceImplementation* source, std::int32_t sourceX, std::int32_t sourceY,
                                          std::int32_t sourceWidth, std::int32_t sourceHeight,
                                          cSurfaceImplementation* dest, std::int32_t destWidth, std::int32_t rowCount,
                                          qvx::Bool32 transparencyAware, COLORREF32 transparent) {
  lib::ResampleSurfaceRows(source, sourceX, sourceY, sourceWidth, sourceHeight, dest, destWidth, rowCount,
                           transparencyAware, transparent);
}

void cSurfaceImplementation::ResampleColumns(cSurfaceImplementation* source, std::int32_t sourceX,
                                             std::int32_t sourceY, std::int32_t sourceWidth,
                                             std::int32_t sourceHeight, cSurfaceImplementation* dest,
                                             std::int32_t columnCount, std::int32_t destHeight,
                                             qvx::Bool32 transparencyAware, COLORREF32 transparent) {
  lib::ResampleSurfaceColumns(source, sourceX, sourceY, sourceWidth, sourceHeight, dest, columnCount, destHeight,
                              transparencyAware, transparent);
}

void cSurfaceImplementation::Resample(cSurfaceImplementation* source, std::int32_t sourceX, std::int32_t sourceY,
                                      std::int32_t sourceWidth, std::int32_t sourceHeight,
                                      cSurfaceImplementation* dest, std::int32_t destWidth, std::int32_t destHeight,
                                      qvx::Bool32 transparencyAware, COLORREF32 transparent) {
  lib::ResampleSurface(source, sourceX, sourceY, sourceWidth, sourceHeight, dest, destWidth, destHeight,
                       transparencyAware, transparent);
}

RECT* ComputeRotatedRect(RECT* rect, POINT* hotSpot, POINT* actionPoint, float angle) {
  return lib::RotatedRectangle(rect, hotSpot, actionPoint, angle);
}
