// Loading a surface from a BMP file or a DIB stored without the file
// header. Every size comes from the file, so the header is checked and the
// whole DIB is known to be in the file before a block is sized from it.
#include <cstring>
#include <optional>

#include "qvx/errors.h"
#include "qvx/files.h"
#include "qvx/surface_handle.h"
#include "qvx/text.h"
#include "services/file_extent.h"
#include "surfaces/memory/dib_layout.h"
#include "surfaces/handle/surface_handle_ownership.h"

namespace lib = qvx::lib;

namespace {

// Position, within the 14-byte BMP file header, of the little-endian 32-bit offset from the start
// of the file to the pixel bits.
constexpr std::uint32_t kBitsOffsetAt = 10;
constexpr std::uint32_t kReadForAnyFile = 0;

// Bytes 1 to 3 are widened to unsigned 32 bits before the shift, so a top byte of 0x80 or more
// cannot overflow a signed int. The bytes 36 04 00 00 give 0x436, which is 1078.
std::uint32_t LittleEndian32(const std::uint8_t* bytes) {
  return bytes[0] | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
}

// A zero count succeeds without touching the file. A count above 0x7FFFFFFF is refused because the
// seek takes a signed distance, and the cast would turn it into a move backwards.
bool Skip(HANDLE file, std::uint32_t count) {
  if (count == 0) return true;
  if (count > 0x7FFFFFFF) return false;
  return SeekFileFromCurrent(file, static_cast<std::int32_t>(count)) != INVALID_SET_FILE_POINTER;
}

}  // namespace

// The file must stand at the first byte of the BMP or DIB, and it stays open for the caller. The
// second parameter is not used.
qvx::Bool32 cSurfaceHandle::LoadBmpFromHandle(HANDLE file, qvx::Word, std::uint32_t flags) {
  std::uint8_t start[lib::kBmpFileHeaderBytes];
  if (const std::uint32_t error = ReadFileBytes(file, start, lib::kBmpFileHeaderBytes)) return lib::RefuseWith(*this, error);
  std::uint8_t headerBytes[lib::kDibHeaderBytes];
  // The first 14 bytes serve both forms: "BM" marks a file header, while a bare DIB begins with
  // its own header size, whose low byte is 40.
  const bool fileHeader = start[0] == 'B' && start[1] == 'M';
  if (fileHeader) {
    if (const std::uint32_t error = ReadFileBytes(file, headerBytes, lib::kDibHeaderBytes)) {
      return lib::RefuseWith(*this, error);
    }
  } else if (start[0] == lib::kDibHeaderBytes) {
    // In the bare form the bytes already read are the front of the DIB header, so the remaining 26
    // are appended to them and no seek back is needed.
    std::memcpy(headerBytes, start, lib::kBmpFileHeaderBytes);
    const std::uint32_t rest = lib::kDibHeaderBytes - lib::kBmpFileHeaderBytes;
    if (const std::uint32_t error = ReadFileBytes(file, headerBytes + lib::kBmpFileHeaderBytes, rest)) {
      return lib::RefuseWith(*this, error);
    }
  } else {
    return lib::RefuseWith(*this, qvx::SurfaceErrorInvalid);
  }
  BITMAPINFOHEADER header;
  std::memcpy(&header, headerBytes, sizeof header);
  const std::optional<lib::DibLayout> layout = lib::CheckedDibLayout(header);
  if (!layout) return lib::RefuseWith(*this, qvx::SurfaceErrorInvalid);

  // The file header says where the bits start: after the colour table, or
  // further on. An offset into the headers is not a BMP file's.
  std::uint32_t gap = 0;
  if (fileHeader) {
    // With a colour table of 1024 bytes, tableEnd is 14 + 40 + 1024 = 1078: an offset of 1078
    // leaves no gap and one of 1100 leaves 22 bytes to skip. Testing first keeps the unsigned
    // subtraction from wrapping.
    const std::uint32_t offset = LittleEndian32(start + kBitsOffsetAt);
    const std::uint32_t tableEnd = lib::kBmpFileHeaderBytes + lib::kDibHeaderBytes + layout->tableBytes;
    if (offset < tableEnd) return lib::RefuseWith(*this, qvx::SurfaceErrorInvalid);
    gap = offset - tableEnd;
  }
  // The sum is made in 64 bits because the gap alone can be close to 4 GB. Both headers are
  // already consumed, so they are not counted; if the remaining length is unknown, the comparison
  // is skipped.
  const std::int64_t needed = std::int64_t{layout->tableBytes} + gap + layout->bitsBytes;
  const std::optional<std::int64_t> left = lib::BytesLeftInFile(file);
  if (left && needed > *left) return lib::RefuseWith(*this, qvx::SurfaceErrorInvalid);

  lib::PackedDibBlock block;
  if (!block.Allocate(layout->PackedSize())) return lib::RefuseWith(*this, qvx::SurfaceErrorInvalid);
  std::memcpy(block.bytes(), headerBytes, lib::kDibHeaderBytes);
  std::uint8_t* table = block.bytes() + lib::kDibHeaderBytes;
  std::uint8_t* bits = table + layout->tableBytes;
  // The steps follow the order of the file and stop at the first failure. The gap is skipped, not
  // stored, so in the block the bits directly follow the table.
  if (ReadFileBytes(file, table, layout->tableBytes) != 0 || !Skip(file, gap) ||
      ReadFileBytes(file, bits, layout->bitsBytes) != 0) {
    return lib::RefuseWith(*this, qvx::SurfaceErrorInvalid);
  }
  return LoadDib(block.info(), bits, flags);
}

// A null name is reported like a file that cannot be opened. Once open, the file is closed whether
// or not the load succeeds.
qvx::Bool32 cSurfaceHandle::LoadBmpFileW(const wchar_t* name, std::uint32_t flags) {
  lastError = 0;
  HANDLE file = name ? OpenExistingFileW(name, kReadForAnyFile) : INVALID_HANDLE_VALUE;
  if (file == INVALID_HANDLE_VALUE) return lib::RefuseWith(*this, qvx::LibErrorOpen);
  const qvx::Bool32 loaded = LoadBmpFromHandle(file, 0, flags);
  CloseFileHandle(file);
  return loaded;
}

// A null name goes to the wide form so that both report the same error.
qvx::Bool32 cSurfaceHandle::LoadBmpFileA(const char* name, std::uint32_t flags) {
  if (!name) return LoadBmpFileW(nullptr, flags);
  wchar_t* wide = AnsiToWide(name, kConversionCodePage);
  if (!wide) return lib::RefuseWith(*this, qvx::LibErrorNoMemory);
  const qvx::Bool32 loaded = LoadBmpFileW(wide, flags);
  FreeConvertedString(wide);
  return loaded;
}
