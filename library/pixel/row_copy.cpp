#include "pixel/row_copy.h"

#include <cstring>

#include "pixel/simd.h"

namespace qvx::pixel {

namespace {

// Below this a row is copied inline; longer rows go to the C library's move,
// which is as fast as its bulk copy.
constexpr std::size_t kInlineCopyLimit = 1024;

bool Disjoint(const std::uint8_t* a, const std::uint8_t* b, std::size_t length) {
  const auto x = reinterpret_cast<std::uintptr_t>(a);
  const auto y = reinterpret_cast<std::uintptr_t>(b);
  return x + length <= y || y + length <= x;
}

}  // namespace

void RowCopyKernel(const std::uint8_t* source, std::uint8_t* destination, std::size_t length,
                   std::intptr_t sourceStep, std::intptr_t destinationStep, std::int32_t rows) {
  if (rows <= 0 || length == 0) return;
  const auto signedLength = static_cast<std::intptr_t>(length);
  // Rows that touch each other in both surfaces, in the same order, form one
  // block: moving it at once is what the row-by-row move would produce, and
  // a whole surface then copies at the C library's bulk speed.
  if (sourceStep == destinationStep && (sourceStep == signedLength || sourceStep == -signedLength)) {
    const std::intptr_t lowest = sourceStep > 0 ? 0 : static_cast<std::intptr_t>(rows - 1) * sourceStep;
    std::memmove(destination + lowest, source + lowest, length * static_cast<std::size_t>(rows));
    return;
  }
  for (std::int32_t row = 0; row < rows; ++row) {
    // Rows of different surfaces never overlap; rows moved inside one
    // surface may, and then take the overlap-safe move.
    if (length < kInlineCopyLimit && Disjoint(source, destination, length)) {
      CopyBytes(destination, source, length);
    } else {
      std::memmove(destination, source, length);
    }
    source += sourceStep;
    destination += destinationStep;
  }
}

void BlitOpaqueRoutine(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                       std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h) {
  if (w <= 0 || h <= 0) return;
  const auto length = static_cast<std::size_t>(w) * static_cast<std::size_t>(s->bytesPerPixel);
  RowCopyKernel(s->PixelAddress(sx, sy), d->PixelAddress(dx, dy), length, s->rowStep, d->rowStep, h);
}

void MoveRectInMemory(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, std::int32_t sx, std::int32_t sy,
                      std::int32_t w, std::int32_t h) {
  if (w <= 0 || h <= 0) return;
  const auto length = static_cast<std::size_t>(w) * static_cast<std::size_t>(d->bytesPerPixel);
  // Row numbers, not addresses, decide: when the destination lies lower in
  // the picture its bottom row is written first, in either storage order.
  // Within a row the move itself is overlap-safe.
  const bool bottomRowFirst = sy < dy;
  if (bottomRowFirst) {
    const std::int32_t last = h - 1;
    RowCopyKernel(d->PixelAddress(sx, sy + last), d->PixelAddress(dx, dy + last), length, -d->rowStep,
                  -d->rowStep, h);
  } else {
    RowCopyKernel(d->PixelAddress(sx, sy), d->PixelAddress(dx, dy), length, d->rowStep, d->rowStep, h);
  }
}

}  // namespace qvx::pixel
