// String chunks: one zero-terminated string in the application's character
// width, read with or without the application's key.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "qvx/application_record.h"
#include "runner/data/chunk_reader.h"

namespace qvx::player {

// A string chunk's text up to its terminator or its body's end.
struct ChunkText {
  std::u16string wide;   // wide applications
  std::string narrow;    // 8-bit applications
};
std::int32_t ReadChunkText(HANDLE file, const ApplicationRecord& application, const ChunkHeader& header,
                           const std::uint8_t* key, ChunkText& text);
// The text as a wide heap string (null when memory runs out).
wchar_t* HeapWideText(const ApplicationRecord& application, const ChunkText& text);

// Reads the string chunk into a wide record field, replacing (freeing) what
// it held: 0 or an error.
std::int32_t ReadChunkString(HANDLE file, const ApplicationRecord& application, const ChunkHeader& header,
                             const std::uint8_t* key, wchar_t*& field);

}  // namespace qvx::player
