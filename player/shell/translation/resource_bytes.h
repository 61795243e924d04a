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

#include "runner/data/block_reader.h"

namespace qvx::player {

// A field that is either 0xFFFF followed by a 16-bit number, or a string.
inline constexpr std::uint16_t kNumberFollows = 0xFFFF;

// The resource formats' fields over the checked reads of BlockReader.
class ResourceReader : public BlockReader {
 public:
  explicit ResourceReader(std::span<const std::uint8_t> bytes) : BlockReader(bytes) {}

  const std::uint8_t* at(std::size_t offset) const { return data() + offset; }

  // A zero-terminated UTF-16 string; the terminator is read, not kept.
  std::wstring String() {
    const std::u16string units = WideString();
    return std::wstring(units.begin(), units.end());
  }
  // A name-or-number field; true when it was a string, kept in `text`.
  bool NameOrNumber(std::wstring* text = nullptr) {
    const std::size_t start = position();
    if (U16() == kNumberFollows) {
      Skip(2);
      return false;
    }
    if (!ok()) return false;
    Seek(start);
    std::wstring name = String();
    if (text) *text = std::move(name);
    return true;
  }
  // To the next multiple of 4 of the byte's address.
  void AlignToFour() {
    const auto address = reinterpret_cast<std::uintptr_t>(at(position()));
    Skip((4 - address % 4) % 4);
  }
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
