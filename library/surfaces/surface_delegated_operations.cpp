// Base operations whose work is done by the blit, stretch, rotation, memory,
// text and visibility code: each hands its arguments on, with this surface
// first.
#include "qvx/surface_implementation.h"
#include "surfaces/pending_operations.h"

namespace lib = qvx::lib;

void cSurfaceImplementation::SetClipRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  lib::SetSurfaceClipRect(this, x, y, w, h);
}

void cSurfaceImplementation::SetPixelIndex(std::int32_t x, std::int32_t y, std::uint8_t index) {
  lib::SetSurfacePixelIndex(this, x, y, index);
}

void cSurfaceImplementation::SetPixel(std::int32_t x, std::int32_t y, COLORREF32 colour) {
  lib::SetSurfacePixel(this, x, y, colour);
}

qvx::Bool32 cSurfaceImplementation::GetPixelRaw(std::int32_t x, std::int32_t y, std::uint32_t* value) {
  return lib::GetSurfacePixelRaw(this, x, y, value);
}

qvx::Bool32 cSurfaceImplementation::GetPixel(std::int32_t x, std::int32_t y, COLORREF32* colour) {
  return lib::GetSurfacePixel(this, x, y, colour);
}

qvx::Bool32 cSurfaceImplementation::Blit(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY,
                                         std::int32_t sourceX, std::int32_t sourceY, std::int32_t w, std::int32_t h,
                                         std::int32_t mode, std::int32_t ink, qvx::Word parameter,
                                         std::uint32_t flags) {
  return lib::BlitSurface(this, dest, destX, destY, sourceX, sourceY, w, h, mode, ink, parameter, flags);
}

qvx::Bool32 cSurfaceImplementation::MoveRect(std::int32_t destX, std::int32_t destY, std::int32_t sourceX,
                                             std::int32_t sourceY, std::int32_t w, std::int32_t h) {
  return lib::MoveSurfaceRect(this, destX, destY, sourceX, sourceY, w, h);
}

qvx::Bool32 cSurfaceImplementation::BlitWithCallback(cSurfaceImplementation* dest, std::int32_t destX,
                                                     std::int32_t destY, std::int32_t sourceX, std::int32_t sourceY,
                                                     std::int32_t w, std::int32_t h, std::int32_t mode,
                                                     SurfacePixelCallback callback, qvx::Word user) {
  return lib::BlitSurfaceWithCallback(this, dest, destX, destY, sourceX, sourceY, w, h, mode, callback, user);
}

qvx::Bool32 cSurfaceImplementation::FilterBlit(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY,
                                               std::int32_t sourceX, std::int32_t sourceY, std::int32_t w,
                                               std::int32_t h, std::int32_t kernelWidth, std::int32_t kernelHeight,
                                               std::int32_t hotSpotX, std::int32_t hotSpotY, std::int32_t marginX,
                                               std::int32_t marginY, SurfaceFilterFunction filter, qvx::Word user) {
  return lib::FilterBlitSurface(this, dest, destX, destY, sourceX, sourceY, w, h, kernelWidth, kernelHeight,
                                hotSpotX, hotSpotY, marginX, marginY, filter, user);
}

qvx::Bool32 cSurfaceImplementation::Stretch(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY,
                                            std::int32_t destWidth, std::int32_t destHeight, std::int32_t sourceX,
                                            std::int32_t sourceY, std::int32_t sourceWidth, std::int32_t sourceHeight,
                                            std::int32_t mode, std::int32_t ink, qvx::Word parameter,
                                            std::uint32_t flags) {
  return lib::StretchSurface(this, dest, destX, destY, destWidth, destHeight, sourceX, sourceY, sourceWidth,
                             sourceHeight, mode, ink, parameter, flags);
}

qvx::Bool32 cSurfaceImplementation::ReverseX(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  return lib::ReverseSurfaceX(this, x, y, w, h);
}

qvx::Bool32 cSurfaceImplementation::ReverseY(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  return lib::ReverseSurfaceY(this, x, y, w, h);
}

qvx::Bool32 cSurfaceImplementation::GetVisibleRect(RECT* visible) { return lib::GetSurfaceVisibleRect(this, visible); }

qvx::Bool32 cSurfaceImplementation::FillRectIndex(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                                  std::uint8_t value) {
  return lib::FillSurfaceRectIndex(this, x, y, w, h, value);
}

qvx::Bool32 cSurfaceImplementation::FillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                             COLORREF32 colour) {
  return lib::FillSurfaceRect(this, x, y, w, h, colour);
}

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

qvx::Bool32 cSurfaceImplementation::ReplaceColor(COLORREF32 newColour, COLORREF32 oldColour) {
  return lib::ReplaceSurfaceColor(this, newColour, oldColour);
}

void cSurfaceImplementation::RemapToPalette(SharedPalette* target) { lib::RemapSurfaceToPalette(this, target); }

void cSurfaceImplementation::RemapIndices(const std::uint8_t* table) { lib::RemapSurfaceIndices(this, table); }

qvx::Bool32 cSurfaceImplementation::SetPalette(SharedPalette* newPalette, qvx::Bool32 remap) {
  return lib::SetSurfacePalette(this, newPalette, remap);
}

qvx::Bool32 cSurfaceImplementation::SetPaletteFromLogPalette(const LOGPALETTE* log, qvx::Bool32 remap) {
  return lib::SetSurfacePaletteFromLogPalette(this, log, remap);
}

qvx::Bool32 cSurfaceImplementation::SetPaletteFromSurface(cSurfaceImplementation* other, qvx::Bool32 remap) {
  return lib::SetSurfacePaletteFromSurface(this, other, remap);
}

std::int32_t cSurfaceImplementation::GetPaletteEntries(PALETTEENTRY* entries, std::int32_t first,
                                                       std::int32_t count) {
  return lib::GetSurfacePaletteEntries(this, entries, first, count);
}

std::int32_t cSurfaceImplementation::GetLogPalette(LOGPALETTE* log) { return lib::GetSurfaceLogPalette(this, log); }

std::int32_t cSurfaceImplementation::GetNearestColorIndex(COLORREF32 colour) {
  return lib::GetSurfaceNearestColorIndex(this, colour);
}

COLORREF32 cSurfaceImplementation::GetPaletteColor(std::int32_t index) {
  return lib::GetSurfacePaletteColor(this, index);
}

std::int32_t cSurfaceImplementation::GetBlackIndex() { return lib::GetSurfaceBlackIndex(this); }

void cSurfaceImplementation::SetTransparentColor(COLORREF32 colour) { lib::SetSurfaceTransparentColor(this, colour); }

std::int32_t cSurfaceImplementation::CreateCollisionMask(CollisionMask* mask, std::uint32_t maskFlags) {
  return lib::BuildSurfaceCollisionMask(this, mask, maskFlags);
}

// Exported members outside the table.

void cSurfaceImplementation::AttachAlphaChannel(std::uint8_t* plane, std::int32_t step) {
  lib::AttachSurfaceAlpha(this, plane, step);
}

std::uint8_t* cSurfaceImplementation::CreateAlphaChannel() { return lib::CreateSurfaceAlpha(this); }

void cSurfaceImplementation::FreeAlphaChannel() { lib::FreeSurfaceAlpha(this); }

std::uint8_t* cSurfaceImplementation::DetachAlphaChannel(std::int32_t* step) {
  return lib::DetachSurfaceAlpha(this, step);
}

qvx::Bool32 cSurfaceImplementation::CopyAlphaChannel(const std::uint8_t* source, std::int32_t step) {
  return lib::CopySurfaceAlpha(this, source, step);
}

qvx::Bool32 cSurfaceImplementation::BlitConvert(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY,
                                                std::int32_t sourceX, std::int32_t sourceY, std::int32_t w,
                                                std::int32_t h, std::int32_t mode, std::int32_t code,
                                                std::int32_t coefficient, std::uint32_t flags) {
  return lib::BlitSurfaceConverting(this, dest, destX, destY, sourceX, sourceY, w, h, mode, code, coefficient, flags);
}

qvx::Bool32 cSurfaceImplementation::TestOverlap(cSurfaceImplementation* other, std::int32_t otherX,
                                                std::int32_t otherY, std::int32_t x, std::int32_t y, std::int32_t w,
                                                std::int32_t h) {
  return lib::TestSurfaceOverlap(this, other, otherX, otherY, x, y, w, h);
}

void cSurfaceImplementation::ReadBlock(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                       COLORREF32* block) {
  lib::ReadSurfaceBlock(this, x, y, w, h, block);
}

void cSurfaceImplementation::ReadBlockClamped(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                              COLORREF32* block) {
  lib::ReadSurfaceBlockClamped(this, x, y, w, h, block);
}

COLORREF32 cSurfaceImplementation::GetPixelColorDirect(std::int32_t x, std::int32_t y) {
  return lib::GetSurfacePixelColorDirect(this, x, y);
}

std::uint8_t cSurfaceImplementation::GetPixelByteDirect(std::int32_t x, std::int32_t y) {
  return lib::GetSurfacePixelByteDirect(this, x, y);
}

void cSurfaceImplementation::SetPixelDirect(std::int32_t x, std::int32_t y, COLORREF32 colour) {
  lib::SetSurfacePixelDirect(this, x, y, colour);
}

void cSurfaceImplementation::SetPixelByteDirect(std::int32_t x, std::int32_t y, std::uint8_t value) {
  lib::SetSurfacePixelByteDirect(this, x, y, value);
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

qvx::Bool32 BuildPaletteRemap(std::uint8_t* table, const LOGPALETTE* to, const LOGPALETTE* from,
                              std::uint32_t flags) {
  return lib::BuildIndexRemap(table, to, from, flags);
}
