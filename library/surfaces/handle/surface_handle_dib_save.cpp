// Saving a surface as a DIB in the caller's memory, into an open file, or
// as a BMP file. Rows are written bottom-up; 15-bit surfaces become 16-bit
// BI_RGB DIBs and 16-bit surfaces carry the 5-6-5 masks.
#include <cstring>

#include "qvx/dib.h"
#include "qvx/errors.h"
#include "qvx/files.h"
#include "qvx/surface_handle.h"
#include "qvx/text.h"
#include "surfaces/memory/dib_layout.h"
#include "surfaces/memory/dib_surface.h"
#include "palettes/shared_palette.h"
#include "surfaces/memory/surface_memory.h"
#include "surfaces/handle/surface_handle_ownership.h"

namespace lib = qvx::lib;

namespace {

// Makes SaveDib stop after the header and colour table, before it uses the bits pointer.
constexpr std::uint32_t kSaveHeaderOnly = 0x1;
constexpr std::uint32_t kSaveAlphaInFourthByte = 0x2;
// Red, green and blue, in the order in which BI_BITFIELDS expects its masks after the header.
constexpr std::uint32_t kMasks565[3] = {0xF800, 0x07E0, 0x001F};

bool IsSurfaceDepth(std::int32_t depth) {
  return depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

// A positive biHeight is what marks a DIB as bottom-up. BI_RGB at 16 bits means 5-5-5, which suits
// a 15-bit surface; the 5-6-5 layout has to be declared with BI_BITFIELDS and masks.
void FillHeader(const cSurfaceImplementation& surface, BITMAPINFOHEADER& header) {
  header = BITMAPINFOHEADER{};
  header.biSize = lib::kDibHeaderBytes;
  header.biWidth = surface.width;
  header.biHeight = surface.height;
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(surface.depth == 15 ? 16 : surface.depth);
  header.biCompression = surface.depth == 16 ? BI_BITFIELDS : BI_RGB;
  // DIB rows are padded to four bytes, so the size comes from the pitch: a 24-bit row of 5 pixels
  // takes 16 bytes, not 15.
  header.biSizeImage = static_cast<DWORD>(GetDibPitch(surface.width, surface.depth)) * surface.height;
}

// The memory behind the header must have room for what is written here: three masks for 16 bits,
// or 256 colours for 8 bits. Depths 15, 24 and 32 write nothing.
void FillColorTable(cSurfaceImplementation& surface, BITMAPINFO& info) {
  if (surface.depth == 16) {
    std::memcpy(info.bmiColors, kMasks565, sizeof kMasks565);
    return;
  }
  if (surface.depth > 8) return;
  const std::int32_t count = 1 << surface.depth;
  // Zeroed first, so entries that the surface does not supply come out black.
  PALETTEENTRY entries[256] = {};
  surface.GetPaletteEntries(entries, 0, count);
  lib::PaletteEntriesToRGBQuads(entries, info.bmiColors, count);
}

// Only 32-bit pixels have a fourth byte, which a loaded DIB gives back as
// the alpha plane: the surface's plane when asked for and there is one,
// else opaque, so that an opaque surface does not come back transparent.
void WriteFourthBytes(const cSurfaceImplementation& surface, cSurfaceImplementation& dib, bool alphaPlane) {
  if (surface.depth != 32 || dib.depth != 32) return;
  const lib::SurfaceLock lock(&dib);
  if (!lock) return;
  const bool fromPlane = alphaPlane && surface.alpha;
  // Both row addresses are asked for again on each row, so the plane and the DIB may differ in row
  // order and row step. Adding 3 reaches the fourth byte of the first pixel.
  for (std::int32_t y = 0; y < surface.height; ++y) {
    const std::uint8_t* alpha = fromPlane ? surface.AlphaAddress(0, y) : nullptr;
    std::uint8_t* pixel = dib.PixelAddress(0, y) + 3;
    for (std::int32_t x = 0; x < surface.width; ++x, pixel += 4) *pixel = alpha ? alpha[x] : 0xFF;
  }
}

// Writing single bytes makes the result independent of alignment, which matters for the fields at
// 2 and 10 in the file header. The value 1078 becomes 36 04 00 00.
void PutLittleEndian(std::uint8_t* at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The surface as a packed DIB in a new block; 0 or the error.
std::uint32_t PackDib(cSurfaceHandle& handle, std::uint32_t flags, lib::PackedDibBlock& block, std::uint32_t& size) {
  // Validity is tested before the surface is measured. A DIB size of 0 is reported in the same way
  // as a failed allocation.
  if (!handle.IsValid()) return qvx::SurfaceErrorInvalid;
  size = handle.GetDibSize();
  if (size == 0 || !block.Allocate(size)) return qvx::LibErrorNoMemory;
  // The bits start right behind the header and table, so the whole block can be written in one
  // piece. If SaveDib refuses, the reason is taken from the handle's lastError.
  const std::uint32_t headerSize = GetDibHeaderSize(handle.implementation->depth);
  if (!handle.SaveDib(block.info(), block.bytes() + headerSize, flags)) return handle.lastError;
  return 0;
}

}  // namespace

// The caller provides all the memory: info with room for the colour table and, unless only the
// header is wanted, bits for biSizeImage bytes. No sizes are passed in, so they cannot be checked
// here.
qvx::Bool32 cSurfaceHandle::SaveDib(BITMAPINFO* info, void* bits, std::uint32_t flags) {
  if (!info) return lib::RefuseWith(*this, qvx::SurfaceErrorInvalid);
  if (implementation->IsScreenDC()) return lib::RefuseWith(*this, qvx::SurfaceErrorUnsupported);
  // An empty surface has nothing that a DIB could describe.
  if (!IsSurfaceDepth(implementation->depth) || implementation->width < 1 || implementation->height < 1) {
    return lib::RefuseWith(*this, qvx::SurfaceErrorInvalid);
  }
  FillHeader(*implementation, info->bmiHeader);
  FillColorTable(*implementation, *info);
  if (flags & kSaveHeaderOnly) return 1;

  // The caller's memory is wrapped as a surface, so an ordinary blit fills it in the layout the
  // header has just declared. The fourth bytes are written after the blit so that their values are
  // the ones that remain.
  cDIBSurface dib(info, bits, true);
  if (dib.depth == 0) return lib::RefuseWith(*this, qvx::SurfaceErrorInvalid);
  implementation->Blit(&dib, 0, 0, 0, 0, implementation->width, implementation->height, 0, 0, 0, 0);
  WriteFourthBytes(*implementation, dib, (flags & kSaveAlphaInFourthByte) != 0);
  return 1;
}

// Writes the DIB without a "BM" header at the file's current position, a form that
// LoadBmpFromHandle also accepts. The caller keeps the file open.
qvx::Bool32 cSurfaceHandle::SaveBmpToHandle(HANDLE file, std::uint32_t flags) {
  lib::PackedDibBlock block;
  std::uint32_t size = 0;
  if (const std::uint32_t error = PackDib(*this, flags, block, size)) return lib::RefuseWith(*this, error);
  lastError = WriteFileBytes(file, block.bytes(), size);
  return lastError == 0;
}

qvx::Bool32 cSurfaceHandle::SaveBmpFileW(const wchar_t* name, std::uint32_t flags) {
  HANDLE file = name ? CreateNewFileW(name) : INVALID_HANDLE_VALUE;
  if (file == INVALID_HANDLE_VALUE) return lib::RefuseWith(*this, qvx::LibErrorCreate);
  lib::PackedDibBlock block;
  std::uint32_t size = 0;
  // The file is already open at this point, so a refusal has to close it first.
  if (const std::uint32_t error = PackDib(*this, flags, block, size)) {
    CloseFileHandle(file);
    return lib::RefuseWith(*this, error);
  }
  std::uint8_t fileHeader[lib::kBmpFileHeaderBytes] = {'B', 'M'};
  // The size at 2 counts the whole file, header included. The offset at 10 is the one
  // LoadBmpFromHandle reads back; for an 8-bit surface with 256 colours it is 14 + 40 + 1024 =
  // 1078. The other bytes stay zero from the initializer.
  PutLittleEndian(fileHeader + 2, size + lib::kBmpFileHeaderBytes, 4);
  PutLittleEndian(fileHeader + 10, GetDibHeaderSize(implementation->depth) + lib::kBmpFileHeaderBytes, 4);
  lastError = WriteFileBytes(file, fileHeader, lib::kBmpFileHeaderBytes);
  // The DIB is written only once the header is through, so lastError keeps the first failure.
  if (lastError == 0) lastError = WriteFileBytes(file, block.bytes(), size);
  CloseFileHandle(file);
  return lastError == 0;
}

// The converted name has to live until SaveBmpFileW returns and is freed on both outcomes.
qvx::Bool32 cSurfaceHandle::SaveBmpFileA(const char* name, std::uint32_t flags) {
  if (!name) return SaveBmpFileW(nullptr, flags);
  wchar_t* wide = AnsiToWide(name, kConversionCodePage);
  if (!wide) return lib::RefuseWith(*this, qvx::LibErrorNoMemory);
  const qvx::Bool32 saved = SaveBmpFileW(wide, flags);
  FreeConvertedString(wide);
  return saved;
}
