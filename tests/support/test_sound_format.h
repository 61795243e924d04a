// A small PCM container of the tests' own, read by the test sound filters
// and written by the tests. Little-endian: a 20-byte header
// (TestSoundHeader), then the samples as the wave format says.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace qvx::test {

#pragma pack(push, 1)
struct TestSoundHeader {
  char magic[4];  // "QVSP"; "QVSK" for the read-ahead filter
  std::uint16_t formatTag;
  std::uint16_t channels;
  std::uint32_t samplesPerSecond;
  std::uint16_t bitsPerSample;
  std::uint16_t reserved;
  std::uint32_t dataBytes;
};
#pragma pack(pop)
static_assert(sizeof(TestSoundHeader) == 20);

struct TestSound {
  std::uint16_t channels = 1;
  std::uint32_t rate = 22050;
  std::uint16_t bits = 8;
  std::uint16_t formatTag = 1;
  std::vector<std::uint8_t> samples;
  const char* magic = "QVSP";

  // A sound of `bytes` bytes whose byte i is (i * 7) mod 251 + 1: never
  // 0, never silence at a predictable place, and every position readable.
  static TestSound Counting(std::uint32_t bytes, std::uint16_t channels = 1, std::uint32_t rate = 22050,
                            std::uint16_t bits = 8) {
    TestSound sound;
    sound.channels = channels;
    sound.rate = rate;
    sound.bits = bits;
    sound.samples.resize(bytes);
    for (std::uint32_t i = 0; i < bytes; ++i) sound.samples[i] = static_cast<std::uint8_t>(i * 7 % 251 + 1);
    return sound;
  }

  std::uint32_t BytesPerSecond() const { return rate * channels * (bits / 8u); }

  std::vector<std::uint8_t> Bytes() const {
    TestSoundHeader header{};
    std::memcpy(header.magic, magic, 4);
    header.formatTag = formatTag;
    header.channels = channels;
    header.samplesPerSecond = rate;
    header.bitsPerSample = bits;
    header.dataBytes = static_cast<std::uint32_t>(samples.size());
    std::vector<std::uint8_t> bytes(sizeof header + samples.size());
    std::memcpy(bytes.data(), &header, sizeof header);
    if (!samples.empty()) std::memcpy(bytes.data() + sizeof header, samples.data(), samples.size());
    return bytes;
  }
};

}  // namespace qvx::test
