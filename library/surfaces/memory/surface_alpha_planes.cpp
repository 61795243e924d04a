// The alpha plane of any surface: one byte a pixel, 0 transparent to 255
// opaque. A plane the surface made is owned (kAlphaOwned) and freed with
// it; an attached plane stays its giver's.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "qvx/memory.h"
#include "qvx/surface_implementation.h"
#include "surfaces/memory/surface_memory.h"

namespace {

void ForgetAlpha(cSurfaceImplementation& surface) {
  surface.alpha = nullptr;
  surface.alphaAllocation = nullptr;
  surface.flags &= ~qvx::kAlphaOwned;
}

void FreeOwnedAlpha(cSurfaceImplementation& surface) {
  if (surface.alpha && (surface.flags & qvx::kAlphaOwned)) qvx::FreeBlock(surface.alphaAllocation);
  ForgetAlpha(surface);
}

}  // namespace

void cSurfaceImplementation::AttachAlphaChannel(std::uint8_t* plane, std::int32_t step) {
  FreeOwnedAlpha(*this);
  const std::int32_t magnitude = std::abs(step);
  alpha = plane;
  alphaPitch = magnitude;
  alphaRowStep = step;
  alphaAllocation = plane;
  if (plane && step < 0 && height > 0) alphaAllocation = plane - static_cast<std::intptr_t>(magnitude) * (height - 1);
}

std::uint8_t* cSurfaceImplementation::CreateAlphaChannel() {
  FreeOwnedAlpha(*this);
  alphaPitch = 0;
  alphaRowStep = 0;
  const std::int64_t planePitch = (std::int64_t{width} + 3) & ~std::int64_t{3};
  const std::optional<std::size_t> size = qvx::lib::CheckedBlockSize(planePitch, height, 0);
  std::uint8_t* plane = nullptr;
  if (!size || !qvx::AllocateBlock(std::max<std::size_t>(*size, 1), plane)) return nullptr;
  alpha = plane;
  alphaAllocation = plane;
  alphaPitch = static_cast<std::int32_t>(planePitch);
  alphaRowStep = alphaPitch;
  flags |= qvx::kAlphaOwned;
  return plane;
}

void cSurfaceImplementation::FreeAlphaChannel() { FreeOwnedAlpha(*this); }

std::uint8_t* cSurfaceImplementation::DetachAlphaChannel(std::int32_t* step) {
  std::uint8_t* plane = alpha;
  if (step) *step = alphaRowStep;
  ForgetAlpha(*this);
  return plane;
}

qvx::Bool32 cSurfaceImplementation::CopyAlphaChannel(const std::uint8_t* source, std::int32_t step) {
  if (!source) return 0;
  if (!alpha && !CreateAlphaChannel()) return 0;
  if (step == 0) step = alphaRowStep;
  const std::size_t length = static_cast<std::size_t>(std::min(std::abs(step), alphaPitch));
  for (std::int32_t y = 0; y < height; ++y, source += step) std::memcpy(AlphaAddress(0, y), source, length);
  return 1;
}
