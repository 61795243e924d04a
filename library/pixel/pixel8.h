// The 8-bit pixel routines: a pixel is an index into the surface's
// SharedPalette. Members of the 8-bit row, of the 8-bit compressed-source
// row and of the companion tables, and the routines that the surface
// classes and the image bank call directly.
#pragma once

#include <cstdint>

#include "pixel/routine_table.h"

namespace qvx::pixel::p8 {

// Row members (op 5 is the shared row copier).
// Bit 24 set: the low byte is the index; otherwise the COLORREF's nearest index.
void SetPixel(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, COLORREF32 colour);
std::uint32_t GetPixel(const SurfaceDescriptor* d, std::int32_t x, std::int32_t y);
void Fill(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t rowStep, std::int32_t w,
          std::int32_t h, std::uint32_t index);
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
// The row's op-10 entry: the replace-colour routine below, taking indices;
// the row-bytes argument of the other depths plays no part.
void ReplaceColorEntry(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                       std::int32_t rowBytes, std::uint32_t newIndex, std::uint32_t oldIndex);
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

// Converters of 8-bit sources (the PixelConverterTable of format 0), through
// the source's palette.
void ConvertTo8(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette);
void ConvertTo15(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette);
void ConvertTo16(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette);
void ConvertTo24(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette);
void ConvertTo32(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette);

}  // namespace qvx::pixel::p8

// Called directly by the surface classes and the image bank, not through the row.
namespace qvx::pixel {

// Replaces every index `oldIndex` of the w x h rectangle at (x, y) by `newIndex`.
void ReplaceColorRoutine8(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                          std::uint32_t newIndex, std::uint32_t oldIndex);
// Replaces every index i of the w x h rectangle at (0, 0) by table[i]; a null
// table does nothing. Rows advance by `rowStep`.
void RemapIndicesRoutine(SurfaceDescriptor* d, std::int32_t rowStep, std::int32_t w, std::int32_t h,
                         const std::uint8_t* table);
// 16-colour image data into 8-bit rows of (w + 1) & ~1 bytes, written one
// after another: values 0-7 stay, 8-15 become 248-255. With `mask`, the mask
// that follows the image data stores index 0 where its bit is set and turns
// a stored 0 into `substitute` where it is clear, so opaque black stays
// opaque.
// Planar: per row four bit planes of ((w + 15) & ~15) / 8 bytes, leftmost
// pixel in bit 7; the mask is one such plane per row.
void ConvertPlanar16To8(std::uint8_t* destination, const std::uint8_t* source, std::int32_t w, std::int32_t h,
                        qvx::Bool32 mask, std::uint8_t substitute);
// Packed: rows of ((w + 3) & ~3) / 2 bytes, high nibble first; the mask has
// the same layout, and the top bit of a pixel's nibble is its mask bit.
void ConvertPacked4To8(std::uint8_t* destination, const std::uint8_t* source, std::int32_t w, std::int32_t h,
                       qvx::Bool32 mask, std::uint8_t substitute);

}  // namespace qvx::pixel
