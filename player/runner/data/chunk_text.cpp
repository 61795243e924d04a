/*
 * Decodes a string chunk in two stages: ReadChunkText keeps the text in the application's own
 * character width, and HeapWideText makes a wide heap copy of it. ReadChunkString joins the two
 * for record fields.
 */
#include "runner/data/chunk_text.h"

#include <cstring>

#include "qvx/memory.h"
#include "runner/data/block_reader.h"
#include "runner/data/heap_string.h"
#include "runner/data/load_errors.h"
#include "runner/data/wide_strings.h"

namespace qvx::player {

std::int32_t ReadChunkText(HANDLE file, const ApplicationRecord& application, const ChunkHeader& header,
                           const std::uint8_t* key, ChunkText& text) {
  void* block = nullptr;
  std::uint32_t size = 0;
  if (const std::int32_t code = ReadChunkAlloc(file, header, &block, key, &size)) return code;
  BlockReader reader(block, size);
  if (application.wideStrings) {
    // An odd last byte is ignored: a 5-byte body gives at most two units. Units are appended, so
    // `text` should come in empty.
    for (std::uint32_t i = 0; i + 1 < size; i += 2) {
      const std::uint16_t unit = reader.U16();
      if (unit == 0) break;
      text.wide.push_back(static_cast<char16_t>(unit));
    }
  } else {
    const auto* bytes = static_cast<const char*>(block);
    text.narrow.assign(bytes, strnlen(bytes, size));
  }
  FreeMemory(&block);
  return 0;
}

wchar_t* HeapWideText(const ApplicationRecord& application, const ChunkText& text) {
  if (application.wideStrings) {
    // The cast relies on wchar_t being a 16-bit unit, as it is on Windows.
    return NewHeapString(std::wstring_view(reinterpret_cast<const wchar_t*>(text.wide.data()), text.wide.size()));
  }
  return AnsiToHeapWide(text.narrow);
}

std::int32_t ReadChunkString(HANDLE file, const ApplicationRecord& application, const ChunkHeader& header,
                             const std::uint8_t* key, wchar_t*& field) {
  ChunkText text;
  if (const std::int32_t code = ReadChunkText(file, application, header, key, text)) return code;
  wchar_t* wide = HeapWideText(application, text);
  if (!wide) return kErrorNotEnoughMemory;
  // The old string is freed only once its replacement exists, so an error leaves the field
  // unchanged.
  FreeBlock(field);
  field = wide;
  return 0;
}

}  // namespace qvx::player
