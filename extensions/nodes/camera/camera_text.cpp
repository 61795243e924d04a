#include "nodes/camera/camera_text.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace qvx::nodes::camera {

namespace {

// What "%f" gives in a 20-byte buffer: at most 19 characters.
constexpr std::size_t kValueCharacters = 19;

// "%f" of any double fits: 309 integer digits, the point and six decimals.
constexpr std::size_t kFormatBuffer = 330;

void AppendMatrixValue(std::string& text, float value) {
  char formatted[kFormatBuffer];
  const auto [end, error] =
      std::to_chars(formatted, formatted + sizeof formatted, static_cast<double>(value), std::chars_format::fixed, 6);
  std::size_t length = error == std::errc{} ? static_cast<std::size_t>(end - formatted) : 0;
  if (length > kValueCharacters) length = kValueCharacters;
  // Zeros are trimmed only behind a decimal point, and one stays right after it.
  const char* point = static_cast<const char*>(std::memchr(formatted, '.', length));
  if (point != nullptr) {
    const std::size_t keep = static_cast<std::size_t>(point - formatted) + 2;
    while (length > keep && formatted[length - 1] == '0') --length;
  }
  text.append(formatted, length);
}

}  // namespace

CameraTextObject::~CameraTextObject() {
  if (capacity > kInlineCapacity) std::free(heapText);
}

std::string_view CameraTextObject::Text() const {
  if (capacity <= kInlineCapacity) {
    const std::size_t bound = length < kInlineCapacity ? length : kInlineCapacity;
    return {inlineText, strnlen(inlineText, bound)};
  }
  if (heapText == nullptr) return {};
  const std::size_t bound = length < capacity ? length : capacity;
  return {heapText, strnlen(heapText, bound)};
}

std::string FormatMatrixText(const float (&values)[16]) {
  std::string text;
  text.reserve(16 * (kValueCharacters + 1));
  for (std::size_t i = 0; i < 16; ++i) {
    if (i != 0) text.push_back(',');
    AppendMatrixValue(text, values[i]);
  }
  return text;
}

}  // namespace qvx::nodes::camera
