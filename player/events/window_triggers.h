// What the window procedures raise in the event engine: the menu command
// and the close request, whose actions may cancel them. Each raises the
// current frame's list for its condition and does nothing while the frame
// has no prepared events or is paused.
#pragma once

#include <cstdint>

namespace qvx::player {

// True when an action cancelled the command.
bool RaiseMenuCommandEvent(std::uint16_t command, std::uint16_t value);

// True when an action cancelled the close request.
bool RaiseCloseRequestEvent();

}  // namespace qvx::player
