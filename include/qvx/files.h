// Plain file operations on Win32 handles, with the library's error codes
// (qvx/errors.h). Offsets and sizes are 32-bit.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"

// OpenExistingFile modes: exactly 1 writes, exactly 2 reads and writes,
// anything else reads. Sharing (not for mode 1): 0x10 none, else 0x40 read
// and write, else 0x20 none, else read.
namespace qvx {
inline constexpr std::uint32_t kOpenWrite = 1;
inline constexpr std::uint32_t kOpenReadWrite = 2;
inline constexpr std::uint32_t kShareNone = 0x10;
inline constexpr std::uint32_t kShareDenyWrite = 0x20;
inline constexpr std::uint32_t kShareReadWrite = 0x40;
}  // namespace qvx

QVXS2_API BOOL CloseFileHandle(HANDLE file);
// Created or truncated, read and write access, not shared; -1 on failure.
QVXS2_API HANDLE CreateNewFileA(const char* name);
QVXS2_API HANDLE CreateNewFileW(const wchar_t* name);
QVXS2_API HANDLE OpenExistingFileA(const char* name, std::uint32_t mode);
QVXS2_API HANDLE OpenExistingFileW(const wchar_t* name, std::uint32_t mode);
// 1 when a file matches the name or pattern.
QVXS2_API qvx::Bool32 TestFileExistsA(const char* name);
QVXS2_API qvx::Bool32 TestFileExistsW(const wchar_t* name);
// The size, measured without moving the file pointer.
QVXS2_API std::uint32_t GetFileLength(HANDLE file);
QVXS2_API std::uint32_t GetFilePosition(HANDLE file);
QVXS2_API std::uint32_t SeekFileFromStart(HANDLE file, std::int32_t offset);
QVXS2_API std::uint32_t SeekFileFromCurrent(HANDLE file, std::int32_t offset);
QVXS2_API std::uint32_t SeekFileFromEnd(HANDLE file, std::int32_t offset);
// 0 when all n bytes were read; LibErrorEndOfFile when fewer arrived.
QVXS2_API std::uint32_t ReadFileBytes(HANDLE file, void* buffer, std::uint32_t n);
// The bytes read, or -1 when the read fails.
QVXS2_API std::int32_t ReadFileBytesRaw(HANDLE file, void* buffer, std::uint32_t n);
// A length (32-bit or 16-bit, little-endian) and that many bytes, in a new
// block (free it with FreeMemory). The block is null on failure.
QVXS2_API std::uint32_t ReadSizedBlock32(HANDLE file, void** block);
QVXS2_API std::uint32_t ReadSizedBlock16(HANDLE file, void** block);
// A 16-bit length and that many bytes as a zero-terminated 8-bit string.
QVXS2_API std::uint32_t ReadSizedString16(HANDLE file, char** text);
// 0 when all n bytes were written; LibErrorDiskFull when fewer were.
QVXS2_API std::uint32_t WriteFileBytes(HANDLE file, const void* data, std::uint32_t n);
