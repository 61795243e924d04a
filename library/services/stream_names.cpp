/*
 * Copies file names into library memory and derives the missing form, ANSI or wide, on first
 * request. The derived name is stored through the reference parameter, so later calls return the
 * same pointer and FreeNames releases it with the other. Failed conversions or allocations return
 * null and store nothing.
 */
#include "services/stream_names.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

#include "qvx/memory.h"

namespace qvx::lib {

char* CopyName(const char* name) {
  if (!name) return nullptr;
  char* copy = nullptr;
  const std::size_t size = std::strlen(name) + 1;
  if (!AllocateBlock(size, copy, false)) return nullptr;
  std::memcpy(copy, name, size);
  return copy;
}

wchar_t* CopyName(const wchar_t* name) {
  if (!name) return nullptr;
  wchar_t* copy = nullptr;
  const std::size_t count = std::wcslen(name) + 1;
  if (!AllocateBlock(count, copy, false)) return nullptr;
  std::memcpy(copy, name, count * sizeof(wchar_t));
  return copy;
}

void FreeNames(wchar_t*& wide, char*& ansi) {
  FreeBlock(wide);
  FreeBlock(ansi);
}

char* AnsiFileName(const wchar_t* wide, char*& ansi) {
  if (ansi || !wide) return ansi;
  // A source length of -1 makes the returned size include the terminating zero.
  const int ansiSize = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (ansiSize <= 0) return nullptr;
  const std::size_t wideLength = std::wcslen(wide);
  char* block = nullptr;
  // For a two-letter name in a single-byte code page this is 3 + 4 + 3 = 10 bytes: 3 ANSI, 6 for
  // the wide copy with its zero, and 1 spare.
  if (!AllocateBlock(static_cast<std::size_t>(ansiSize) + 2 * wideLength + 3, block)) return nullptr;
  WideCharToMultiByte(CP_ACP, 0, wide, -1, block, ansiSize, nullptr, nullptr);
  std::memcpy(block + ansiSize, wide, (wideLength + 1) * sizeof(wchar_t));
  ansi = block;
  return ansi;
}

wchar_t* WideFileName(wchar_t*& wide, const char* ansi) {
  if (wide || !ansi) return wide;
  const int count = MultiByteToWideChar(CP_ACP, 0, ansi, -1, nullptr, 0);
  if (count <= 0) return nullptr;
  wchar_t* text = nullptr;
  if (!AllocateBlock(static_cast<std::size_t>(count), text)) return nullptr;
  MultiByteToWideChar(CP_ACP, 0, ansi, -1, text, count);
  wide = text;
  return wide;
}

}  // namespace qvx::lib
