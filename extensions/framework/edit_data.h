// The edit data of a plug-in's object definition, as stored in the
// application: a 20-byte header (total size at 0, layout version at 8), then
// the plug-in's own fields from byte 20. It comes from the application file,
// so fields are read at fixed offsets, never by laying a record over it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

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

}  // namespace qvx::extension
