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

}  // namespace qvx::lib
