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
