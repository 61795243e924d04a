// Reads application data back the way the loaders do: the file header,
// then the chunk stream, the texts that make the key, the key built when
// the authoring file path comes, and every other body read with it.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "qvx/memory.h"
#include "runner/data/chunk_cipher.h"
#include "runner/data/chunk_reader.h"

namespace qvx::test {

inline constexpr std::uint16_t kNameChunk = 0x2224;
inline constexpr std::uint16_t kAuthoringFilePathChunk = 0x222E;
inline constexpr std::uint16_t kAboutLineChunk = 0x223B;

struct ReadBack {
  std::int32_t result = 0;
  std::vector<std::pair<std::uint16_t, std::vector<std::uint8_t>>> chunks;  // decoded bodies in order
  std::array<std::uint8_t, player::kApplicationKeySize> key{};
};

inline ReadBack ReadApplicationData(HANDLE file) {
  ReadBack back;
  ApplicationRecord application{};
  back.result = player::ReadApplicationFileHeader(file, application, true);
  if (back.result) return back;
  std::map<std::uint16_t, std::vector<std::uint8_t>> texts;
  bool keyBuilt = false;
  back.result = player::WalkChunkStream(file, [&](const player::ChunkHeader& header) {
    void* block = nullptr;
    const std::int32_t result = player::ReadChunkAlloc(file, header, &block, keyBuilt ? back.key.data() : nullptr);
    if (result) return result;
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    back.chunks.emplace_back(header.id, std::vector<std::uint8_t>(bytes, bytes + GetMemorySize(block)));
    FreeMemory(&block);
    const std::vector<std::uint8_t>& body = back.chunks.back().second;
    if (header.id == kNameChunk || header.id == kAboutLineChunk || header.id == kAuthoringFilePathChunk) {
      texts[header.id] = body;
      texts[header.id].insert(texts[header.id].end(), {0, 0});
    }
    if (header.id == kAuthoringFilePathChunk) {
      for (std::uint16_t id : {kNameChunk, kAboutLineChunk, kAuthoringFilePathChunk}) {
        if (!texts.count(id)) continue;
        if (application.wideStrings) {
          player::AppendTextAsBytes(back.key.data(), reinterpret_cast<const wchar_t*>(texts[id].data()));
        } else {
          player::AppendTextAsBytes(back.key.data(), reinterpret_cast<const char*>(texts[id].data()));
        }
      }
      player::SealApplicationKey(back.key.data());
      keyBuilt = true;
    }
    return 0;
  });
  return back;
}

}  // namespace qvx::test
