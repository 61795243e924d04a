// The depth modes the library offers to a caller choosing one.
#include <array>

#include "qvx/display_modes.h"
#include "qvx/media_app.h"

namespace {

// The list as callers have always read it, 8-bit given twice, closed by a
// record whose first word is 0.
constexpr std::array<SupportedMode, 5> kSupportedModes = {{
    {8, 8, qvx::kMode8Bit, {}},
    {16, 15, qvx::kMode15Bit, {}},
    {24, 24, qvx::kMode24Bit, {}},
    {8, 8, qvx::kMode8Bit, {}},
    {0, 0, 0, {}},
}};

}  // namespace

std::int32_t GetSupportedModes(SupportedMode* modes, std::int32_t maximum, qvx::Word) {
  if (!modes || maximum <= 0) return 0;
  std::int32_t copied = 0;
  for (const SupportedMode& mode : kSupportedModes) {
    if (mode.bitsPerPixel == 0 || copied == maximum) break;
    modes[copied++] = mode;
  }
  return copied;
}
