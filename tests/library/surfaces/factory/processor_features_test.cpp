#include <windows.h>

#include <gtest/gtest.h>

#include "surfaces/factory/processor_features.h"

namespace {

using qvx::lib::FeatureWordOf;
using qvx::lib::ProcessorReport;

constexpr std::uint32_t kMmx = 1u << 23, kSse = 1u << 25, kSse2 = 1u << 26, kBit30 = 1u << 30, kBit31 = 1u << 31;

struct FeatureCase {
  std::uint32_t processorType;
  std::uint32_t highestFunction;
  std::uint32_t bits;
  std::uint32_t word;
};

class FeatureWord : public ::testing::TestWithParam<FeatureCase> {};

TEST_P(FeatureWord, FromTheReportedBits) {
  const FeatureCase& c = GetParam();
  EXPECT_EQ(FeatureWordOf(ProcessorReport{c.processorType, c.highestFunction, c.bits}), c.word);
}

INSTANTIATE_TEST_SUITE_P(
    Processors, FeatureWord,
    ::testing::Values(FeatureCase{PROCESSOR_INTEL_PENTIUM, 1, kMmx, 1},
                      FeatureCase{PROCESSOR_INTEL_PENTIUM, 1, kMmx | kSse | kSse2, 7},
                      FeatureCase{PROCESSOR_INTEL_PENTIUM, 1, kSse | kSse2, 0},  // SSE needs MMX
                      FeatureCase{PROCESSOR_INTEL_PENTIUM, 1, kMmx | kSse2, 1},  // SSE2 needs SSE
                      FeatureCase{PROCESSOR_INTEL_PENTIUM, 1, kBit31 | kMmx, 9},
                      FeatureCase{PROCESSOR_INTEL_PENTIUM, 1, kBit31 | kBit30 | kMmx | kSse, 27},
                      FeatureCase{PROCESSOR_INTEL_PENTIUM, 1, kBit30, 0},  // bit 30 counts only with 31
                      FeatureCase{PROCESSOR_INTEL_PENTIUM, 0, kMmx, 0},    // no function 1
                      FeatureCase{PROCESSOR_INTEL_486, 1, kMmx | kSse, 0}));

TEST(FeatureWord, ThisProcessorHasMmxSseAndSse2) {
  // Every x86_64 processor has all three; the detection must see them.
  EXPECT_EQ(FeatureWordOf(qvx::lib::ReadProcessorReport()) & 7u, 7u);
}

}  // namespace

// AVX2 kernels need the instructions (function 7), AVX and the system saving
// the wide registers (function 1 ECX bits 27 and 28, XCR0 bits 1 and 2).
TEST(VectorLevel, FromTheReportedBits) {
  using qvx::pixel::VectorLevel;
  constexpr std::uint32_t kOsSaves = 1u << 27, kAvx = 1u << 28, kAvx2 = 1u << 5, kState = 0x6;
  struct Case {
    std::uint32_t highestFunction, moreBits, extendedBits, stateBits;
    VectorLevel level;
  };
  const Case cases[] = {
      {7, kOsSaves | kAvx, kAvx2, kState, VectorLevel::kAvx2},
      {7, kOsSaves | kAvx, kAvx2, 0x2, VectorLevel::kSse2},  // the system saves no AVX state
      {7, kAvx, kAvx2, kState, VectorLevel::kSse2},          // no XSAVE for the system
      {7, kOsSaves, kAvx2, kState, VectorLevel::kSse2},      // no AVX
      {7, kOsSaves | kAvx, 0, kState, VectorLevel::kSse2},   // AVX without AVX2
      {6, kOsSaves | kAvx, kAvx2, kState, VectorLevel::kSse2},
  };
  for (const Case& c : cases) {
    const ProcessorReport report{PROCESSOR_INTEL_PENTIUM, c.highestFunction, kMmx | kSse | kSse2, c.moreBits,
                                 c.extendedBits, c.stateBits};
    EXPECT_EQ(qvx::lib::VectorLevelOf(report), c.level) << c.highestFunction << " " << c.moreBits << " " << c.stateBits;
  }
}

TEST(VectorLevel, ThisProcessorAgreesWithTheCompilersOwnCheck) {
  const bool avx2 = qvx::lib::VectorLevelOf(qvx::lib::ReadProcessorReport()) == qvx::pixel::VectorLevel::kAvx2;
  EXPECT_EQ(avx2, __builtin_cpu_supports("avx2") != 0);
}
