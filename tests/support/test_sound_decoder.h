// The decoding object of the test sound filters: reads the tests' own
// container (test_sound_format.h) from the stream it is opened on. Used by
// the test filter plug-ins and, built into a test program, by an in-process
// filter (AddTestSoundFilter).
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "qvx/sound_filters.h"
#include "qvx/streams.h"
#include "test_sound_format.h"

namespace qvx::test {

inline constexpr std::uint32_t kTestSoundEndOfFile = 0x40000002;
inline constexpr std::uint32_t kTestSoundNotOurs = 5;

// `magic` null: any container is opened. Reserved5 answers `id`.
class TestSoundDecoder final : public CSoundFilter {
 public:
  TestSoundDecoder(const char* magic, std::uint32_t id) : magic_(magic), id_(id) {}

  void* DeletingDestructor(std::uint32_t flags) override {
    this->~TestSoundDecoder();
    if (flags & 1) ::operator delete(this);
    return this;
  }
  void Release() override { DeletingDestructor(1); }

  std::uint32_t Open(CInputFile* stream) override {
    TestSoundHeader header;
    if (const std::uint32_t code = stream->Read(&header, sizeof header)) return code;
    if (magic_ && std::memcmp(header.magic, magic_, 4) != 0) return kTestSoundNotOurs;
    sourceFormat.wFormatTag = header.formatTag;
    sourceFormat.nChannels = header.channels;
    sourceFormat.nSamplesPerSec = header.samplesPerSecond;
    sourceFormat.wBitsPerSample = header.bitsPerSample;
    sourceFormat.nBlockAlign = static_cast<WORD>(header.channels * (header.bitsPerSample / 8));
    sourceFormat.nAvgBytesPerSec = header.samplesPerSecond * sourceFormat.nBlockAlign;
    sourceFormat.cbSize = 0;
    stream_ = stream;
    dataStart_ = stream->GetPosition();
    length_ = header.dataBytes;
    position_ = 0;
    return 0;
  }
  void Close() override { stream_ = nullptr; }
  std::uint32_t GetLength() override { return length_; }
  qvx::Word Reserved5() override { return static_cast<qvx::Word>(id_); }
  std::uint32_t Seek(std::uint32_t position) override {
    position_ = std::min(position, length_);
    if (stream_) stream_->Seek(static_cast<std::int32_t>(dataStart_ + position_), 0);
    return position_;
  }
  std::uint32_t Read(void* destination, std::uint32_t n, std::uint32_t* count) override {
    const std::uint32_t wanted = std::min(n, length_ - position_);
    std::uint32_t got = 0;
    if (stream_ && wanted) stream_->ReadCounted(destination, wanted, &got);
    position_ += got;
    if (count) *count = got;
    return got == n ? 0 : kTestSoundEndOfFile;
  }

 private:
  const char* magic_;
  std::uint32_t id_;
  CInputFile* stream_ = nullptr;
  std::uint32_t dataStart_ = 0;
  std::uint32_t length_ = 0;
  std::uint32_t position_ = 0;
};

// Whether the stream starts with the magic (read ahead: the library puts
// the stream back).
inline qvx::Bool32 StartsWithSoundMagic(CInputFile* stream, const char* magic) {
  char read[4];
  return stream->Read(read, 4) == 0 && std::memcmp(read, magic, 4) == 0;
}

}  // namespace qvx::test
