// The processor feature word (bit 0 MMX, bit 1 SSE, bit 2 SSE2, bits 3 and 4
// further processor flags). Library attach detects it; every surface copies
// it into its flags when constructed, which selects the MMX pixel paths.
#pragma once

#include <cstdint>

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
};

// The feature word of a processor: MMX, then SSE only with MMX, then SSE2
// only with SSE; bits 31 and 30 of the standard bits give 8 and 16.
std::uint32_t FeatureWordOf(const ProcessorReport& report);
// Reads this processor.
ProcessorReport ReadProcessorReport();

}  // namespace qvx::lib
