// Showing the application in an exclusive display mode that fills the
// screen, near its client size, and back in a window. Neither acts while a
// fade runs; the switch itself is the library's.
#pragma once

#include "qvx/application_record.h"

namespace qvx::player {

// Header flag bits and play-window flag bits the switch works with.
inline constexpr std::uint32_t kExtendedFullScreenRatioTest = 0x01;
inline constexpr std::uint16_t kPlayWindowPaintsByDefault = 0x0008;

// `changeDepthMode`: the application is opening, and the library's depth
// follows the chosen mode. Nothing when full screen is on already or
// "/NOF" was given; a refused switch leaves the application windowed.
void EnterFullScreen(ApplicationRecord& application, bool changeDepthMode);

// The desktop's mode, the window's place, style and menu back.
void LeaveFullScreen(ApplicationRecord& application);

}  // namespace qvx::player
