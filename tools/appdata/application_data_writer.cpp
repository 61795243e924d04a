/*
 * Grows a single byte vector that starts with the file header and gains one chunk after another.
 * AddString encodes a text and passes it to AddChunk, which shapes the body with the current key
 * and passes it to AddRawChunk, the one place where a chunk header is written and the chunk
 * recorded. The checksum and end chunks take the same path. The free functions encode bodies and
 * nested chunks without a writer, and read or write whole files.
 */
#include "appdata/application_data_writer.h"

#include <windows.h>
#include <zlib.h>

#include <cstring>
#include <stdexcept>

#include "runner/data/memory_checksum.h"

namespace qvx::tools {

namespace {

void AppendWord32(std::vector<std::uint8_t>& out, std::uint32_t value) { AppendBytes(out, &value, sizeof value); }

// Enciphered as the reader deciphers: the cipher, then the odd-id mask on
// the first byte.
void Encipher(std::uint16_t id, std::span<std::uint8_t> bytes, const MaskedKey& key) {
  // An empty body has no first byte to mask.
  if (bytes.empty()) return;
  // The reader's own routine is used to encipher, which relies on a second run with the same key
  // undoing the first.
  player::DecipherChunkBuffer(bytes.data(), bytes.size(), key.data());
  bytes[0] ^= player::OddIdMask(id);
}

// Converts in two calls, the first only measuring. Empty text returns early because the API treats
// a length of zero as an error.
std::string NarrowText(std::wstring_view text) {
  if (text.empty()) return {};
  // With an explicit length no terminator is counted or written. The result may be longer than the
  // text where the code page uses several bytes for a character.
  const int length = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length, nullptr, nullptr);
  return narrow;
}

void AppendKeyText(std::uint8_t* key, StringWidth width, std::wstring_view text) {
  if (width == StringWidth::Wide) {
    // A string_view need not end in a zero, so the text is copied to get a terminated pointer; the
    // temporary lives until the call returns.
    player::AppendTextAsBytes(key, std::wstring(text).c_str());
  } else {
    player::AppendTextAsBytes(key, NarrowText(text).c_str());
  }
}

}  // namespace

std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> data) {
  // The bound is zlib's worst case, so the buffer cannot prove too small. `length` goes in as the
  // capacity and comes back as the size used, to which the vector is then cut.
  uLongf length = compressBound(static_cast<uLong>(data.size()));
  std::vector<std::uint8_t> packed(length);
  if (compress2(packed.data(), &length, data.data(), static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
    throw std::runtime_error("zlib refused to compress a chunk body");
  }
  packed.resize(length);
  return packed;
}

void AppendBytes(std::vector<std::uint8_t>& out, const void* data, std::size_t size) {
  // An empty source may have a null pointer, which memcpy must not be given.
  if (size == 0) return;
  const std::size_t end = out.size();
  // Growing may move the storage, so `data` must not point into `out`.
  out.resize(end + size);
  std::memcpy(out.data() + end, data, size);
}

MaskedKey BuildMaskedKey(StringWidth width, std::wstring_view name, std::wstring_view aboutLine,
                         std::wstring_view authoringFilePath) {
  // The texts go into a zeroed key in a fixed order, and sealing comes only after the last of
  // them.
  MaskedKey key{};
  for (std::wstring_view text : {name, aboutLine, authoringFilePath}) AppendKeyText(key.data(), width, text);
  player::SealApplicationKey(key.data());
  return key;
}

// Compression comes before enciphering. An enciphered plain body is covered from its first byte, a
// compressed one only from its fifth.
std::vector<std::uint8_t> EncodeChunkBody(std::uint16_t id, std::span<const std::uint8_t> data, std::uint16_t form,
                                          const MaskedKey& key) {
  const bool compressed = form & kCompressedBody;
  const bool enciphered = form & kEncipheredBody;
  std::vector<std::uint8_t> body;
  if (!compressed) {
    body.assign(data.begin(), data.end());
    if (enciphered) Encipher(id, body, key);
    return body;
  }
  AppendWord32(body, static_cast<std::uint32_t>(data.size()));
  // This is 4, so the unpacked size stays readable while the packed size and the stream are
  // enciphered. The odd-id mask then falls on the low byte of the packed size.
  const std::size_t packedStart = body.size();
  const std::vector<std::uint8_t> packed = Compress(data);
  AppendWord32(body, static_cast<std::uint32_t>(packed.size()));
  AppendBytes(body, packed.data(), packed.size());
  if (enciphered) Encipher(id, std::span(body).subspan(packedStart), key);
  return body;
}

void AppendSubChunk(std::vector<std::uint8_t>& out, std::uint16_t id, std::span<const std::uint8_t> data,
                    std::uint16_t form, const MaskedKey& key) {
  const std::vector<std::uint8_t> body = EncodeChunkBody(id, data, form, key);
  // The header gives the size of the encoded body, not of the data: 100 bytes packed to 40 make a
  // body of 48.
  AppendValue(out, player::ChunkHeader{id, form, static_cast<std::uint32_t>(body.size())});
  AppendBytes(out, body.data(), body.size());
}

// Wide "Hi" gives 48 00 69 00 00 00, narrow gives 48 69 00; empty text gives just the terminator.
std::vector<std::uint8_t> EncodeString(StringWidth width, std::wstring_view text) {
  std::vector<std::uint8_t> bytes;
  if (width == StringWidth::Wide) {
    AppendBytes(bytes, text.data(), text.size() * sizeof(wchar_t));
    bytes.push_back(0);
    bytes.push_back(0);
  } else {
    const std::string narrow = NarrowText(text);
    AppendBytes(bytes, narrow.data(), narrow.size());
    bytes.push_back(0);
  }
  return bytes;
}

// The file header goes in at once, so it always lies at offset 0 and chunk offsets count from the
// start of the file.
ApplicationDataWriter::ApplicationDataWriter(StringWidth width, std::uint32_t kind) : width_(width) {
  ApplicationFileHeader header{};
  std::memcpy(header.magic, width == StringWidth::Wide ? "PAMU" : "PAME", 4);
  header.runtimeVersion = kApplicationRuntimeVersion;
  header.kind = kind;
  AppendBytes(bytes_, &header, sizeof header);
}

ApplicationFileHeader& ApplicationDataWriter::fileHeader() {
  // Points into the growing vector, so the reference must not be kept across an added chunk, which
  // may move the storage.
  return *reinterpret_cast<ApplicationFileHeader*>(bytes_.data());
}

void ApplicationDataWriter::SetKeyTexts(std::wstring_view name, std::wstring_view aboutLine,
                                        std::wstring_view authoringFilePath) {
  // Bodies already added keep the key they were encoded with.
  key_ = BuildMaskedKey(width_, name, aboutLine, authoringFilePath);
}

ChunkRecord ApplicationDataWriter::AddChunk(std::uint16_t id, std::span<const std::uint8_t> data,
                                                   std::uint16_t form) {
  return AddRawChunk(id, form, EncodeChunkBody(id, data, form, key_));
}

ChunkRecord ApplicationDataWriter::AddString(std::uint16_t id, std::wstring_view text, std::uint16_t form) {
  return AddChunk(id, EncodeString(width_, text), form);
}

ChunkRecord ApplicationDataWriter::AddRawChunk(std::uint16_t id, std::uint16_t flags,
                                                      std::span<const std::uint8_t> body) {
  const player::ChunkHeader header{id, flags, static_cast<std::uint32_t>(body.size())};
  // Recorded before the append, so the offset is that of the chunk's header. Callers get a copy,
  // which stays good as the list grows.
  chunks_.push_back(ChunkRecord{bytes_.size(), id, flags, header.size});
  AppendBytes(bytes_, &header, sizeof header);
  AppendBytes(bytes_, body.data(), body.size());
  return chunks_.back();
}

ChunkRecord ApplicationDataWriter::AddDataChecksum(std::uint16_t id, std::size_t regionStart,
                                                          std::uint16_t form) {
  // Runs over the bytes as stored, already compressed or enciphered, and before this chunk is
  // added, so it does not cover itself. `regionStart` must not lie past the end of the data.
  std::uint32_t checksum = player::ChecksumMemory(bytes_.data() + regionStart, bytes_.size() - regionStart, 0);
  checksum ^= player::kApplicationDataSettings.dataChecksumMask;
  std::uint8_t body[sizeof checksum];
  std::memcpy(body, &checksum, sizeof checksum);
  return AddChunk(id, body, form);
}

ChunkRecord ApplicationDataWriter::End() { return AddRawChunk(player::kEndChunk, 0, {}); }

bool ApplicationDataWriter::WriteTo(const std::wstring& path) const { return WriteWholeFile(path, bytes_); }

// An existing file is emptied on opening, so a failed write does not leave the old contents
// behind. Comparing the count with the full size also reports data too long for one DWORD as a
// failure.
bool WriteWholeFile(const std::wstring& path, std::span<const std::uint8_t> bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
  CloseHandle(file);
  return ok;
}

// An empty result stands both for an empty file and for a failure; callers cannot tell them apart.
std::vector<std::uint8_t> ReadWholeFile(const std::wstring& path) {
  std::vector<std::uint8_t> bytes;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  LARGE_INTEGER size;
  // The limit keeps the size within the DWORD that ReadFile takes.
  if (GetFileSizeEx(file, &size) && size.QuadPart < 0x7FFFFFFF) {
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size()) {
      // A partial read is dropped rather than returned as if it were the whole file.
      bytes.clear();
    }
  }
  CloseHandle(file);
  return bytes;
}

}  // namespace qvx::tools
