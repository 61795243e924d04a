// File and compressed streams: typed reads against bulk reads through the
// buffered file stream, and inflating through the library's streams against
// zlib's own one-call uncompress on the same data.
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "harness.h"
#include "qvx/compressed_streams.h"
#include "qvx/streams.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Words from a small vocabulary with some noise: compresses about 4:1,
// like the text and tables of application data.
Bytes Compressible(std::size_t n) {
  static const char* const kWords[] = {"frame ", "object ", "sprite ", "event ", "sound ", "bank ", "layer "};
  Bytes data;
  // At most seven letters and one noise byte go in after the last size check, so the data ends no
  // longer than n + 7 and the 16 spare bytes rule out a reallocation.
  data.reserve(n + 16);
  std::uint32_t x = 7;
  while (data.size() < n) {
    // The fixed start value makes the data the same in every run. The word is chosen from bit 16
    // upwards because the low bits of such a generator repeat after short cycles.
    x = x * 1103515245u + 12345u;
    const char* word = kWords[(x >> 16) % 7];
    data.insert(data.end(), word, word + std::strlen(word));
    // Four bits are all zero about once in 16 words; the noise byte then comes from the top eight
    // bits.
    if (((x >> 8) & 15) == 0) data.push_back(static_cast<std::uint8_t>(x >> 24));
  }
  data.resize(n);
  return data;
}

// Owns a file on disk for its own lifetime. Declared before the stream that reads it, it is
// destroyed after that stream, so the delete comes last.
struct TempFile {
  std::wstring path;
  explicit TempFile(const Bytes& contents) {
    wchar_t folder[MAX_PATH], name[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    // With 0 as its number the call picks an unused name and creates the empty file itself, hence
    // CREATE_ALWAYS below, which accepts an existing file.
    GetTempFileNameW(folder, L"qvb", 0, name);
    path = name;
    HANDLE file = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr);
    CloseHandle(file);
  }
  ~TempFile() { DeleteFileW(path.c_str()); }
};

void ReportBytes(const std::string& name, double bytes, double seconds) {
  const double rate = bytes / seconds;
  bench::Report(name, rate / 1e6, "MB/s", rate / bench::References().memcpyBytesPerSecond);
}

void BufferedReads() {
  constexpr std::uint32_t kBytes = 16 << 20;
  TempFile file(Compressible(kBytes));
  CInputBufFile stream;
  if (stream.OpenW(file.path.c_str()) != 0) return;

  const double typed32 = bench::FastestSeconds(
      [&] {
        // Each run leaves the stream at its end, so the next must rewind or it would time a single
        // failed read.
        stream.Seek(0, qvx::kSeekFromStart);
        // The sum may wrap; it is kept only so that the reads have a visible use. One run makes
        // 4,194,304 reads of four bytes.
        std::uint32_t value = 0, sum = 0;
        while (stream.ReadUInt32(&value) == 0) sum += value;
        bench::Keep(sum);
      },
      5);
  ReportBytes("streams: CInputBufFile ReadUInt32 (16 MB file)", kBytes, typed32);

  const double bytes = bench::FastestSeconds(
      [&] {
        stream.Seek(0, qvx::kSeekFromStart);
        std::uint8_t value = 0;
        std::uint32_t sum = 0;
        while (stream.ReadByte(&value) == 0) sum += value;
        bench::Keep(sum);
      },
      5);
  ReportBytes("streams: CInputBufFile ReadByte", kBytes, bytes);

  // Both sizes divide the 16 MB evenly: 65,536 reads of 256 bytes, or 256 reads of 65,536, with no
  // partial block at the end.
  for (std::uint32_t block : {256u, 65536u}) {
    Bytes into(block);
    const double bulk = bench::FastestSeconds(
        [&] {
          stream.Seek(0, qvx::kSeekFromStart);
          while (stream.Read(into.data(), block) == 0) {
          }
          bench::Keep(into[0]);
        },
        5);
    ReportBytes("streams: CInputBufFile Read of " + std::to_string(block) + " bytes", kBytes, bulk);
  }
}

void Inflate() {
  constexpr std::uint32_t kBytes = 50 << 20;
  const Bytes data = Compressible(kBytes);
  // The worst-case size goes in as the buffer's capacity; compress2 replaces it with the length
  // really written, to which the buffer is then cut.
  uLongf packedSize = compressBound(kBytes);
  Bytes packed(packedSize);
  compress2(packed.data(), &packedSize, data.data(), kBytes, Z_DEFAULT_COMPRESSION);
  packed.resize(packedSize);
  Bytes out(kBytes);

  // Timed in alternation, so that a change of load falls on both.
  const bench::PairedSeconds seconds = bench::FastestPairedSeconds(
      [&] {
        // Reset for each run, since uncompress takes the capacity from it and overwrites it with
        // the inflated length.
        uLongf size = kBytes;
        uncompress(out.data(), &size, packed.data(), static_cast<uLong>(packed.size()));
        bench::Keep(out[kBytes - 1]);
      },
      [&] {
        CInputMemFile in;
        in.Attach(packed.data(), static_cast<std::uint32_t>(packed.size()));
        const std::uint32_t code = qvx::InflateToMemory(out.data(), kBytes, &in, qvx::kWholeStream);
        bench::Keep(code);
      },
      11);
  const double zlib = seconds.first;
  const double streams = seconds.second;
  const bool same = std::memcmp(out.data(), data.data(), kBytes) == 0;
  bench::Report("streams: zlib uncompress, 50 MB (" + std::to_string(packed.size() >> 20) + " MB packed)",
                kBytes / zlib / 1e6, "MB/s");
  // The last figure is a speed ratio: 0.10 s for zlib against 0.08 s here gives 1.25, and above 1
  // means faster than uncompress.
  bench::Report(std::string("streams: InflateToMemory, 50 MB, vs uncompress") + (same ? "" : " (WRONG OUTPUT)"),
                kBytes / streams / 1e6, "MB/s", zlib / streams);
}

void Streams() {
  BufferedReads();
  Inflate();
}

const bench::Register registration("streams", Streams);

}  // namespace
