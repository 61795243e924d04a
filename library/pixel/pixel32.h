// The 32-bit pixel routines: members of the 32-bit row, of the 32-bit
// compressed-source row and of the companion tables. Blue, green and red in
// bytes 0-2; the fourth byte is carried, zeroed or compared as each routine
// says, never read as a colour or an opacity.
#pragma once

#include <cstdint>

#include "pixel/routine_table.h"

namespace qvx::pixel::p32 {

// Row members (ops 0-3, 7-13; op 5 is the shared row copier, ops 4 and 6 are
// the ink blits below).
void SetPixel(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, COLORREF32 colour);
std::uint32_t GetPixel(const SurfaceDescriptor* d, std::int32_t x, std::int32_t y);
void Fill(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t rowStep, std::int32_t w,
          std::int32_t h, std::uint32_t colour);
void BlitTransparent(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                     std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h);
void BlitTransparentCallback(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                             std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h,
                             PixelCallback callback, qvx::Word user);
void BlitOpaqueCallback(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                        std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, PixelCallback callback,
                        qvx::Word user);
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

// Ink blits (ops 4 and 6), from a plain source.
void BlitTransparentInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                        std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t ink,
                        qvx::Word parameter);
void BlitOpaqueInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                   std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t ink,
                   qvx::Word parameter);

// Compressed-source members (ops 3 to 6): the source's pixels are a
// TransparentRunForm of the source's width and height.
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

// Companion tables' members.
std::uint32_t FetchPixel(const std::uint8_t** position);
void StretchRow(const std::uint8_t* source, std::uint8_t* destination, std::int32_t sourceCount,
                std::int32_t destinationCount, std::uint32_t step);
void StretchRowClipped(const std::uint8_t* source, std::uint8_t* destination, std::int32_t sourceCount,
                       std::int32_t destinationCount, std::uint32_t step, std::int32_t destinationX,
                       std::int32_t clipLeft, std::int32_t clipRight);

// Converters of 32-bit sources (the PixelConverterTable of format 4).
void ConvertTo8(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette);
void ConvertTo15(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*);
void ConvertTo16(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*);
void ConvertTo24(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*);
void ConvertTo32(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*);

}  // namespace qvx::pixel::p32
