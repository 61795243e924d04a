// Plain file operations on Win32 handles, reporting the library's codes.
#include "qvx/files.h"

#include <algorithm>

#include "qvx/errors.h"
#include "qvx/memory.h"
#include "services/file_extent.h"

namespace {

struct Access {
  DWORD access;
  DWORD share;
};

Access AccessFor(std::uint32_t mode) {
  if (mode == qvx::kOpenWrite) return {GENERIC_WRITE, 0};
  const DWORD access = mode == qvx::kOpenReadWrite ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  DWORD share = FILE_SHARE_READ;
  if (mode & qvx::kShareNone) {
    share = 0;
  } else if (mode & qvx::kShareReadWrite) {
    share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  } else if (mode & qvx::kShareDenyWrite) {
    share = 0;
  }
  return {access, share};
}

// A length read from the file is untrusted: a block is only sized for bytes
// that the file can still deliver.
std::uint32_t ReadBlockOfLength(HANDLE file, std::uint32_t length, std::uint32_t extra, void** block) {
  *block = nullptr;
  const std::optional<std::int64_t> left = qvx::lib::BytesLeftInFile(file);
  if (left && length > *left) return qvx::LibErrorEndOfFile;
  void* data = nullptr;
  if (!AllocZeroedMemory(static_cast<std::size_t>(length) + extra, &data)) return qvx::LibErrorNoMemory;
  const std::uint32_t code = ReadFileBytes(file, data, length);
  if (code != 0) {
    FreeMemory(&data);
    return code;
  }
  *block = data;
  return 0;
}

template <std::size_t Bytes>
std::uint32_t ReadLength(HANDLE file, std::uint32_t& length) {
  std::uint8_t bytes[Bytes];
  if (const std::uint32_t code = ReadFileBytes(file, bytes, Bytes)) return code;
  length = 0;
  for (std::size_t i = Bytes; i-- > 0;) length = length << 8 | bytes[i];
  return 0;
}

}  // namespace

namespace qvx::lib {

std::optional<std::int64_t> BytesLeftInFile(HANDLE file) {
  LARGE_INTEGER position{}, size{};
  if (!SetFilePointerEx(file, LARGE_INTEGER{}, &position, FILE_CURRENT) || !GetFileSizeEx(file, &size)) {
    return std::nullopt;
  }
  return std::max<std::int64_t>(size.QuadPart - position.QuadPart, 0);
}

}  // namespace qvx::lib

BOOL CloseFileHandle(HANDLE file) { return CloseHandle(file); }

HANDLE CreateNewFileA(const char* name) {
  return CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE CreateNewFileW(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE OpenExistingFileA(const char* name, std::uint32_t mode) {
  const Access a = AccessFor(mode);
  return CreateFileA(name, a.access, a.share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE OpenExistingFileW(const wchar_t* name, std::uint32_t mode) {
  const Access a = AccessFor(mode);
  return CreateFileW(name, a.access, a.share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

qvx::Bool32 TestFileExistsA(const char* name) {
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA(name, &found);
  if (find == INVALID_HANDLE_VALUE) return 0;
  FindClose(find);
  return 1;
}

qvx::Bool32 TestFileExistsW(const wchar_t* name) {
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(name, &found);
  if (find == INVALID_HANDLE_VALUE) return 0;
  FindClose(find);
  return 1;
}

std::uint32_t GetFileLength(HANDLE file) {
  // The pointer is saved and put back whole: a 32-bit offset would come back
  // negative from 2 GB on and lose everything above 4 GB.
  LARGE_INTEGER position{}, length{};
  if (!SetFilePointerEx(file, LARGE_INTEGER{}, &position, FILE_CURRENT)) return INVALID_SET_FILE_POINTER;
  if (!SetFilePointerEx(file, LARGE_INTEGER{}, &length, FILE_END)) return INVALID_SET_FILE_POINTER;
  SetFilePointerEx(file, position, nullptr, FILE_BEGIN);
  return static_cast<std::uint32_t>(length.QuadPart);
}

std::uint32_t GetFilePosition(HANDLE file) { return SetFilePointer(file, 0, nullptr, FILE_CURRENT); }

std::uint32_t SeekFileFromStart(HANDLE file, std::int32_t offset) {
  return SetFilePointer(file, offset, nullptr, FILE_BEGIN);
}

std::uint32_t SeekFileFromCurrent(HANDLE file, std::int32_t offset) {
  return SetFilePointer(file, offset, nullptr, FILE_CURRENT);
}

std::uint32_t SeekFileFromEnd(HANDLE file, std::int32_t offset) {
  return SetFilePointer(file, offset, nullptr, FILE_END);
}

std::uint32_t ReadFileBytes(HANDLE file, void* buffer, std::uint32_t n) {
  DWORD got = 0;
  if (!ReadFile(file, buffer, n, &got, nullptr)) {
    return GetLastError() == ERROR_HANDLE_EOF ? qvx::LibErrorEndOfFile : qvx::LibErrorRead;
  }
  if (got != n) return qvx::LibErrorEndOfFile;
  return 0;
}

std::int32_t ReadFileBytesRaw(HANDLE file, void* buffer, std::uint32_t n) {
  DWORD got = 0;
  if (!ReadFile(file, buffer, n, &got, nullptr)) return -1;
  return static_cast<std::int32_t>(got);
}

std::uint32_t ReadSizedBlock32(HANDLE file, void** block) {
  *block = nullptr;
  std::uint32_t length = 0;
  if (const std::uint32_t code = ReadLength<4>(file, length)) return code;
  return ReadBlockOfLength(file, length, 0, block);
}

std::uint32_t ReadSizedBlock16(HANDLE file, void** block) {
  *block = nullptr;
  std::uint32_t length = 0;
  if (const std::uint32_t code = ReadLength<2>(file, length)) return code;
  return ReadBlockOfLength(file, length, 0, block);
}

std::uint32_t ReadSizedString16(HANDLE file, char** text) {
  *text = nullptr;
  std::uint32_t length = 0;
  if (const std::uint32_t code = ReadLength<2>(file, length)) return code;
  void* block = nullptr;
  const std::uint32_t code = ReadBlockOfLength(file, length, 1, &block);
  *text = static_cast<char*>(block);
  return code;
}

std::uint32_t WriteFileBytes(HANDLE file, const void* data, std::uint32_t n) {
  DWORD written = 0;
  if (!WriteFile(file, data, n, &written, nullptr)) {
    return GetLastError() == ERROR_DISK_FULL ? qvx::LibErrorDiskFull : qvx::LibErrorWrite;
  }
  if (written != n) return qvx::LibErrorDiskFull;
  return 0;
}
