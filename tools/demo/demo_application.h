// The demo application that `scripts/play` plays: one frame of 320 x 240
// in its background colour at 60 frames a second, player 1 on the
// keyboard, wide strings, and a menu bar with the runtime's commands
// (pause, quit, samples, music, About) and Ctrl+Q to quit.
#pragma once

#include <windows.h>

#include "appdata/application_builder.h"

namespace qvx::tools {

inline constexpr COLORREF kDemoBackground = RGB(0x30, 0x70, 0xB0);
inline constexpr std::int16_t kDemoWidth = 320;
inline constexpr std::int16_t kDemoHeight = 240;

ApplicationSpec DemoApplication();

}  // namespace qvx::tools
