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
  SetPixelRoutine setPixel;                           // 0
  GetPixelRoutine getPixel;                           // 1
  FillRoutine fill;                                   // 2
  BlitRoutine blitTransparent;                        // 3
  BlitInkRoutine blitTransparentInk;                  // 4
  BlitRoutine blitOpaque;                             // 5
  BlitInkRoutine blitOpaqueInk;                       // 6
  BlitCallbackRoutine blitTransparentCallback;        // 7
  BlitCallbackRoutine blitOpaqueCallback;             // 8
  MirrorRowsRoutine mirrorRows;                       // 9
  ReplaceColorRoutine replaceColor;                   // 10
  ConvertRowsRoutine convertRows;                     // 11
  CompressedSizeRoutine compressedSize;               // 12
  CompressRoutine compress;                           // 13
};
QVX_ASSERT_SIZE_I686(PixelRoutineRow, 56);

namespace qvx::pixel {

// The row of a format index (0..4), and the compressed-source row.
const PixelRoutineRow* RoutineRowOf(std::int32_t formatIndex);
const PixelRoutineRow* CompressedRoutineRowOf(std::int32_t formatIndex);

}  // namespace qvx::pixel
