// The window procedures' clicks and dropped files, raised on a frame whose
// events are prepared and which is not paused (the engine checks both).
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <cstdint>

#include "qvx/run_header.h"

namespace qvx::player {

// The click code of a button message (0 left, 1 middle, 2 right; 0x100 up
// for the same buttons double-clicked), or -1 for any other message.
std::int32_t ClickCodeOf(UINT message);

// Records the click when the frame records its input, clears the
// inactivity time and, unless clicks are disabled, raises the click
// conditions of the keyboard and mouse, then a click on each object under
// the mouse: those whose library sprite is hit first, then those drawn
// without one whose box holds the point.
void RaiseMouseClickEvents(RunHeader& header, UINT message);

// Keeps the dropped files' names (one block, each name ended by 0) and
// raises the special object's files-dropped condition; when the names
// cannot be kept, the count is 0 and nothing is raised.
void RaiseFilesDroppedEvent(RunHeader& header, HDROP files);

}  // namespace qvx::player
