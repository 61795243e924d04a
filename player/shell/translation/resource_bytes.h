// Reading a resource's bytes within its size, and writing its copy: the
// little-endian words, UTF-16 strings and name-or-number fields of the
// system's resource formats.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvx::player {

// A field that is either 0xFFFF followed by a 16-bit number, or a string.
inline constexpr std::uint16_t kNumberFollows = 0xFFFF;

class ResourceReader {
 public:
  explicit ResourceReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  std::size_t position() const { return position_; }
  std::size_t size() const { return bytes_.size(); }
  const std::uint8_t* at(std::size_t offset) const { return bytes_.data() + offset; }

  std::uint16_t U16() {
    std::uint16_t value = 0;
    Take(&value, sizeof value);
    return value;
  }
  std::uint32_t U32() {
    std::uint32_t value = 0;
    Take(&value, sizeof value);
    return value;
  }
  void Skip(std::size_t count) {
    if (!Fits(count)) return Fail();
    position_ += count;
  }
  // A zero-terminated UTF-16 string; the terminator is read, not kept.
  std::wstring String() {
    std::wstring text;
    for (;;) {
      const std::uint16_t unit = U16();
      if (!ok_ || unit == 0) return text;
      text.push_back(static_cast<wchar_t>(unit));
    }
  }
  // A name-or-number field; true when it was a string, kept in `text`.
  bool NameOrNumber(std::wstring* text = nullptr) {
    if (!Fits(2)) {
      Fail();
      return false;
    }
    std::uint16_t first;
    std::memcpy(&first, at(position_), sizeof first);
    if (first == kNumberFollows) {
      Skip(4);
      return false;
    }
    std::wstring name = String();
    if (text) *text = std::move(name);
    return true;
  }
  // To the next multiple of 4 of the byte's address.
  void AlignToFour() {
    const auto address = reinterpret_cast<std::uintptr_t>(at(position_));
    Skip((4 - address % 4) % 4);
  }
  void Fail() { ok_ = false; }

 private:
  bool Fits(std::size_t count) const { return ok_ && count <= bytes_.size() - position_; }
  void Take(void* out, std::size_t count) {
    if (!Fits(count)) return Fail();
    std::memcpy(out, at(position_), count);
    position_ += count;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
  bool ok_ = true;
};

class ResourceWriter {
 public:
  std::vector<std::uint8_t>& bytes() { return bytes_; }

  void Bytes(const std::uint8_t* data, std::size_t count) { bytes_.insert(bytes_.end(), data, data + count); }
  void U16(std::uint16_t value) { Bytes(reinterpret_cast<const std::uint8_t*>(&value), sizeof value); }
  void Units(std::wstring_view text) {
    for (wchar_t unit : text) U16(static_cast<std::uint16_t>(unit));
  }
  void String(std::wstring_view text) {
    Units(text);
    U16(0);
  }
  // The copy starts on a multiple of 4, so its offsets align as addresses do.
  void AlignToFour() { bytes_.resize((bytes_.size() + 3) / 4 * 4, 0); }
  void PutU16At(std::size_t offset, std::uint16_t value) { std::memcpy(bytes_.data() + offset, &value, sizeof value); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace qvx::player
