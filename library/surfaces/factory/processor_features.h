// The processor feature word (bit 0 MMX, bit 1 SSE, bit 2 SSE2, bits 3 and 4
// further processor flags). Library attach detects it; every surface copies
// it into its flags when constructed, which selects the MMX pixel paths.
// Attach also chooses, from the same report, which variant of the vector
// pixel kernels runs.
#pragma once

#include <cstdint>

#include "pixel/vector_kernels.h"

namespace qvx::lib {

std::uint32_t ProcessorFeatureWord();
// Replaces the word; attach uses it, and tests use it to reach the plain
// pixel paths on processors that all have MMX.
void SetProcessorFeatureWord(std::uint32_t word);

// What the processor reports, as the detection reads it.
struct ProcessorReport {
  std::uint32_t processorType;         // as the system reports it (386, 486, 586, ...)
  std::uint32_t highestCpuidFunction;  // CPUID function 0
  std::uint32_t standardFeatureBits;   // CPUID function 1, EDX
  std::uint32_t moreFeatureBits = 0;   // CPUID function 1, ECX
  std::uint32_t extendedFeatureBits = 0;  // CPUID function 7, EBX
  std::uint32_t enabledStateBits = 0;  // XCR0 where the system saves extended state, else 0
};

// The feature word of a processor: MMX, then SSE only with MMX, then SSE2
// only with SSE; bits 31 and 30 of the standard bits give 8 and 16.
std::uint32_t FeatureWordOf(const ProcessorReport& report);
// Reads this processor.
ProcessorReport ReadProcessorReport();

// The widest pixel kernels the processor runs: AVX2 when it has AVX2 and the
// system saves the wide registers, else SSE2 (the build's baseline). Chosen
// once at attach; the feature word above is not involved.
qvx::pixel::VectorLevel VectorLevelOf(const ProcessorReport& report);

}  // namespace qvx::lib
