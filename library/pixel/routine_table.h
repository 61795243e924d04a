// The per-format rows of pixel routines. Surfaces point at the row of their
// format; every blit takes its routines from the source's row.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/surface_descriptor.h"

// Called per pixel by the callback blits with (destination colour, source
// colour, user value); returns the colour to store.
using PixelCallback = COLORREF32(WINAPI*)(COLORREF32 destination, COLORREF32 source, qvx::Word user);

using SetPixelRoutine = void (*)(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, COLORREF32 colour);
using GetPixelRoutine = std::uint32_t (*)(const SurfaceDescriptor* d, std::int32_t x, std::int32_t y);
using FillRoutine = void (*)(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t rowStep,
                             std::int32_t w, std::int32_t h, std::uint32_t value);
using BlitRoutine = void (*)(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                             std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h);
using BlitInkRoutine = void (*)(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                                std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t ink,
                                qvx::Word parameter);
using BlitCallbackRoutine = void (*)(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy,
                                     const SurfaceDescriptor* s, std::int32_t sx, std::int32_t sy, std::int32_t w,
                                     std::int32_t h, PixelCallback callback, qvx::Word user);
using MirrorRowsRoutine = void (*)(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t rowStep,
                                   std::int32_t w, std::int32_t h);
using ReplaceColorRoutine = void (*)(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t w,
                                     std::int32_t h, std::int32_t rowBytes, std::uint32_t newValue,
                                     std::uint32_t oldValue);
using ConvertRowsRoutine = void (*)(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy,
                                    std::int32_t destinationRowBytes, const SurfaceDescriptor* s, std::int32_t sx,
                                    std::int32_t sy, std::int32_t w, std::int32_t h);
using CompressedSizeRoutine = std::uint32_t (*)(std::uint8_t* form, const std::uint8_t* pixels, std::int32_t w,
                                                std::int32_t h, std::int32_t rowStep,
                                                std::uint32_t transparentValue);
using CompressRoutine = void (*)(std::uint8_t* form, const std::uint8_t* pixels, std::int32_t w, std::int32_t h,
                                 std::int32_t rowStep, std::uint32_t transparentValue);

// Fourteen routines in this order; a compressed-source row holds only the
// four blits (ops 3 to 6) and must not be asked for the others.
struct PixelRoutineRow {
  SetPixelRoutine setPixel = nullptr;  // 0
  GetPixelRoutine getPixel = nullptr;  // 1
  FillRoutine fill = nullptr;  // 2
  BlitRoutine blitTransparent = nullptr;  // 3
  BlitInkRoutine blitTransparentInk = nullptr;  // 4
  BlitRoutine blitOpaque = nullptr;  // 5
  BlitInkRoutine blitOpaqueInk = nullptr;  // 6
  BlitCallbackRoutine blitTransparentCallback = nullptr;  // 7
  BlitCallbackRoutine blitOpaqueCallback = nullptr;  // 8
  MirrorRowsRoutine mirrorRows = nullptr;  // 9
  ReplaceColorRoutine replaceColor = nullptr;  // 10
  ConvertRowsRoutine convertRows = nullptr;  // 11
  CompressedSizeRoutine compressedSize = nullptr;  // 12
  CompressRoutine compress = nullptr;  // 13
};
QVX_ASSERT_SIZE_I686(PixelRoutineRow, 56);

// A compressed-source row has the shape of a plain row with only ops 3 to 6.
using CompressedRoutineRow = PixelRoutineRow;

// Returns the raw value of the pixel at *position and moves it on by one pixel.
using PixelFetchRoutine = std::uint32_t (*)(const std::uint8_t** position);
// Point-samples a row of sourceCount pixels into destinationCount pixels;
// step = (destination width << 16) / source width.
using StretchRowRoutine = void (*)(const std::uint8_t* source, std::uint8_t* destination,
                                   std::int32_t sourceCount, std::int32_t destinationCount, std::uint32_t step);
// As StretchRowRoutine, with `destination` addressing column destinationX and
// only columns in [clipLeft, clipRight) written.
using StretchRowClippedRoutine = void (*)(const std::uint8_t* source, std::uint8_t* destination,
                                          std::int32_t sourceCount, std::int32_t destinationCount,
                                          std::uint32_t step, std::int32_t destinationX, std::int32_t clipLeft,
                                          std::int32_t clipRight);
// Converts `count` pixels of one format into another. `palette` is the 8-bit
// side's palette (the source's or the destination's), else unused.
using PixelConverterRoutine = void (*)(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count,
                                       SharedPalette* palette);

// The converters of one source format, indexed by the destination format,
// then a null entry. The source's own format has a converter that does nothing.
struct PixelConverterTable {
  PixelConverterRoutine converters[6];
};

namespace qvx::pixel {

// The row of a format index (0..4), and the compressed-source row.
const PixelRoutineRow* RoutineRowOf(std::int32_t formatIndex);
const CompressedRoutineRow* CompressedRoutineRowOf(std::int32_t formatIndex);
// Whether a row is one of the compressed-source rows: on such a row only the
// four blits (ops 3 to 6) exist, and every other operation must be refused
// or done on an expanded copy.
bool IsCompressedRoutineRow(const PixelRoutineRow* row);

PixelFetchRoutine PixelFetchRoutineOf(std::int32_t formatIndex);
StretchRowRoutine StretchRowRoutineOf(std::int32_t formatIndex);
StretchRowClippedRoutine StretchRowClippedRoutineOf(std::int32_t formatIndex);
const PixelConverterTable* PixelConverterTableOf(std::int32_t formatIndex);

// The MMX bit that the surface constructor copied from the processor
// feature word: the ink blits read the destination's, the alpha blend of
// the transparent blit the source's.
inline bool UsesMmx(const SurfaceDescriptor* surface) { return (surface->flags & kFeatureMmx) != 0; }

}  // namespace qvx::pixel
