// The demo application that `scripts/play` plays: one frame of 320 x 240
// in its background colour at 60 frames a second, player 1 on the
// keyboard, wide strings.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

#include "appdata/application_builder.h"

namespace qvx::tools {

inline constexpr COLORREF kDemoBackground = RGB(0x30, 0x70, 0xB0);
// Around the frame window the main window shows the application's border
// colour, which the demo's data leaves black.
inline constexpr COLORREF kDemoBorder = RGB(0, 0, 0);
inline constexpr std::int16_t kDemoWidth = 320;
inline constexpr std::int16_t kDemoHeight = 240;

// The rich-text object: its place in the frame and its background.
inline constexpr std::uint16_t kDemoRichTextHandle = 0;
inline constexpr RECT kDemoRichText{24, 24, 184, 64};
inline constexpr COLORREF kDemoRichTextBackground = RGB(0xF0, 0xE0, 0xA0);

ApplicationSpec DemoApplication();

// What the play check looks for besides the frame's background: points of
// the frame window (client coordinates) and the colour each must show.
// Items of the demo stay clear of the frame's centre and corners, which the
// check samples for the background.
struct DemoPoint {
  std::int32_t x;
  std::int32_t y;
  COLORREF colour;
  const wchar_t* what;
};
std::span<const DemoPoint> DemoPoints();

}  // namespace qvx::tools
