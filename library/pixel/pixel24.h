// The 24-bit pixel routines: three bytes blue, green, red per pixel; the raw
// value is B | G << 8 | R << 16, a COLORREF with red and blue exchanged.
// Loops read all but the last pixel of a row as 4-byte words masked to 24
// bits and the last one exactly, so no access passes a row's last byte.
#pragma once

#include <cstdint>

#include "pixel/routine_table.h"

namespace qvx::pixel::p24 {

// Row members (op 5 is the shared row copier).
void SetPixel(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, COLORREF32 colour);
std::uint32_t GetPixel(const SurfaceDescriptor* d, std::int32_t x, std::int32_t y);
void Fill(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t rowStep, std::int32_t w,
          std::int32_t h, std::uint32_t colour);
void BlitTransparent(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                     std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h);
void BlitTransparentInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                        std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t ink,
                        qvx::Word parameter);
void BlitOpaqueInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                   std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t ink,
                   qvx::Word parameter);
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

// Compressed-source members (ops 3 to 6).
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

// Converters of 24-bit sources (the PixelConverterTable of format 3).
void ConvertTo8(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette);
void ConvertTo15(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*);
void ConvertTo16(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*);
void ConvertTo24(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*);
void ConvertTo32(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*);

}  // namespace qvx::pixel::p24
