/*
 * Reads the processor once into a plain report and derives two separate results from it: the
 * feature word and the vector kernel level. Both derivations depend on the report alone, so a
 * made-up report can drive them. The current word sits in an atomic that publishes no other data,
 * hence the relaxed order.
 */
#include "surfaces/factory/processor_features.h"

#include <windows.h>
#include <cpuid.h>

#include <atomic>

namespace {

// 0 until the first attach.
std::atomic<std::uint32_t> g_featureWord{0};

constexpr std::uint32_t kMmxBit = 1u << 23;
constexpr std::uint32_t kSseBit = 1u << 25;
constexpr std::uint32_t kSse2Bit = 1u << 26;
// Function 1 ECX, function 7 EBX, and XCR0's SSE and AVX register state.
constexpr std::uint32_t kOsSavesStateBit = 1u << 27;
constexpr std::uint32_t kAvxBit = 1u << 28;
constexpr std::uint32_t kAvx2Bit = 1u << 5;
constexpr std::uint32_t kSseAndAvxState = 0x6;

}  // namespace

namespace qvx::lib {

std::uint32_t ProcessorFeatureWord() { return g_featureWord.load(std::memory_order_relaxed); }

void SetProcessorFeatureWord(std::uint32_t word) { g_featureWord.store(word, std::memory_order_relaxed); }

std::uint32_t FeatureWordOf(const ProcessorReport& report) {
  // These two types give 0 whatever the CPUID bits say.
  if (report.processorType == PROCESSOR_INTEL_386 || report.processorType == PROCESSOR_INTEL_486) return 0;
  const std::uint32_t bits = report.highestCpuidFunction >= 1 ? report.standardFeatureBits : 0;
  std::uint32_t word = 0;
  // Bit 30 counts only together with bit 31: both give 24, bit 31 alone 8, bit 30 alone 0.
  if (bits & (1u << 31)) word = (bits & (1u << 30)) ? 24 : 8;
  // MMX, SSE and SSE2 together add 7; SSE without MMX adds nothing.
  if (bits & kMmxBit) {
    word += 1;
    if (bits & kSseBit) {
      word += 2;
      if (bits & kSse2Bit) word += 4;
    }
  }
  return word;
}

ProcessorReport ReadProcessorReport() {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  ProcessorReport report{info.dwProcessorType, 0, 0};
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  __cpuid(0, eax, ebx, ecx, edx);
  report.highestCpuidFunction = eax;
  const unsigned highest = eax;
  if (highest >= 1) {
    __cpuid(1, eax, ebx, ecx, edx);
    report.standardFeatureBits = edx;
    report.moreFeatureBits = ecx;
    // xgetbv raises an invalid-opcode fault unless the system has enabled it, which this bit
    // tells.
    if (ecx & kOsSavesStateBit) {
      unsigned low = 0, high = 0;
      asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
      report.enabledStateBits = low;
    }
  }
  if (highest >= 7) {
    __cpuid_count(7, 0, eax, ebx, ecx, edx);
    report.extendedFeatureBits = ebx;
  }
  return report;
}

qvx::pixel::VectorLevel VectorLevelOf(const ProcessorReport& report) {
  // Both state bits must be on: 0x7 masked with 0x6 gives 6 and passes, 0x3 gives 2 and fails.
  const bool avx = report.highestCpuidFunction >= 7 && (report.moreFeatureBits & kAvxBit) &&
                   (report.moreFeatureBits & kOsSavesStateBit) &&
                   (report.enabledStateBits & kSseAndAvxState) == kSseAndAvxState;
  return avx && (report.extendedFeatureBits & kAvx2Bit) ? qvx::pixel::VectorLevel::kAvx2
                                                        : qvx::pixel::VectorLevel::kSse2;
}

}  // namespace qvx::lib
