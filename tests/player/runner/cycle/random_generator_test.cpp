/*
 * Checks the pseudo-random numbers of a run, whose only state is the seed in the run header. Each
 * draw first steps the seed and then scales it to the range, so equal seeds give equal sequences.
 * The service table reaches the same generator through the global run header.
 */
#include "runner/cycle/random_generator.h"

#include <gtest/gtest.h>

#include <set>

#include "runner/header/run_services.h"
#include "shell/program_state.h"

namespace qvx::player {
namespace {

TEST(RandomGenerator, StepsTheSeedThenScalesIt) {
  RunHeader header{};
  EXPECT_EQ(NextRandom(header, 100), 0u);
  EXPECT_EQ(header.randomSeed, 1);
  // The seed goes from 1 to 31416, and 31416 * 100 / 65536 is 47.9, cut to 47.
  EXPECT_EQ(NextRandom(header, 100), 47u);
  EXPECT_EQ(header.randomSeed, 31416);

  header.randomSeed = 0;
  EXPECT_EQ(NextRandom(header, 0x10000 + 100), 0u) << "the range is taken modulo 65536";
  EXPECT_EQ(NextRandom(header, 0x10000 + 100), 47u);
  EXPECT_EQ(NextRandom(header, 0), 0u);
}

TEST(RandomGenerator, DrawsStayInTheirRange) {
  RunHeader header{};
  header.randomSeed = 777;
  // -1 becomes 65535 once cut to 16 bits.
  for (std::int32_t n : {1, 2, 3, 1000, 65535, -1}) {
    for (int i = 0; i < 200; ++i) EXPECT_LT(NextRandom(header, n), static_cast<std::uint32_t>(n) & 0xFFFF) << n;
  }
}

TEST(RandomGenerator, ABitOfTheMask) {
  RunHeader header{};
  header.randomSeed = 555;
  EXPECT_EQ(RandomBitOfMask(header, 0), 0);
  EXPECT_EQ(header.randomSeed, 555) << "no bit, no draw";

  for (int bit : {0, 5, 31}) {
    for (int i = 0; i < 5; ++i) EXPECT_EQ(RandomBitOfMask(header, 1u << bit), bit);
  }
  EXPECT_NE(header.randomSeed, 555);

  std::set<std::int32_t> drawn;
  for (int i = 0; i < 200; ++i) drawn.insert(RandomBitOfMask(header, 0x0A));
  EXPECT_EQ(drawn, (std::set<std::int32_t>{1, 3}));
  drawn.clear();
  // The mask has bits 0, 9, 16 and 31 set.
  for (int i = 0; i < 400; ++i) drawn.insert(RandomBitOfMask(header, 0x80010201));
  EXPECT_EQ(drawn, (std::set<std::int32_t>{0, 9, 16, 31}));
}

TEST(RandomGenerator, TheServicesDrawFromTheCurrentRunHeader) {
  RunServiceTable table{};
  FillServiceTable(table);
  // With no current run header there is no seed to step.
  EXPECT_EQ(table.randomService(nullptr, 100, 0), 0) << "no run header";
  EXPECT_EQ(table.randomBitOfMask(0, 0x10), 0);

  RunHeader header{};
  Globals().runHeader = &header;
  EXPECT_EQ(table.randomService(nullptr, 100, 0), 0);
  EXPECT_EQ(table.randomService(nullptr, 100, 0), 47);
  EXPECT_EQ(table.randomBitOfMask(0, 0x10), 4);
  // The header is a local, so the global pointer must not outlive it.
  Globals().runHeader = nullptr;
}

}  // namespace
}  // namespace qvx::player
