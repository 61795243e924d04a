/*
 * Gives surfaces a pixel block of their own and moves that block to and from files. The allocation
 * field holds the address to free, while pixels is where the rows begin, which can lie a few bytes
 * further on for alignment. Creating and resizing share the same size computation, and both refuse
 * sizes it cannot represent.
 */
#include "surfaces/memory/buffer_surface.h"

#include <new>

#include "qvx/files.h"
#include "qvx/memory.h"
#include "surfaces/memory/surface_memory.h"

namespace lib = qvx::lib;

cBufferSurface::~cBufferSurface() {
  // FreeMemory takes the address of a void pointer, hence the local copy.
  void* block = allocation;
  FreeMemory(&block);
  allocation = nullptr;
  pixels = nullptr;
}

void* cBufferSurface::DeletingDestructor(std::uint32_t flags) {
  this->~cBufferSurface();
  if (flags & 1) ::operator delete(static_cast<void*>(this));
  return this;
}

cSurfaceImplementation* cBufferSurface::CreateSimilar(std::int32_t newWidth, std::int32_t newHeight) {
  const std::optional<std::int32_t> newPitch = lib::PaddedPitch(newWidth, depth);
  // A width of 5 at 24 bits is 15 bytes, padded to a pitch of 16; the 7 extra bytes leave room to
  // align the first row.
  const std::optional<std::size_t> size = newPitch ? lib::CheckedBlockSize(*newPitch, newHeight, 7) : std::nullopt;
  if (!size) return nullptr;
  auto* made = new (std::nothrow) cBufferSurface;
  if (!made) return nullptr;
  made->InitFromPrototype(this, newWidth, newHeight, *newPitch);
  // A prototype that stores its rows top-down but calls itself bottom-up (an
  // alpha view over a bottom-up plane) gives a plain top-down surface.
  if (made->rowStep >= 0) made->orientation = 0;
  if (!lib::TakeAlignedBlock(*made, *size)) {
    made->Release();
    return nullptr;
  }
  return made;
}

// The new block is obtained before any field changes, so a failure leaves the surface and its
// pixels as they were.
qvx::Bool32 cBufferSurface::Resize(std::int32_t newWidth, std::int32_t newHeight) {
  const std::optional<std::int32_t> newPitch = lib::PaddedPitch(newWidth, depth);
  const std::optional<std::size_t> size = newPitch ? lib::CheckedBlockSize(*newPitch, newHeight, 7) : std::nullopt;
  void* block = nullptr;
  if (!size || !AllocMemory(*size, &block)) return 0;
  pitch = *newPitch;
  rowStep = *newPitch;
  orientation = 0;
  width = newWidth;
  height = newHeight;
  clipLeft = 0;
  clipTop = 0;
  clipRight = newWidth;
  clipBottom = newHeight;
  void* old = allocation;
  FreeMemory(&old);
  allocation = static_cast<std::uint8_t*>(block);
  pixels = lib::AlignedTo8(block);
  FreeAlphaChannel();
  return 1;
}

// Starts from the lowest row, so a bottom-up surface covers the same block. Rows come in memory
// order with their padding, so the file must match this surface's pitch, height and direction.
qvx::Bool32 cBufferSurface::ReadPixels(HANDLE file) {
  if (!allocation) return 0;
  const auto bytes = static_cast<std::uint32_t>(pitch) * static_cast<std::uint32_t>(height);
  return ReadFileBytes(file, lib::LowestRow(*this), bytes) == 0;
}

qvx::Bool32 cBufferSurface::WritePixels(HANDLE file) {
  if (!allocation) return 0;
  const auto bytes = static_cast<std::uint32_t>(pitch) * static_cast<std::uint32_t>(height);
  return WriteFileBytes(file, lib::LowestRow(*this), bytes) == 0;
}
