// The one play window that holds a switched screen mode, library-wide.
#pragma once

struct PlayWindow;

namespace qvx::lib {

// The window whose display mode is switched, or null.
PlayWindow* DisplayModeWindow();
// When the window holds the switched mode, restores it through the window's
// drawing surface while both still exist, and forgets the window.
void GiveBackDisplayModeOf(PlayWindow* window);

}  // namespace qvx::lib
