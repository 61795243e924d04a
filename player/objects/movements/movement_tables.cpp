/*
 * Turns an acceleration or deceleration value into an amount per cycle, by table for 0 to 100 and
 * by formula outside that range.
 */
#include "objects/movements/movement_tables.h"

namespace qvx::player {

namespace {

// Indexed by the value itself, and not linear: 60 gives 1024, or 4 pixels, while 99 and 100 both
// give 25600.
constexpr std::array<std::int32_t, 101> kPerCycleAmounts = {
    2,     3,     4,     6,     8,     10,    12,    16,    20,    24,     // 0
    48,    56,    64,    72,    80,    88,    96,    104,   112,   120,    // 10
    144,   160,   176,   192,   208,   224,   240,   256,   272,   288,    // 20
    320,   336,   352,   368,   384,   400,   416,   432,   448,   480,    // 30
    512,   544,   560,   592,   624,   640,   672,   688,   720,   736,    // 40
    768,   784,   816,   848,   864,   896,   928,   944,   976,   992,    // 50
    1024,  1120,  1216,  1312,  1440,  1536,  1632,  1728,  1824,  1952,   // 60
    2048,  2240,  2432,  2688,  2880,  3072,  3264,  3456,  3712,  3904,   // 70
    4096,  6544,  4914,  5216,  5732,  6144,  6553,  6962,  7366,  7780,   // 80
    8192,  9836,  11672, 13316, 14960, 16604, 18248, 19892, 21504, 25600,  // 90
    25600};

}  // namespace

std::int32_t PerCycleAmount(std::int32_t value) {
  if (value >= 0 && value <= 100) return kPerCycleAmounts[static_cast<std::size_t>(value)];
  // Value 101 gives 25856, just above the table's end. Shifting as unsigned keeps negative input
  // defined: -1 gives -256.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) << 8);
}

}  // namespace qvx::player
