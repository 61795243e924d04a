// A block inside a definition's property block (the kind's own data, a
// counter's values) that comes from the application file: every field is
// read against the property block's bytes, and a field that lies outside
// reads as 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace qvx::player {

class KindBlock {
 public:
  // The block whose u16 offset the properties keep at `offsetField`; an
  // offset of 0 means none.
  KindBlock(const std::uint8_t* properties, std::size_t offsetField);

  explicit operator bool() const { return at_ != 0; }
  // The block's bytes up to the end of the property block.
  std::span<const std::uint8_t> bytes() const { return {block_ ? block_ + at_ : nullptr, at_ ? size_ - at_ : 0}; }

  bool Holds(std::size_t field, std::size_t bytes) const {
    return at_ != 0 && field <= size_ - at_ && bytes <= size_ - at_ - field;
  }
  template <typename T>
  T Read(std::size_t field) const {
    T value{};
    if (Holds(field, sizeof value)) std::memcpy(&value, block_ + at_ + field, sizeof value);
    return value;
  }
  std::uint16_t U16(std::size_t field) const { return Read<std::uint16_t>(field); }
  std::int32_t I32(std::size_t field) const { return Read<std::int32_t>(field); }
  std::uint32_t U32(std::size_t field) const { return Read<std::uint32_t>(field); }
  const std::uint8_t* At(std::size_t field, std::size_t bytes) const {
    return Holds(field, bytes) ? block_ + at_ + field : nullptr;
  }

 private:
  const std::uint8_t* block_ = nullptr;
  std::size_t size_ = 0;
  std::size_t at_ = 0;
};

}  // namespace qvx::player
