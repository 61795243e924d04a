// Writes application data chunk by chunk, as the authoring tool does: the
// file header, chunks with their bodies plain, compressed, enciphered or
// both, the cipher key built from the application's texts, the data
// checksum, and the end chunk.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qvx/application_record.h"
#include "runner/data/chunk_cipher.h"
#include "runner/data/chunk_reader.h"

namespace qvx::tools {

enum class StringWidth { Narrow, Wide };  // "PAME", "PAMU"

// Body forms: the chunk header's flags.
inline constexpr std::uint16_t kPlainBody = 0;
inline constexpr std::uint16_t kCompressedBody = player::kChunkCompressed;
inline constexpr std::uint16_t kEncipheredBody = player::kChunkEnciphered;
inline constexpr std::uint16_t kCompressedEncipheredBody = player::kChunkCompressed | player::kChunkEnciphered;
inline constexpr std::uint16_t kBodyForms[] = {kPlainBody, kCompressedBody, kEncipheredBody, kCompressedEncipheredBody};

// Where a chunk lies in the data.
struct ChunkRecord {
  std::size_t offset;  // of its header
  std::uint16_t id;
  std::uint16_t flags;
  std::uint32_t size;
};

using MaskedKey = std::array<std::uint8_t, player::kApplicationKeySize>;

// Appends `size` bytes to a body being built.
void AppendBytes(std::vector<std::uint8_t>& out, const void* data, std::size_t size);
template <typename T>
void AppendValue(std::vector<std::uint8_t>& out, const T& value) {
  AppendBytes(out, &value, sizeof value);
}
// Appends a byte vector's contents.
inline void AppendBytes(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& bytes) {
  AppendBytes(out, bytes.data(), bytes.size());
}
// Appends a value's bytes, or a byte vector's contents.
template <typename T>
void Append(std::vector<std::uint8_t>& out, const T& value) {
  AppendValue(out, value);
}
inline void Append(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& bytes) { AppendBytes(out, bytes); }

// The masked key the reader builds from the texts it has read by the time
// it builds it (UTF-16 texts, or their 8-bit form in a "PAME" application).
MaskedKey BuildMaskedKey(StringWidth width, std::wstring_view name, std::wstring_view aboutLine,
                         std::wstring_view authoringFilePath);

// A zlib stream of the data.
std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> data);

// A chunk body holding `data` in a body form, enciphered with `key`.
std::vector<std::uint8_t> EncodeChunkBody(std::uint16_t id, std::span<const std::uint8_t> data, std::uint16_t form,
                                          const MaskedKey& key);

// A chunk with its header, as it lies inside another chunk's body.
void AppendSubChunk(std::vector<std::uint8_t>& out, std::uint16_t id, std::span<const std::uint8_t> data,
                    std::uint16_t form, const MaskedKey& key);

// The text in the data's width, zero-terminated (8-bit text in the
// system's ANSI code page).
std::vector<std::uint8_t> EncodeString(StringWidth width, std::wstring_view text);

class ApplicationDataWriter {
 public:
  explicit ApplicationDataWriter(StringWidth width, std::uint32_t kind = kTopLevelApplicationKind);

  // Changes the file header already written (magic, version, kind...).
  ApplicationFileHeader& fileHeader();

  // The key of the chunks enciphered from now on. Until it is set the key
  // is all zero: the reader then leaves such bodies as they are stored.
  void SetKeyTexts(std::wstring_view name, std::wstring_view aboutLine, std::wstring_view authoringFilePath);
  const MaskedKey& key() const { return key_; }

  ChunkRecord AddChunk(std::uint16_t id, std::span<const std::uint8_t> data, std::uint16_t form = kPlainBody);
  ChunkRecord AddString(std::uint16_t id, std::wstring_view text, std::uint16_t form = kPlainBody);
  // A chunk stored exactly as given, whatever its flags say.
  ChunkRecord AddRawChunk(std::uint16_t id, std::uint16_t flags, std::span<const std::uint8_t> body);
  // The data checksum: the checksum of the bytes from `regionStart` to
  // this chunk's header, its low byte masked, as a 4-byte body.
  ChunkRecord AddDataChecksum(std::uint16_t id, std::size_t regionStart, std::uint16_t form = kPlainBody);
  ChunkRecord End();

  StringWidth width() const { return width_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  const std::vector<ChunkRecord>& chunks() const { return chunks_; }

  // Writes the data to a file, replacing it; false on failure.
  bool WriteTo(const std::wstring& path) const;

 private:
  StringWidth width_;
  MaskedKey key_{};
  std::vector<std::uint8_t> bytes_;
  std::vector<ChunkRecord> chunks_;
};

bool WriteWholeFile(const std::wstring& path, std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> ReadWholeFile(const std::wstring& path);

}  // namespace qvx::tools
