// The filter base: construction, the default answers, and the palette and
// row-size helpers that filters call while they read a description.
#include "qvx/filter_impl.h"

#include <cstddef>
#include <cstring>

#include "filters/filter_conversion.h"
#include "qvx/memory.h"

// The table as objects hold it: slot 0, not the compiler's table head.
QVX_EXPORT_VTABLE(CFilterImpl_vtable, 11CFilterImpl);
QVX_DECLARE_TABLE_HEAD(filterTableHead, 11CFilterImpl);

// Sets up an object in memory the caller provides. One frame is the starting count, so a filter
// for single images need not set it; the sizes stay 0 until a description is read.
CFilterImpl* CFilterImpl_Construct(CFilterImpl* self) {
  qvx::SetTableFromHead(self, filterTableHead);
  self->width = 0;
  self->height = 0;
  self->depth = 0;
  self->bytesPerRow = 0;
  self->bytesPerPixel = 0;
  self->conversion = FilterConversion{};
  self->frameCount = 1;
  self->currentFrame = 0;
  self->flags = 0;
  self->options = 0;
  self->palette = nullptr;
  self->hasAlpha = 0;
  return self;
}

// Releases what the object holds, not the object's own memory.
void CFilterImpl_Destruct(CFilterImpl* self) {
  qvx::FreeBlock(self->palette);
  qvx::lib::DropConversion(self->conversion);
}

// Bit 0 of `flags` asks for the object's memory to be freed as well. FreeMemory takes the address
// of a pointer, hence the local copy; the returned pointer is then only a value and must not be
// followed.
void* CFilterImpl::DeletingDestructor(std::uint32_t flags) {
  this->~CFilterImpl();
  if (flags & 1) {
    void* self = this;
    FreeMemory(&self);
  }
  return this;
}

std::uint32_t CFilterImpl::GetWritableDepths() { return qvx::kWritableAll; }

std::uint32_t CFilterImpl::WriteImage(COutputFile*, const std::uint8_t*, std::int32_t, std::int32_t, std::int32_t,
                                      std::int32_t, const LOGPALETTE*, const void*, std::int32_t) {
  return qvx::kFilterUnsupported;
}

std::int32_t CFilterImpl::GetBytesPerRow() { return bytesPerRow; }
// Relies on ComputeRowBytes having run for the current width and depth; before that the result is
// 0.
std::int32_t CFilterImpl::GetImageBytes() { return bytesPerRow * height; }
LOGPALETTE* CFilterImpl::GetPalette() { return palette; }
qvx::Bool32 CFilterImpl::HasAlpha() { return hasAlpha; }
std::int32_t CFilterImpl::GetFrameCount() { return frameCount; }
std::uint32_t CFilterImpl::GetFlags() { return flags; }
std::uint32_t CFilterImpl::GetOptions(qvx::Word) { return options; }

// Right and bottom are exclusive, as usual for a RECT.
void CFilterImpl::GetRect(RECT* rect) {
  if (rect) SetRect(rect, 0, 0, width, height);
}

std::uint32_t CFilterImpl::BeginFrames(COutputFile*, std::int32_t, std::int32_t, std::int32_t, qvx::Word, qvx::Word,
                                       qvx::Word, qvx::Word, qvx::Word, qvx::Word) {
  return qvx::kFilterUnsupported;
}

std::uint32_t CFilterImpl::WriteFrame(COutputFile*, const std::uint8_t*, const std::uint8_t*, std::int32_t,
                                      std::int32_t, std::int32_t, std::int32_t, qvx::Word, qvx::Word, qvx::Word,
                                      qvx::Word, qvx::Word) {
  return qvx::kFilterUnsupported;
}

// An existing block is reused but cleared, so the size has to be set before the colours are filled
// in. A count of -1 becomes 0, and 300 becomes 256.
qvx::Bool32 CFilterImpl::SetPaletteSize(std::int32_t count) {
  if (!palette && !qvx::lib::AllocatePalette(palette)) return 0;
  std::memset(palette, 0, qvx::lib::kFilterPaletteBytes);
  palette->palVersion = qvx::kFilterPaletteVersion;
  // The block holds 256 entries: a larger count would send readers past it.
  palette->palNumEntries = static_cast<WORD>(count < 0 ? 0 : count > 256 ? 256 : count);
  return 1;
}

void CFilterImpl::ComputeRowBytes() {
  // The + 1 makes 15 bits count as 2 bytes: (15 + 1) / 8 = 2. Depths of 1 and 4 give 0, as a pixel
  // there is less than a byte.
  bytesPerPixel = (depth + 1) / 8;
  // Only 1-bit rows are padded to 16-bit words: 17 pixels take (32 >> 4) * 2 = 4 bytes. 4-bit rows
  // end on a whole byte, so 5 pixels take 3, and the deeper rows have no padding; they are not the
  // 32-bit aligned rows of a Windows DIB.
  switch (depth) {
    case 1:
      bytesPerRow = ((width + 15) >> 4) * 2;
      break;
    case 4:
      bytesPerRow = (width + 1) >> 1;
      break;
    case 15:
    case 16:
      bytesPerRow = 2 * width;
      break;
    case 24:
      bytesPerRow = 3 * width;
      break;
    case 32:
      bytesPerRow = 4 * width;
      break;
    default:
      bytesPerRow = (width * depth + 7) / 8;
      break;
  }
}
