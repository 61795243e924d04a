// The byte stream of position files: little-endian, field by field, the
// same on every target. Both sides buffer; a plug-in that writes or reads
// the file itself gets the handle at the stream's logical place (the
// writer flushes first, the reader seeks back to what it has used).
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "qvx/run_value.h"

namespace qvx::player {

class PositionWriter {
 public:
  explicit PositionWriter(HANDLE file) : file_(file) {}
  ~PositionWriter() = default;
  PositionWriter(const PositionWriter&) = delete;
  PositionWriter& operator=(const PositionWriter&) = delete;

  void U8(std::uint8_t value) { Bytes(&value, 1); }
  void U16(std::uint16_t value);
  void U32(std::uint32_t value);
  void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
  void F32(float value);
  void F64(double value);
  void Bytes(const void* data, std::size_t size);
  void Zeros(std::size_t size);
  // A u16 byte length with the terminator, then the text; 0 for none.
  void String(const wchar_t* text);
  // A value of a type other than integer or double writes its type word
  // and fails the stream.
  void Value(const RunValue& value);

  // The buffered bytes written out; false once anything failed.
  bool Flush();
  void Fail() { failed_ = true; }
  bool Good() const { return !failed_; }
  HANDLE File() const { return file_; }

 private:
  HANDLE file_;
  std::vector<std::uint8_t> buffer_;
  bool failed_ = false;
};

class PositionReader {
 public:
  explicit PositionReader(HANDLE file) : file_(file) {}
  PositionReader(const PositionReader&) = delete;
  PositionReader& operator=(const PositionReader&) = delete;

  std::uint8_t U8();
  std::uint16_t U16();
  std::uint32_t U32();
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  float F32();
  double F64();
  // False (and the stream failed) when fewer bytes are left.
  bool Bytes(void* data, std::size_t size);
  bool Skip(std::size_t size);
  // A string as String writes it; an odd length or a missing terminator
  // fails the stream.
  std::wstring String();
  // Integer and double values only.
  RunValue Value();

  // The file's pointer set to where the stream has read to, the buffer
  // emptied, so that a plug-in reads on from there.
  bool Handover();
  void Fail() { failed_ = true; }
  bool Good() const { return !failed_; }
  HANDLE File() const { return file_; }

 private:
  bool Fill(std::size_t wanted);

  HANDLE file_;
  std::vector<std::uint8_t> buffer_;
  std::size_t position_ = 0;
  bool failed_ = false;
};

inline constexpr std::uint16_t kPositionValueInteger = 0;
inline constexpr std::uint16_t kPositionValueDouble = 2;

}  // namespace qvx::player
