#include "runner/data/wide_strings.h"

#include <windows.h>

#include <limits>
#include <vector>

#include "qvx/memory.h"
#include "runner/data/block_reader.h"

namespace qvx::player {

namespace {

// The units of the wide form; 0 for text the system cannot convert (or
// too long for it).
std::size_t WideLength(std::string_view text, UINT codePage = CP_ACP) {
  if (text.empty() || text.size() >= static_cast<std::size_t>(std::numeric_limits<int>::max())) return 0;
  const int length = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  return length > 0 ? static_cast<std::size_t>(length) : 0;
}

// Writes the wide form and its terminator; returns the units written.
std::size_t ConvertInto(std::string_view text, wchar_t* out, std::size_t length, UINT codePage = CP_ACP) {
  if (length) {
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), out, static_cast<int>(length));
  }
  out[length] = 0;
  return length + 1;
}

}  // namespace

wchar_t* AnsiToHeapWide(std::string_view text, std::uint32_t codePage) {
  const std::size_t length = WideLength(text, codePage);
  wchar_t* wide;
  if (!AllocateBlock(length + 1, wide, false)) return nullptr;
  ConvertInto(text, wide, length, codePage);
  return wide;
}

std::wstring AnsiToWide(std::string_view text) {
  std::wstring wide(WideLength(text), L'\0');
  // The terminator goes into the string's own terminating slot.
  ConvertInto(text, wide.data(), wide.size());
  return wide;
}

bool ConvertStringToWide(void** string) {
  if (!*string) return true;
  wchar_t* wide = AnsiToHeapWide(static_cast<const char*>(*string));
  if (!wide) return false;
  FreeMemory(string);
  *string = wide;
  return true;
}

bool StringListFits(const void* block, std::uint32_t size, std::size_t unitSize) {
  BlockReader reader(block, size);
  const std::uint32_t count = reader.U32();
  if (!reader.Holds(count, unitSize)) return false;
  for (std::uint32_t i = 0; i < count && reader.ok(); ++i) {
    if (unitSize == 1) {
      reader.NarrowString();
    } else {
      reader.WideString();
    }
  }
  return reader.ok();
}

bool ConvertStringListToWide(void** block, std::uint32_t size) {
  if (!StringListFits(*block, size, 1)) return false;
  BlockReader reader(*block, size);
  const std::uint32_t count = reader.U32();
  std::vector<std::string_view> texts(count);
  std::size_t units = 0;
  for (std::string_view& text : texts) {
    text = reader.NarrowString();
    units += WideLength(text) + 1;
  }
  std::uint8_t* wide;
  if (!AllocateBlock(sizeof count + units * sizeof(wchar_t), wide, false)) return false;
  std::memcpy(wide, &count, sizeof count);
  auto* out = reinterpret_cast<wchar_t*>(wide + sizeof count);
  for (std::string_view text : texts) out += ConvertInto(text, out, WideLength(text));
  FreeMemory(block);
  *block = wide;
  return true;
}

}  // namespace qvx::player
