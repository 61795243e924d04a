// The demo's late background: global value 2 counts the game cycles; as the
// frame starts a named loop of 30 passes adds 3 to global value 3 each
// pass; once the cycles have passed their mark and the loop's sum has
// reached 90, the frame's background takes a second colour, which the
// display redraws behind every item.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "demo/demo_application.h"

namespace qvx::tools {

inline constexpr COLORREF kDemoLateBackground = RGB(0x50, 0x30, 0x90);
// Three seconds at the demo's 60 frames a second: after the play check has
// seen the first background at the frame's centre and corners, and well
// before it has taken its last screenshot of the items.
inline constexpr std::int32_t kDemoLateBackgroundCycles = 180;
inline constexpr std::int32_t kDemoLoopPasses = 30;
inline constexpr std::int32_t kDemoLoopStep = 3;
// A point no item or backdrop covers, away from the frame's centre and
// corners.
inline constexpr POINT kDemoLateBackgroundPoint{210, 130};

void AddDemoLateBackground(ApplicationSpec& spec);
void AddDemoLateBackgroundSamples(std::vector<DemoSample>& samples);

}  // namespace qvx::tools
