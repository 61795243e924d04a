// The edit data of a plug-in's object definition, as stored in the
// application: a 20-byte header (total size at 0, layout version at 8), then
// the plug-in's own fields from byte 20. It comes from the application file,
// so fields are read at fixed offsets, never by laying a record over it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace qvx::extension {

inline constexpr std::size_t kEditDataHeaderSize = 20;
inline constexpr std::size_t kEditDataSizeOffset = 0;
inline constexpr std::size_t kEditDataVersionOffset = 8;

template <typename T>
T ReadEditField(const std::byte* editData, std::size_t offset) {
  T value;
  std::memcpy(&value, editData + offset, sizeof value);
  return value;
}

template <typename T>
void WriteEditField(std::byte* editData, std::size_t offset, T value) {
  std::memcpy(editData + offset, &value, sizeof value);
}

// Reads an edit-data block no further than the size its header states: a
// field that does not lie wholly inside reads as zero, so a short block
// leaves the settings it lacks at zero.
class EditDataView {
 public:
  explicit EditDataView(const std::byte* editData)
      : data_(editData), size_(editData != nullptr ? ReadEditField<std::uint32_t>(editData, kEditDataSizeOffset) : 0) {}

  template <typename T>
  T Read(std::size_t offset) const {
    T value{};
    Copy(offset, &value, sizeof value);
    return value;
  }

  // Whether the block holds `count` bytes from `offset` whole.
  bool Holds(std::size_t offset, std::size_t count) const { return offset <= size_ && count <= size_ - offset; }

  // The zero-terminated 8-bit text from `offset`, ending where the block
  // ends when no terminator comes first.
  std::string_view Text(std::size_t offset) const {
    if (offset >= size_) return {};
    const auto* text = reinterpret_cast<const char*>(data_ + offset);
    return {text, strnlen(text, size_ - offset)};
  }

  // Copies `count` bytes from `offset`, zero where the block ends first.
  void Copy(std::size_t offset, void* destination, std::size_t count) const {
    const std::size_t available = offset < size_ ? size_ - offset : 0;
    const std::size_t copied = count < available ? count : available;
    if (copied != 0) std::memcpy(destination, data_ + offset, copied);
    std::memset(static_cast<std::byte*>(destination) + copied, 0, count - copied);
  }

 private:
  const std::byte* data_;
  std::size_t size_;
};

}  // namespace qvx::extension
