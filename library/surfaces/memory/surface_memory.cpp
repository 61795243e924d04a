#include "surfaces/memory/surface_memory.h"

#include <algorithm>

#include "pixel/routine_table.h"
#include "qvx/memory.h"

namespace qvx::lib {

std::optional<std::size_t> CheckedBlockSize(std::int64_t pitch, std::int64_t rows, std::int64_t extra) {
  if (pitch < 0 || rows < 0 || extra < 0 || pitch > kLargestBlock || rows > kLargestBlock) return std::nullopt;
  const std::int64_t size = pitch * rows + extra;
  if (size > kLargestBlock) return std::nullopt;
  return static_cast<std::size_t>(size);
}

std::optional<std::int32_t> PaddedPitch(std::int32_t width, std::int32_t depth) {
  if (width < 0 || depth < 1 || depth > 32) return std::nullopt;
  const std::int64_t bits = depth == 15 ? 16 : depth;
  const std::int64_t pitch = ((static_cast<std::int64_t>(width) * bits + 31) & ~std::int64_t{31}) / 8;
  if (pitch > kLargestBlock) return std::nullopt;
  return static_cast<std::int32_t>(pitch);
}

std::uint8_t* AlignedTo8(void* block) {
  const auto address = reinterpret_cast<std::uintptr_t>(block);
  return reinterpret_cast<std::uint8_t*>((address + 7) & ~std::uintptr_t{7});
}

bool TakeAlignedBlock(cSurfaceImplementation& surface, std::size_t size) {
  void* block = nullptr;
  if (!AllocMemory(size, &block)) return false;
  surface.allocation = static_cast<std::uint8_t*>(block);
  std::uint8_t* first = AlignedTo8(block);
  surface.pixels = surface.rowStep < 0 && surface.height > 0
                       ? first + static_cast<std::intptr_t>(surface.height - 1) * surface.pitch
                       : first;
  return true;
}

bool HasPlainPixels(const SurfaceDescriptor& surface) {
  return surface.routines && !qvx::pixel::IsCompressedRoutineRow(surface.routines);
}

bool HoldsRunForm(const SurfaceDescriptor& surface) {
  return surface.routines && qvx::pixel::IsCompressedRoutineRow(surface.routines);
}

std::uint8_t* LowestRow(const SurfaceDescriptor& surface) {
  if (surface.rowStep >= 0 || surface.height <= 0) return surface.pixels;
  return surface.pixels + static_cast<std::intptr_t>(surface.height - 1) * surface.rowStep;
}

std::optional<SurfaceRect> ClipToClipRect(const SurfaceDescriptor& surface, std::int32_t x, std::int32_t y,
                                          std::int32_t width, std::int32_t height) {
  const std::int64_t left = std::max<std::int64_t>(x, surface.clipLeft);
  const std::int64_t top = std::max<std::int64_t>(y, surface.clipTop);
  const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + width, surface.clipRight);
  const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + height, surface.clipBottom);
  if (left >= right || top >= bottom) return std::nullopt;
  return SurfaceRect{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                     static_cast<std::int32_t>(right - left), static_cast<std::int32_t>(bottom - top)};
}

}  // namespace qvx::lib
