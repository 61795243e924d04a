// The demo application that `scripts/play` plays: one frame of 320 x 240
// in its background colour at 60 frames a second, player 1 on the
// keyboard, wide strings; a rich-text object showing a red line, an active
// object whose animation changes colour about every 0.3 s, one that goes to
// and fro on a path, pausing at each end, an object A that moves right
// until its x reaches 200 and an object B put away when A reaches it (by
// events), a marker the timer's event makes half a second into the frame,
// events that change nothing visible (the frame loads only when the
// runtime accepts them), a sub-application object running the demo's
// second frame (another colour) in a child window, and a menu
// bar with the runtime's commands (pause, quit, samples, music, About) and
// Ctrl+Q to quit; behind the objects, backdrops on two layers
// (demo_backdrops.h).
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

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

// The sub-application object runs the demo's second frame, which the
// first never jumps to, in a child window: its place and its colour.
inline constexpr RECT kDemoChild{236, 114, 284, 154};
inline constexpr COLORREF kDemoChildBackground = RGB(0x90, 0xD0, 0x50);

// What the play check looks for besides the frame's background: a point of
// the frame window (client coordinates) and the colours it must each show
// at some moment (a still item has one). Each visible item of the demo has
// its rows and lies clear of the others' points and of the frame's centre
// and corners, which the check samples for the background.
struct DemoSample {
  std::int32_t x;
  std::int32_t y;
  std::vector<COLORREF> colours;
  const wchar_t* what;
  // False for a point a moving item passes over: its colour shows only at
  // times.
  bool still = true;
  // How far each channel may be from a colour's: a blend of two colours
  // comes out of the screen's arithmetic within a step or two.
  std::int32_t tolerance = 0;
  // Not empty: the colour may show at any pixel of this rectangle (text,
  // whose glyphs cover no point known beforehand); x and y are its corner.
  RECT area{};
  // What the point shows instead once the frame's background has taken its
  // late colour (demo_late_background.h), for a point where the background
  // shows or shows through; none elsewhere.
  std::optional<COLORREF> late{};
};
// Whether a colour seen at the sample's point is one of its colours.
bool SampleShows(const DemoSample& sample, COLORREF expected, COLORREF seen);
std::vector<DemoSample> DemoSamples();

// The counter: 42 in two digit images of 8 x 12, its position the digits'
// bottom-right corner; the text object's rectangle and colour.
inline constexpr POINT kDemoCounterPlace{180, 170};
inline constexpr std::int16_t kDemoDigitWidth = 8;
inline constexpr std::int16_t kDemoDigitHeight = 12;
inline constexpr COLORREF kDemoFourColour = RGB(0xF0, 0x80, 0x10);
inline constexpr COLORREF kDemoTwoColour = RGB(0x80, 0x10, 0xF0);
inline constexpr RECT kDemoText{8, 68, 92, 90};
inline constexpr COLORREF kDemoTextColour = RGB(0xFF, 0xFF, 0x40);

ApplicationSpec DemoApplication();

}  // namespace qvx::tools
