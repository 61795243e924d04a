#include "runner/persistence/text_files.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "qvx/files.h"
#include "qvx/memory.h"
#include "shell/current_application.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

constexpr std::uint8_t kUtf16Mark[] = {0xFF, 0xFE};
constexpr std::uint8_t kUtf16BigEndianMark[] = {0xFE, 0xFF};
// Loading reads what the application has no say in as ANSI; saving takes
// the application's text-file default, 3 when there is no application.
constexpr std::int32_t kLoadingDefault = kTextAnsi;
constexpr std::int32_t kSavingDefault = kTextUtf16WithBom;

template <std::size_t N>
bool StartsWith(const std::uint8_t* bytes, std::size_t size, const std::uint8_t (&mark)[N]) {
  return size >= N && std::memcmp(bytes, mark, N) == 0;
}

std::size_t MarkSize(std::int32_t encoding) {
  switch (encoding) {
    case kTextUtf8WithBom:
      return sizeof kUtf8Mark;
    case kTextUtf16WithBom:
    case kTextUtf16BigEndianWithBom:
      return sizeof kUtf16Mark;
    default:
      return 0;
  }
}

bool IsBigEndian(std::int32_t encoding) {
  return encoding == kTextUtf16BigEndianWithBom || encoding == kTextUtf16BigEndian;
}

UINT CodePageOf(std::int32_t encoding) { return encoding == kTextAnsi ? CP_ACP : CP_UTF8; }

void SwapBytePairs(std::uint16_t* units, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) units[i] = static_cast<std::uint16_t>(units[i] << 8 | units[i] >> 8);
}

// Zero bytes kept behind the data read: they end 8-bit text, make a unit
// of an odd last byte and end the wide string.
constexpr std::size_t kZerosBehind = 3;

// 8-bit text up to its first zero byte, which the zeros behind the data
// guarantee.
wchar_t* DecodeEightBit(const std::uint8_t* text, UINT codePage) {
  const auto* source = reinterpret_cast<const char*>(text);
  const int length = MultiByteToWideChar(codePage, 0, source, -1, nullptr, 0);
  if (length <= 0) return nullptr;
  wchar_t* result;
  if (!AllocateBlock(static_cast<std::size_t>(length), result)) return nullptr;
  // A conversion of the terminator alone leaves the zeroed block empty.
  if (length > 1) MultiByteToWideChar(codePage, 0, source, -1, result, length);
  return result;
}

// The units of the data, decoded where they lie: the block becomes the
// string. An odd last byte makes a unit with the zero behind it.
wchar_t* DecodeSixteenBitInPlace(std::uint8_t* block, std::size_t size, std::size_t skipped, bool bigEndian) {
  const std::size_t bytes = size - skipped;
  if (skipped) std::memmove(block, block + skipped, bytes);
  std::memset(block + bytes, 0, kZerosBehind);
  if (bigEndian) SwapBytePairs(reinterpret_cast<std::uint16_t*>(block), (bytes + 1) / 2);
  return reinterpret_cast<wchar_t*>(block);
}

// The read block's text in its encoding (0 to 6 as EncodingOfBytes chose
// it: the codes 1, 3 and 5 skip their mark); the block is the result or is
// freed.
wchar_t* TakeText(std::uint8_t* block, std::size_t size, std::int32_t encoding) {
  if (encoding < kTextAnsi || encoding > kTextUtf16BigEndian) {
    FreeBlock(block);
    return nullptr;
  }
  const std::size_t skipped = std::min(size, MarkSize(encoding));
  if (encoding > kTextUtf8) return DecodeSixteenBitInPlace(block, size, skipped, IsBigEndian(encoding));
  wchar_t* text = DecodeEightBit(block + skipped, CodePageOf(encoding));
  FreeBlock(block);
  return text;
}

bool AppendEightBit(const wchar_t* text, UINT codePage, std::vector<std::uint8_t>& bytes) {
  const int length = WideCharToMultiByte(codePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return false;
  const std::size_t start = bytes.size();
  bytes.resize(start + static_cast<std::size_t>(length));
  WideCharToMultiByte(codePage, 0, text, -1, reinterpret_cast<char*>(bytes.data() + start), length, nullptr, nullptr);
  bytes.pop_back();  // the terminator
  return true;
}

void AppendSixteenBit(const wchar_t* text, bool bigEndian, std::vector<std::uint8_t>& bytes) {
  const std::size_t units = std::wcslen(text);
  const std::size_t start = bytes.size();
  bytes.resize(start + units * 2);
  std::memcpy(bytes.data() + start, text, units * 2);
  if (bigEndian) SwapBytePairs(reinterpret_cast<std::uint16_t*>(bytes.data() + start), units);
}

template <std::size_t N>
void AppendMark(std::vector<std::uint8_t>& bytes, const std::uint8_t (&mark)[N]) {
  bytes.insert(bytes.end(), mark, mark + N);
}

// An open file and how it is closed again.
struct OpenedText {
  HANDLE file = INVALID_HANDLE_VALUE;
  std::uint32_t size = 0;
  bool embedded = false;
};

OpenedText OpenText(const wchar_t* name, bool embedded) {
  OpenedText opened;
  opened.embedded = embedded;
  if (embedded) {
    // The host's routine finds a file embedded in the application first.
    if (const auto open = Globals().openEmbeddedFileW) opened.file = open(name, &opened.size, 0);
  } else {
    opened.file = OpenExistingFileW(name, 0);
    if (opened.file != INVALID_HANDLE_VALUE) opened.size = GetFileLength(opened.file);
  }
  if (opened.file == nullptr) opened.file = INVALID_HANDLE_VALUE;
  return opened;
}

void CloseText(const OpenedText& opened) {
  if (!opened.embedded) {
    CloseFileHandle(opened.file);
  } else if (const auto close = Globals().closeEmbeddedFile) {
    close(opened.file);
  }
}

// The file's bytes with the zeros behind them; null when they cannot be read.
std::uint8_t* ReadWholeText(const OpenedText& opened) {
  if (opened.size > UINT32_MAX - kZerosBehind) return nullptr;
  std::uint8_t* bytes;
  if (!AllocateBlock(std::size_t{opened.size} + kZerosBehind, bytes, false)) return nullptr;
  std::memset(bytes + opened.size, 0, kZerosBehind);
  if (ReadFileBytes(opened.file, bytes, opened.size) != 0) FreeBlock(bytes);
  return bytes;
}

// The folder of a path, with its final separator; empty for a bare name.
std::wstring FolderOf(const wchar_t* name) {
  wchar_t full[MAX_PATH];
  wchar_t* namePart = nullptr;
  const DWORD length = GetFullPathNameW(name, MAX_PATH, full, &namePart);
  if (length == 0 || length >= MAX_PATH || !namePart) return std::wstring();
  return std::wstring(full, static_cast<std::size_t>(namePart - full));
}

bool WriteNewFile(const wchar_t* name, const std::vector<std::uint8_t>& bytes) {
  HANDLE file = CreateNewFileW(name);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool written =
      bytes.empty() || WriteFileBytes(file, bytes.data(), static_cast<std::uint32_t>(bytes.size())) == 0;
  const bool closed = CloseFileHandle(file) != 0;
  return written && closed;
}

}  // namespace

std::int32_t EncodingOfBytes(const std::uint8_t* bytes, std::size_t size, std::int32_t asked) {
  if (StartsWith(bytes, size, kUtf16Mark)) return kTextUtf16WithBom;
  if (StartsWith(bytes, size, kUtf16BigEndianMark)) return kTextUtf16BigEndianWithBom;
  if (StartsWith(bytes, size, kUtf8Mark)) return kTextUtf8WithBom;
  switch (asked) {
    case kTextUtf8WithBom:
    case kTextUtf16WithBom:
    case kTextUtf16BigEndianWithBom:
      return asked + 1;
    default:
      return asked;
  }
}

bool EncodeText(const wchar_t* text, std::int32_t encoding, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  switch (encoding) {
    case kTextUtf8WithBom:
      AppendMark(bytes, kUtf8Mark);
      [[fallthrough]];
    case kTextAnsi:
    case kTextUtf8:
      return AppendEightBit(text, CodePageOf(encoding), bytes);
    case kTextUtf16WithBom:
      AppendMark(bytes, kUtf16Mark);
      [[fallthrough]];
    case kTextUtf16:
      AppendSixteenBit(text, false, bytes);
      return true;
    case kTextUtf16BigEndianWithBom:
      AppendMark(bytes, kUtf16BigEndianMark);
      [[fallthrough]];
    case kTextUtf16BigEndian:
      AppendSixteenBit(text, true, bytes);
      return true;
    default:
      return false;
  }
}

std::uint8_t* ReadWholeTextFile(const wchar_t* name, bool embedded, std::uint32_t& size) {
  size = 0;
  if (!name) return nullptr;
  const OpenedText opened = OpenText(name, embedded);
  if (opened.file == INVALID_HANDLE_VALUE) return nullptr;
  std::uint8_t* bytes = ReadWholeText(opened);
  CloseText(opened);
  if (bytes) size = opened.size;
  return bytes;
}

wchar_t* LoadTextFile(const wchar_t* name, std::int32_t encoding, bool embedded) {
  if (encoding == kTextEncodingDefault) encoding = kLoadingDefault;
  if (!name) return nullptr;
  std::uint32_t size = 0;
  std::uint8_t* bytes = ReadWholeTextFile(name, embedded, size);
  return bytes ? TakeText(bytes, size, EncodingOfBytes(bytes, size, encoding)) : nullptr;
}

std::int32_t SaveTextFile(const wchar_t* name, const wchar_t* text, std::int32_t encoding) {
  if (encoding == kTextEncodingDefault) {
    const ApplicationRecord* application = CurrentApplication();
    encoding = application ? static_cast<std::int32_t>(application->textFileEncoding) : kSavingDefault;
  }
  if (!name || !text) return 0;
  std::vector<std::uint8_t> bytes;
  if (!EncodeText(text, encoding, bytes) || bytes.size() > UINT32_MAX) return 0;
  wchar_t temporary[MAX_PATH];
  const std::wstring folder = FolderOf(name);
  if (folder.empty() || !GetTempFileNameW(folder.c_str(), L"qvx", 0, temporary)) return 0;
  if (WriteNewFile(temporary, bytes) &&
      MoveFileExW(temporary, name, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return 1;
  }
  DeleteFileW(temporary);
  return 0;
}

}  // namespace qvx::player
