// The pixel loops that run on vector lanes, and which variant of them runs.
//
// Each kernel exists once per variant: the SSE2 one, which both targets
// always have, and an AVX2 one chosen once at library attach when the
// processor has it. Both give the same pixels, those of the word formulas
// beside each loop; only their speed differs. The rows of pixel routines
// stay constant and call through the selected table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pixel/pixel_rect.h"

namespace qvx::pixel {

enum class VectorLevel : std::uint32_t {
  kSse2 = 0,
  kAvx2 = 1,
};


using RectKernel = void (*)(const PixelRect& r);
// Copies the source pixels whose raw value is not `key`.
using KeyedRectKernel = void (*)(const PixelRect& r, std::uint32_t key);
// n 16-bit words of a blend by the destination weight k (0..128): per field
// (s x (128 - k) + d x k) >> 7.
using Blend16Kernel = void (*)(const std::uint8_t* s, std::uint8_t* d, std::int32_t n, std::uint32_t k);
// The same, leaving the destination where the source word is `key`.
using BlendKeyed16Kernel = void (*)(const std::uint8_t* s, std::uint8_t* d, std::int32_t n, std::uint32_t k,
                                    std::uint16_t key);
// n 32-bit pixels packed into 16-bit words.
using Pack16Kernel = void (*)(const std::uint8_t* s, std::uint8_t* d, std::int32_t n);
// `bytes` bytes from p set to the raw value's low pixelBytes bytes, pixel
// after pixel; bytes is a multiple of pixelBytes.
using FillKernel = void (*)(std::uint8_t* p, std::size_t bytes, std::uint32_t raw, std::int32_t pixelBytes);

// The loops of one variant. Arrays of two are indexed by the 16-bit layout:
// 0 for 5-5-5, 1 for 5-6-5.
struct VectorKernels {
  // Transparent blits without an alpha plane, indexed by bytes per pixel - 1.
  KeyedRectKernel transparent[4];
  // Transparent blits through the source's alpha plane: 0 leaves the
  // destination, 255 copies the source pixel, other alphas blend.
  RectKernel alpha32Plain;
  RectKernel alpha32Mmx;
  RectKernel alpha24;
  RectKernel alpha16[2];
  Blend16Kernel blend16[2];
  BlendKeyed16Kernel blendKeyed16[2];
  // Only the word 0 packs to 0: any other that would is stored as 1.
  Pack16Kernel packNonZero16[2];
  FillKernel fill;
};

// The slot of a 15/16-bit layout in the kernels' arrays.
template <class Layout>
inline constexpr std::int32_t kLayoutSlot = Layout::kDepth == 16 ? 1 : 0;

// The kernels of the selected level; SSE2 until a level is selected.
const VectorKernels& Kernels();
// Selects the kernels of `level`, which the processor must have.
void SelectVectorLevel(VectorLevel level);
VectorLevel SelectedVectorLevel();

// The tables themselves (vector_kernels_*.cpp).
extern const VectorKernels kSse2Kernels;
extern const VectorKernels kAvx2Kernels;

}  // namespace qvx::pixel
