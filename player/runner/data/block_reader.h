// Reads the fields of a chunk body held in memory. Every read is checked
// against the body: a count, offset or size that reaches past it fails the
// read and leaves the reader failed, so that a parse can read on and test
// once at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace qvx::player {

class BlockReader {
 public:
  BlockReader(const void* data, std::size_t size) : bytes_(static_cast<const std::uint8_t*>(data), size) {}
  explicit BlockReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  std::size_t position() const { return position_; }
  std::size_t size() const { return bytes_.size(); }
  std::size_t remaining() const { return ok_ ? bytes_.size() - position_ : 0; }
  const std::uint8_t* data() const { return bytes_.data(); }

  // Moves to a position from the start of the body.
  bool Seek(std::size_t position) {
    if (!ok_ || position > bytes_.size()) return Fail();
    position_ = position;
    return true;
  }
  bool Skip(std::size_t count) { return count <= remaining() ? Seek(position_ + count) : Fail(); }

  template <typename T>
  T Read() {
    T value{};
    if (sizeof value > remaining()) {
      Fail();
      return value;
    }
    std::memcpy(&value, bytes_.data() + position_, sizeof value);
    position_ += sizeof value;
    return value;
  }
  std::uint16_t U16() { return Read<std::uint16_t>(); }
  std::int16_t I16() { return Read<std::int16_t>(); }
  std::uint32_t U32() { return Read<std::uint32_t>(); }

  // `count` bytes in place; empty and failed when they are not all there.
  std::span<const std::uint8_t> Bytes(std::size_t count) {
    if (count > remaining()) {
      Fail();
      return {};
    }
    const auto bytes = bytes_.subspan(position_, count);
    position_ += count;
    return bytes;
  }

  // True when `count` items of `itemSize` bytes fit in what remains.
  bool Holds(std::size_t count, std::size_t itemSize) const {
    return ok_ && (itemSize == 0 || count <= remaining() / itemSize);
  }

  // A zero-terminated string of 8-bit or 16-bit units in place, without
  // its terminator; failed when the body ends before the terminator.
  std::string_view NarrowString() {
    const std::size_t start = position_;
    for (std::size_t i = start; ok_ && i < bytes_.size(); ++i) {
      if (bytes_[i] == 0) {
        position_ = i + 1;
        return {reinterpret_cast<const char*>(bytes_.data() + start), i - start};
      }
    }
    Fail();
    return {};
  }
  // Copied out, since the body need not be aligned for 16-bit units.
  std::u16string WideString() {
    std::u16string text;
    while (ok_) {
      const std::uint16_t unit = U16();
      if (!ok_ || unit == 0) break;
      text.push_back(static_cast<char16_t>(unit));
    }
    return ok_ ? text : std::u16string();
  }

  bool Fail() {
    ok_ = false;
    return false;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
  bool ok_ = true;
};

}  // namespace qvx::player
