// Surface operations whose work is done by code that is not in the library
// yet. Each is declared here under the name its callers use and defined in
// pending_operations.cpp with the answer of an operation that cannot act: 0,
// false, null or nothing, which is also what the empty surface answers. When
// the code that does the work arrives, its declaration moves to that code's
// header and its entry leaves this file.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/surface_handle.h"
#include "qvx/surface_implementation.h"

namespace qvx::lib {

// Blits (this surface the source).
Bool32 BlitSurface(cSurfaceImplementation* source, cSurfaceImplementation* dest, std::int32_t destX,
                   std::int32_t destY, std::int32_t sourceX, std::int32_t sourceY, std::int32_t width,
                   std::int32_t height, std::int32_t mode, std::int32_t ink, Word parameter, std::uint32_t flags);
Bool32 BlitSurfaceConverting(cSurfaceImplementation* source, cSurfaceImplementation* dest, std::int32_t destX,
                             std::int32_t destY, std::int32_t sourceX, std::int32_t sourceY, std::int32_t width,
                             std::int32_t height, std::int32_t mode, std::int32_t code, std::int32_t coefficient,
                             std::uint32_t flags);
Bool32 BlitSurfaceWithCallback(cSurfaceImplementation* source, cSurfaceImplementation* dest, std::int32_t destX,
                               std::int32_t destY, std::int32_t sourceX, std::int32_t sourceY, std::int32_t width,
                               std::int32_t height, std::int32_t mode, SurfacePixelCallback callback, Word user);
Bool32 FilterBlitSurface(cSurfaceImplementation* source, cSurfaceImplementation* dest, std::int32_t destX,
                         std::int32_t destY, std::int32_t sourceX, std::int32_t sourceY, std::int32_t width,
                         std::int32_t height, std::int32_t kernelWidth, std::int32_t kernelHeight,
                         std::int32_t hotSpotX, std::int32_t hotSpotY, std::int32_t marginX, std::int32_t marginY,
                         SurfaceFilterFunction filter, Word user);
void ReadSurfaceBlock(cSurfaceImplementation* surface, std::int32_t x, std::int32_t y, std::int32_t width,
                      std::int32_t height, COLORREF32* block);
void ReadSurfaceBlockClamped(cSurfaceImplementation* surface, std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height, COLORREF32* block);

// Stretch and resampling.
Bool32 StretchSurface(cSurfaceImplementation* source, cSurfaceImplementation* dest, std::int32_t destX,
                      std::int32_t destY, std::int32_t destWidth, std::int32_t destHeight, std::int32_t sourceX,
                      std::int32_t sourceY, std::int32_t sourceWidth, std::int32_t sourceHeight, std::int32_t mode,
                      std::int32_t ink, Word parameter, std::uint32_t flags);
void ResampleSurfaceRows(cSurfaceImplementation* source, std::int32_t sourceX, std::int32_t sourceY,
                         std::int32_t sourceWidth, std::int32_t sourceHeight, cSurfaceImplementation* dest,
                         std::int32_t destWidth, std::int32_t rowCount, Bool32 transparencyAware,
                         COLORREF32 transparent);
void ResampleSurfaceColumns(cSurfaceImplementation* source, std::int32_t sourceX, std::int32_t sourceY,
                            std::int32_t sourceWidth, std::int32_t sourceHeight, cSurfaceImplementation* dest,
                            std::int32_t columnCount, std::int32_t destHeight, Bool32 transparencyAware,
                            COLORREF32 transparent);
void ResampleSurface(cSurfaceImplementation* source, std::int32_t sourceX, std::int32_t sourceY,
                     std::int32_t sourceWidth, std::int32_t sourceHeight, cSurfaceImplementation* dest,
                     std::int32_t destWidth, std::int32_t destHeight, Bool32 transparencyAware, COLORREF32 transparent);

// Rotation.
Bool32 RotateSurface(cSurfaceImplementation* source, cSurfaceImplementation* dest, float angle, Bool32 antialias,
                     COLORREF32 background, Bool32 transparencyAware);
Bool32 RotateSurfaceQuarter(cSurfaceImplementation* source, cSurfaceImplementation* dest, Bool32 clockwise);
// Writes the rotated size into right and bottom; an unbuilt answer is 0 x 0.
RECT* RotatedRectangle(RECT* rect, POINT* hotSpot, POINT* actionPoint, float angle);

// Memory surfaces: clipping, pixels, fills, mirrors, colours, palettes.
void SetSurfaceClipRect(cSurfaceImplementation* surface, std::int32_t x, std::int32_t y, std::int32_t width,
                        std::int32_t height);
void SetSurfacePixelIndex(cSurfaceImplementation* surface, std::int32_t x, std::int32_t y, std::uint8_t index);
void SetSurfacePixel(cSurfaceImplementation* surface, std::int32_t x, std::int32_t y, COLORREF32 colour);
Bool32 GetSurfacePixelRaw(cSurfaceImplementation* surface, std::int32_t x, std::int32_t y, std::uint32_t* value);
Bool32 GetSurfacePixel(cSurfaceImplementation* surface, std::int32_t x, std::int32_t y, COLORREF32* colour);
Bool32 ReverseSurfaceX(cSurfaceImplementation* surface, std::int32_t x, std::int32_t y, std::int32_t width,
                       std::int32_t height);
Bool32 ReverseSurfaceY(cSurfaceImplementation* surface, std::int32_t x, std::int32_t y, std::int32_t width,
                       std::int32_t height);
Bool32 FillSurfaceRectIndex(cSurfaceImplementation* surface, std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height, std::uint8_t value);
Bool32 FillSurfaceRect(cSurfaceImplementation* surface, std::int32_t x, std::int32_t y, std::int32_t width,
                       std::int32_t height, COLORREF32 colour);
Bool32 ReplaceSurfaceColor(cSurfaceImplementation* surface, COLORREF32 newColour, COLORREF32 oldColour);
void RemapSurfaceToPalette(cSurfaceImplementation* surface, SharedPalette* palette);
void RemapSurfaceIndices(cSurfaceImplementation* surface, const std::uint8_t* table);
Bool32 SetSurfacePalette(cSurfaceImplementation* surface, SharedPalette* palette, Bool32 remap);
Bool32 SetSurfacePaletteFromLogPalette(cSurfaceImplementation* surface, const LOGPALETTE* palette, Bool32 remap);
Bool32 SetSurfacePaletteFromSurface(cSurfaceImplementation* surface, cSurfaceImplementation* other, Bool32 remap);
std::int32_t GetSurfacePaletteEntries(cSurfaceImplementation* surface, PALETTEENTRY* entries, std::int32_t first,
                                      std::int32_t count);
std::int32_t GetSurfaceLogPalette(cSurfaceImplementation* surface, LOGPALETTE* palette);
std::int32_t GetSurfaceNearestColorIndex(cSurfaceImplementation* surface, COLORREF32 colour);
COLORREF32 GetSurfacePaletteColor(cSurfaceImplementation* surface, std::int32_t index);
std::int32_t GetSurfaceBlackIndex(cSurfaceImplementation* surface);
void SetSurfaceTransparentColor(cSurfaceImplementation* surface, COLORREF32 colour);
Bool32 BuildIndexRemap(std::uint8_t* table, const LOGPALETTE* to, const LOGPALETTE* from, std::uint32_t flags);

// Alpha planes.
void AttachSurfaceAlpha(cSurfaceImplementation* surface, std::uint8_t* plane, std::int32_t rowStep);
std::uint8_t* CreateSurfaceAlpha(cSurfaceImplementation* surface);
void FreeSurfaceAlpha(cSurfaceImplementation* surface);
std::uint8_t* DetachSurfaceAlpha(cSurfaceImplementation* surface, std::int32_t* rowStep);
Bool32 CopySurfaceAlpha(cSurfaceImplementation* surface, const std::uint8_t* source, std::int32_t rowStep);
// A new 8-bit surface viewing (not owning) an alpha plane; null on failure.
cSurfaceImplementation* CreateAlphaPlaneView(std::uint8_t* plane, std::int32_t width, std::int32_t height,
                                             std::int32_t rowStep);

// Pixels without clip or lock.
COLORREF32 GetSurfacePixelColorDirect(cSurfaceImplementation* surface, std::int32_t x, std::int32_t y);
std::uint8_t GetSurfacePixelByteDirect(cSurfaceImplementation* surface, std::int32_t x, std::int32_t y);
void SetSurfacePixelDirect(cSurfaceImplementation* surface, std::int32_t x, std::int32_t y, COLORREF32 colour);
void SetSurfacePixelByteDirect(cSurfaceImplementation* surface, std::int32_t x, std::int32_t y, std::uint8_t value);

// Rectangle move inside one surface.
Bool32 MoveSurfaceRect(cSurfaceImplementation* surface, std::int32_t destX, std::int32_t destY,
                       std::int32_t sourceX, std::int32_t sourceY, std::int32_t width, std::int32_t height);

// Text, visibility tests and collision masks.
std::int32_t TextOutOnSurfaceW(cSurfaceImplementation* surface, const wchar_t* text, std::int32_t count,
                               std::int32_t x, std::int32_t y, std::uint32_t alignment, const RECT* clip,
                               COLORREF32 colour, HFONT font, std::int32_t ink, Word parameter, std::uint32_t flags);
std::int32_t TextOutOnSurfaceA(cSurfaceImplementation* surface, const char* text, std::int32_t count, std::int32_t x,
                               std::int32_t y, std::uint32_t alignment, const RECT* clip, COLORREF32 colour,
                               HFONT font, std::int32_t ink, Word parameter, std::uint32_t flags);
std::int32_t DrawTextOnSurfaceW(cSurfaceImplementation* surface, const wchar_t* text, std::int32_t count, RECT* rect,
                                std::uint32_t format, COLORREF32 colour, HFONT font, std::int32_t ink,
                                Word parameter, std::uint32_t flags, std::int32_t leftMargin,
                                std::int32_t rightMargin, std::int32_t tabLength);
std::int32_t DrawTextOnSurfaceA(cSurfaceImplementation* surface, const char* text, std::int32_t count, RECT* rect,
                                std::uint32_t format, COLORREF32 colour, HFONT font, std::int32_t ink,
                                Word parameter, std::uint32_t flags, std::int32_t leftMargin,
                                std::int32_t rightMargin, std::int32_t tabLength);
Bool32 IsSurfaceTransparent(cSurfaceImplementation* surface);
Bool32 IsSurfaceOpaque(cSurfaceImplementation* surface);
Bool32 GetSurfaceVisibleRect(cSurfaceImplementation* surface, RECT* visible);
std::int32_t BuildSurfaceCollisionMask(cSurfaceImplementation* surface, CollisionMask* mask, std::uint32_t flags);
Bool32 TestSurfaceOverlap(cSurfaceImplementation* surface, cSurfaceImplementation* other, std::int32_t otherX,
                          std::int32_t otherY, std::int32_t x, std::int32_t y, std::int32_t width,
                          std::int32_t height);

// Memory surfaces, empty (the prototypes give them their depth); null when
// memory is short.
cSurfaceImplementation* NewBufferSurface();
cSurfaceImplementation* NewAlphaBufferSurface();

// Fill objects painting through a handle, in its coordinates.
Bool32 FillObjectRect(CFillData* fill, cSurfaceHandle* target, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                      std::int32_t y2, Bool32 avoidBlack);
Bool32 FillObjectSurface(CFillData* fill, cSurfaceHandle* target, std::int32_t width, std::int32_t height,
                         Bool32 avoidBlack);

// Size of a packed DIB (header, colour table, rows) of a surface.
std::uint32_t PackedDibSize(std::int32_t width, std::int32_t height, std::int32_t depth);

}  // namespace qvx::lib
