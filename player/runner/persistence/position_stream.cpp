/*
 * Buffers a position file on its way out and in, with numbers stored low byte first whatever the
 * machine's own order. The typed calls of both classes rest on Bytes, which hands on to Flush when
 * writing and to Fill when reading. A failure sets failed_ and stays: later writes are dropped and
 * later number reads give zero, so a caller can make several calls and check once after them.
 */
#include "runner/persistence/position_stream.h"

#include <algorithm>
#include <cstring>

namespace qvx::player {

namespace {

constexpr std::size_t kFlushSize = 64 * 1024;
constexpr DWORD kReadChunk = 64 * 1024;
// Text longer than a u16 byte length can hold is cut.
constexpr std::size_t kLongestStoredText = 0xFFFF / 2 - 1;

}  // namespace

void PositionWriter::U16(std::uint16_t value) {
  const std::uint8_t bytes[] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
  Bytes(bytes, sizeof bytes);
}

void PositionWriter::U32(std::uint32_t value) {
  const std::uint8_t bytes[] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
  Bytes(bytes, sizeof bytes);
}

void PositionWriter::F32(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  U32(bits);
}

void PositionWriter::F64(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  U32(static_cast<std::uint32_t>(bits));
  U32(static_cast<std::uint32_t>(bits >> 32));
}

void PositionWriter::Bytes(const void* data, std::size_t size) {
  if (failed_) return;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  buffer_.insert(buffer_.end(), bytes, bytes + size);
  if (buffer_.size() >= kFlushSize) Flush();
}

void PositionWriter::Zeros(std::size_t size) {
  if (failed_) return;
  buffer_.resize(buffer_.size() + size, 0);
}

void PositionWriter::String(const wchar_t* text) {
  if (!text) {
    U16(0);
    return;
  }
  // At most 32766 characters are kept, so the length with the terminator is at most 32767 * 2 =
  // 65534 and fits 16 bits. Empty text is stored with length 2 and a null pointer with length 0;
  // both read back as empty.
  const std::size_t length = std::min(std::wcslen(text), kLongestStoredText);
  U16(static_cast<std::uint16_t>((length + 1) * 2));
  for (std::size_t i = 0; i < length; ++i) U16(static_cast<std::uint16_t>(text[i]));
  U16(0);
}

void PositionWriter::Value(const RunValue& value) {
  U16(static_cast<std::uint16_t>(value.type));
  if (value.type == kRunValueInteger) {
    I32(value.integer);
  } else if (value.type == kRunValueDouble) {
    F64(value.real);
  } else {
    Fail();
  }
}

bool PositionWriter::Flush() {
  if (failed_) return false;
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(buffer_.size() - done, 1u << 30));
    DWORD written = 0;
    // A write that succeeds with 0 bytes counts as a failure, or the loop might not end.
    if (!WriteFile(file_, buffer_.data() + done, chunk, &written, nullptr) || written == 0) {
      failed_ = true;
      return false;
    }
    done += written;
  }
  buffer_.clear();
  return true;
}

// Makes the wanted number of unread bytes lie in one piece from position_. With 3 left and 4
// wanted, those 3 move to the front and 64 KB more is asked for. Reaching the end of the file too
// early is a failure.
bool PositionReader::Fill(std::size_t wanted) {
  if (failed_) return false;
  if (buffer_.size() - position_ >= wanted) return true;
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(position_));
  position_ = 0;
  while (buffer_.size() < wanted) {
    const std::size_t old = buffer_.size();
    const DWORD chunk = std::max<DWORD>(kReadChunk, static_cast<DWORD>(std::min<std::size_t>(wanted - old, 1u << 30)));
    buffer_.resize(old + chunk);
    DWORD read = 0;
    const BOOL ok = ReadFile(file_, buffer_.data() + old, chunk, &read, nullptr);
    // Cuts the buffer back to the bytes that arrived, so that no filler is taken for data.
    buffer_.resize(old + (ok ? read : 0));
    if (!ok || read == 0) {
      failed_ = true;
      return false;
    }
  }
  return true;
}

bool PositionReader::Bytes(void* data, std::size_t size) {
  // A lying length asks for more than the file holds: read it in chunks so
  // that the buffer grows only with what the file has.
  auto* out = static_cast<std::uint8_t*>(data);
  while (size > 0) {
    const std::size_t step = std::min<std::size_t>(size, kReadChunk);
    // Chunks copied before a failure stay in the caller's memory, so the result must be checked
    // before they are used.
    if (!Fill(step)) return false;
    std::memcpy(out, buffer_.data() + position_, step);
    position_ += step;
    out += step;
    size -= step;
  }
  return !failed_;
}

bool PositionReader::Skip(std::size_t size) {
  while (size > 0) {
    const std::size_t step = std::min<std::size_t>(size, kReadChunk);
    if (!Fill(step)) return false;
    position_ += step;
    size -= step;
  }
  return !failed_;
}

std::uint8_t PositionReader::U8() {
  std::uint8_t value = 0;
  Bytes(&value, 1);
  return value;
}

std::uint16_t PositionReader::U16() {
  std::uint8_t bytes[2] = {};
  if (!Bytes(bytes, sizeof bytes)) return 0;
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

std::uint32_t PositionReader::U32() {
  std::uint8_t bytes[4] = {};
  if (!Bytes(bytes, sizeof bytes)) return 0;
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

float PositionReader::F32() {
  const std::uint32_t bits = U32();
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

double PositionReader::F64() {
  // Separate statements fix the order of the two reads: the low half comes first in the file.
  const std::uint64_t low = U32();
  const std::uint64_t bits = low | static_cast<std::uint64_t>(U32()) << 32;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::wstring PositionReader::String() {
  const std::uint16_t size = U16();
  if (size == 0 || failed_) return {};
  if (size % 2) {
    failed_ = true;
    return {};
  }
  // The size has 16 bits, so even a false length allocates no more than 32767 characters.
  std::wstring text(size / 2, L'\0');
  for (wchar_t& character : text) character = static_cast<wchar_t>(U16());
  // The last character must be a null. An earlier one is accepted too, and the text is cut there.
  if (failed_ || text.back() != L'\0') {
    failed_ = true;
    return {};
  }
  text.resize(std::wcslen(text.c_str()));
  return text;
}

RunValue PositionReader::Value() {
  RunValue value{};
  const std::uint16_t type = U16();
  // The integer case leaves the type as RunValue{} sets it, so that default must be the integer
  // type.
  if (type == kPositionValueInteger) {
    value.integer = I32();
  } else if (type == kPositionValueDouble) {
    value.type = kRunValueDouble;
    value.real = F64();
  } else {
    failed_ = true;
  }
  return value;
}

bool PositionReader::Handover() {
  if (failed_) return false;
  // The file pointer is ahead of what was handed out: with 65536 bytes read and 100 used, it moves
  // back by 65436. After that the handle can be read directly from the next unused byte.
  const LONGLONG unread = static_cast<LONGLONG>(buffer_.size() - position_);
  LARGE_INTEGER back;
  back.QuadPart = -unread;
  if (unread && !SetFilePointerEx(file_, back, nullptr, FILE_CURRENT)) {
    failed_ = true;
    return false;
  }
  buffer_.clear();
  position_ = 0;
  return true;
}

}  // namespace qvx::player
