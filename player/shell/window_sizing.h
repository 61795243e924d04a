// WM_SIZE of the main window: a maximised window loses its caption and
// border and gets them back when restored, the menu bar's height is made
// good when it came or went meanwhile, and the frame window (or the docked
// windows and the MDI client) is laid out again.
#pragma once

#include <windows.h>

#include "qvx/application_record.h"

namespace qvx::player {

// Returns the procedure's answer, 1.
LRESULT HandleMainWindowSize(ApplicationRecord& application, HWND window, WPARAM kind);

}  // namespace qvx::player
