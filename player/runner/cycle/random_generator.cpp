#include "runner/cycle/random_generator.h"

#include <bit>

#include "shell/program_state.h"

namespace qvx::player {

namespace {

// Steps the seed and scales the new seed, a fraction of 65536, to [0, range).
std::uint32_t Draw(RunHeader& header, std::uint32_t range) {
  header.randomSeed = static_cast<std::uint16_t>(header.randomSeed * 31415u + 1);
  return range * header.randomSeed >> 16;
}

}  // namespace

std::uint32_t NextRandom(RunHeader& header, std::int32_t n) {
  return Draw(header, static_cast<std::uint32_t>(n) & 0xFFFF);
}

std::int32_t RandomBitOfMask(RunHeader& header, std::uint32_t mask) {
  if (mask == 0) return 0;
  // Drop the k lowest set bits: the lowest one left is the one drawn.
  for (std::uint32_t k = Draw(header, static_cast<std::uint32_t>(std::popcount(mask))); k > 0; --k) {
    mask &= mask - 1;
  }
  return std::countr_zero(mask);
}

Word QVX_STDCALL RandomService(ObjectHeader*, Word n, Word) {
  RunHeader* header = Globals().runHeader;
  return header ? NextRandom(*header, static_cast<std::int32_t>(n)) : 0;
}

Word QVX_CDECL RandomBitOfMaskService(Word, std::uint32_t mask) {
  RunHeader* header = Globals().runHeader;
  return header ? RandomBitOfMask(*header, mask) : 0;
}

}  // namespace qvx::player
