// The demo application that `scripts/play` plays: one frame of 320 x 240
// in its background colour at 60 frames a second, player 1 on the
// keyboard, wide strings; an active object whose animation changes colour
// about every 0.3 s.
#pragma once

#include <windows.h>

#include <vector>

#include "appdata/application_builder.h"

namespace qvx::tools {

inline constexpr COLORREF kDemoBackground = RGB(0x30, 0x70, 0xB0);
inline constexpr std::int16_t kDemoWidth = 320;
inline constexpr std::int16_t kDemoHeight = 240;

// What the play check looks for besides the background: a point of the
// frame (client coordinates) and the colours it must each show at some
// moment. Each visible item of the demo has its rows, and lies clear of
// the others' points and of the background's (the centre and the corners).
struct DemoSample {
  std::int32_t x;
  std::int32_t y;
  std::vector<COLORREF> colours;
};
std::vector<DemoSample> DemoSamples();

ApplicationSpec DemoApplication();

}  // namespace qvx::tools
