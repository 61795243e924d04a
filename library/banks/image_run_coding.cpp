/*
 * Packs blocks of pixels into repeats and literals, measures the packed size, and expands such
 * streams again. Coding and measuring share one walk, CodeUnits, which reports what it would emit
 * to a Writer or a Counter, so the measured size matches the bytes written. RunCodingUnit picks
 * the unit size for both directions, so a stream has to be decoded with flags giving the unit it
 * was coded with. No state is kept between calls.
 */
#include "banks/image_run_coding.h"

#include <cstring>

namespace qvx::lib {

namespace {

constexpr std::uint8_t kEnd = 0;
constexpr std::uint8_t kLiteral = 0x80;
// The count has seven bits, so 300 equal bytes become repeats of 127, 127 and 46, seven bytes with
// the end byte.
constexpr std::size_t kLongestRun = 127;

// The walk both the coder and the measure make; `Out` receives what the
// coder would write: Byte(c), Unit(address) and Patch(position, c) for the
// control byte reserved ahead of a literal.
template <std::size_t kUnit, typename Out>
void CodeUnits(const std::uint8_t* block, std::size_t units, Out& out) {
  auto same = [block](std::size_t a, std::size_t b) {
    return std::memcmp(block + a * kUnit, block + b * kUnit, kUnit) == 0;
  };
  // A unit that starts a repeat worth coding: three equal bytes, or two
  // equal pixels of the wider units; only units inside the block count.
  auto startsRepeat = [&](std::size_t i) {
    // At unit size 1 a pair inside a literal stays there, as a repeat of two would save nothing: B
    // A A C becomes 0x84 B A A C 0.
    if constexpr (kUnit == 1) {
      return i + 2 < units && same(i, i + 1) && same(i, i + 2);
    } else {
      return i + 1 < units && same(i, i + 1);
    }
  };
  std::size_t i = 0;
  while (i < units) {
    std::size_t run = 1;
    while (i + run < units && run < kLongestRun && same(i, i + run)) ++run;
    // At the start of a token two equal units are enough, even for single bytes: A A B gives 2 A,
    // then 0x81 B.
    if (run >= 2) {
      out.Byte(static_cast<std::uint8_t>(run));
      out.Unit(block + i * kUnit);
      i += run;
      continue;
    }
    // The literal's length is known only after its units are scanned, so its control byte is
    // reserved now and patched afterwards.
    const std::size_t control = out.Reserve();
    out.Unit(block + i * kUnit);
    std::size_t literal = 1;
    for (++i; i < units && literal < kLongestRun && !startsRepeat(i); ++i, ++literal) out.Unit(block + i * kUnit);
    out.Patch(control, static_cast<std::uint8_t>(kLiteral | literal));
  }
  out.Byte(kEnd);
}

template <typename Out>
void Code(const std::uint8_t* block, std::size_t count, std::uint32_t codingFlags, Out& out) {
  switch (RunCodingUnit(codingFlags)) {
    case 1: return CodeUnits<1>(block, count, out);
    case 2: return CodeUnits<2>(block, count / 2, out);
    case 3: return CodeUnits<3>(block, count / 3, out);
    default: out.Byte(kEnd);
  }
}

// Reserve counts the control byte, so Patch must add nothing.
struct Counter {
  std::size_t unitBytes;
  std::size_t size = 0;
  void Byte(std::uint8_t) { ++size; }
  void Unit(const std::uint8_t*) { size += unitBytes; }
  std::size_t Reserve() { return size++; }
  void Patch(std::size_t, std::uint8_t) {}
};

// Writer checks no bounds; the output needs the room MeasureImageRuns or LongestImageRuns reports.
struct Writer {
  std::uint8_t* at;
  std::uint8_t* const start;
  std::size_t unitBytes;
  void Byte(std::uint8_t c) { *at++ = c; }
  void Unit(const std::uint8_t* unit) {
    std::memcpy(at, unit, unitBytes);
    at += unitBytes;
  }
  std::size_t Reserve() { return static_cast<std::size_t>(at++ - start); }
  void Patch(std::size_t position, std::uint8_t c) { start[position] = c; }
};

}  // namespace

std::uint32_t RunCodingUnit(std::uint32_t codingFlags) {
  if (codingFlags & 4) return 3;
  if (codingFlags & 2) return 2;
  if (codingFlags & 1) return 1;
  return 0;
}

std::size_t EncodeImageRuns(std::uint8_t* out, const std::uint8_t* block, std::size_t count,
                            std::uint32_t codingFlags) {
  Writer writer{out, out, RunCodingUnit(codingFlags)};
  Code(block, count, codingFlags, writer);
  return static_cast<std::size_t>(writer.at - out);
}

std::size_t MeasureImageRuns(const std::uint8_t* block, std::size_t count, std::uint32_t codingFlags) {
  Counter counter{RunCodingUnit(codingFlags)};
  Code(block, count, codingFlags, counter);
  return counter.size;
}

std::optional<std::size_t> DecodeImageRuns(std::uint8_t* out, std::size_t outSize, const std::uint8_t* stream,
                                           std::size_t streamSize, std::uint32_t codingFlags) {
  const std::size_t unit = RunCodingUnit(codingFlags);
  // Zero is a successful result here, distinct from the nullopt of a refused stream.
  if (unit == 0) return 0;
  std::size_t read = 0;
  std::size_t written = 0;
  for (;;) {
    if (read >= streamSize) return std::nullopt;
    const std::uint8_t control = stream[read++];
    if (control == kEnd) return written;
    if (control < kLiteral) {
      const std::size_t bytes = unit * control;
      // Neither position passes its limit, so these subtractions cannot wrap. In units of 2,
      // control 3 reads 2 bytes and needs room for 6.
      if (streamSize - read < unit || outSize - written < bytes) return std::nullopt;
      for (std::size_t copy = 0; copy < control; ++copy) std::memcpy(out + written + copy * unit, stream + read, unit);
      read += unit;
      written += bytes;
    } else {
      const std::size_t bytes = unit * (control & 0x7F);
      if (streamSize - read < bytes || outSize - written < bytes) return std::nullopt;
      std::memcpy(out + written, stream + read, bytes);
      read += bytes;
      written += bytes;
    }
  }
}

std::size_t LongestImageRuns(std::size_t count, std::uint32_t codingFlags) {
  const std::size_t unit = RunCodingUnit(codingFlags);
  if (unit == 0) return 1;
  // Rounding up keeps this an upper bound: 10 bytes in units of 3 count as 4 units, giving 4 * 4 +
  // 1 = 17.
  const std::size_t units = (count + unit - 1) / unit;
  return units * (unit + 1) + 1;
}

}  // namespace qvx::lib
