// The demo's object loop and ink: three small objects C that an object
// loop spreads along a row as the frame starts, and an object D made half
// transparent once its value 0 has counted 30 cycles. Kept away from the
// frame's centre and corners and from the demo's other items.
#pragma once

#include <windows.h>

#include <vector>

#include "demo/demo_application.h"

namespace qvx::tools {

inline constexpr std::int32_t kDemoRowY = 132;
inline constexpr std::int32_t kDemoRowStart = 40;
inline constexpr std::int32_t kDemoRowStep = 30;
inline constexpr std::int32_t kDemoRowCount = 3;
inline constexpr std::int16_t kDemoRowSize = 12;
inline constexpr COLORREF kDemoRowColour = RGB(0xF0, 0x80, 0x20);
inline constexpr POINT kDemoFaded{170, 140};
inline constexpr std::int16_t kDemoFadedSize = 16;
inline constexpr COLORREF kDemoFadedColour = RGB(0xF0, 0xF0, 0x30);
inline constexpr std::int32_t kDemoFadeAfter = 30;  // cycles
inline constexpr std::int32_t kDemoFadeTo = 64;     // half transparent

// Adds the definitions, bank images, instances and events to the demo's
// first frame; before the backdrops, which number the objects after them.
void AddDemoLoopAndInk(ApplicationSpec& spec);
// Their rows of the play check's table.
void AddDemoLoopAndInkSamples(std::vector<DemoSample>& samples);

}  // namespace qvx::tools
