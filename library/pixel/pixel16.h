// The 15- and 16-bit pixel routines: one 16-bit word per pixel, 5-5-5 (bit
// 15 unused) or 5-6-5. The two rows share every member whose work does not
// depend on the layout; a shared member that must know it reads the depth of
// the descriptor it is given.
#pragma once

#include <cstdint>

#include "pixel/routine_table.h"

namespace qvx::pixel::p16 {

// Members with one routine per layout.
void SetPixel15(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, COLORREF32 colour);
void SetPixel16(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, COLORREF32 colour);
std::uint32_t GetPixel15(const SurfaceDescriptor* d, std::int32_t x, std::int32_t y);
std::uint32_t GetPixel16(const SurfaceDescriptor* d, std::int32_t x, std::int32_t y);
void Fill15(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t rowStep, std::int32_t w,
            std::int32_t h, std::uint32_t colour);
void Fill16(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t rowStep, std::int32_t w,
            std::int32_t h, std::uint32_t colour);
void BlitTransparentCallback15(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                               std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h,
                               PixelCallback callback, qvx::Word user);
void BlitTransparentCallback16(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                               std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h,
                               PixelCallback callback, qvx::Word user);
void BlitOpaqueCallback15(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                          std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, PixelCallback callback,
                          qvx::Word user);
void BlitOpaqueCallback16(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                          std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, PixelCallback callback,
                          qvx::Word user);

// Shared members. The transparent blit's alpha blend and the ink blits use
// the 5-6-5 layout when the source's depth is 16, else 5-5-5; colour
// replacement packs by the surface's depth in the same way; row conversion
// takes the 15-bit converters when the source's depth is 15, else the 16-bit ones.
void BlitTransparent(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                     std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h);
void BlitTransparentInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                        std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t ink,
                        qvx::Word parameter);
void BlitOpaqueInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                   std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t ink,
                   qvx::Word parameter);
void MirrorRows(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t rowStep, std::int32_t w,
                std::int32_t h);
void ReplaceColor(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                  std::int32_t rowBytes, std::uint32_t newColour, std::uint32_t oldColour);
void ConvertRows(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, std::int32_t destinationRowBytes,
                 const SurfaceDescriptor* s, std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h);
std::uint32_t CompressedSize(std::uint8_t* form, const std::uint8_t* pixels, std::int32_t w, std::int32_t h,
                             std::int32_t rowStep, std::uint32_t transparentValue);
void Compress(std::uint8_t* form, const std::uint8_t* pixels, std::int32_t w, std::int32_t h,
              std::int32_t rowStep, std::uint32_t transparentValue);

// Compressed-source members (ops 3 to 6), shared.
void CompressedBlitTransparent(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                               std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h);
void CompressedBlitOpaque(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                          std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h);
void CompressedBlitTransparentInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy,
                                  const SurfaceDescriptor* s, std::int32_t sx, std::int32_t sy, std::int32_t w,
                                  std::int32_t h, std::int32_t ink, qvx::Word parameter);
void CompressedBlitOpaqueInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                             std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t ink,
                             qvx::Word parameter);

// Companion tables' members, shared: raw words, never converted.
std::uint32_t FetchPixel(const std::uint8_t** position);
void StretchRow(const std::uint8_t* source, std::uint8_t* destination, std::int32_t sourceCount,
                std::int32_t destinationCount, std::uint32_t step);
void StretchRowClipped(const std::uint8_t* source, std::uint8_t* destination, std::int32_t sourceCount,
                       std::int32_t destinationCount, std::uint32_t step, std::int32_t destinationX,
                       std::int32_t clipLeft, std::int32_t clipRight);

// Converters of 15-bit sources (the PixelConverterTable of format 1)...
void Convert15To8(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette);
void Convert15To16(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*);
void Convert15To24(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*);
void Convert15To32(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*);
// ... and of 16-bit sources (format 2).
void Convert16To8(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette);
void Convert16To15(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*);
void Convert16To24(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*);
void Convert16To32(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*);
// Between equal depths nothing is converted.
void ConvertNothing(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*);

}  // namespace qvx::pixel::p16
