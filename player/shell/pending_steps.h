// Steps of the program whose work is built later: host services, what the
// window procedures reach, the frame's effect surface, the input recorder,
// the display's requests, the position actions' file name, layers, the
// scratch pool, transitions and what frames leave in the record. Each answers as the program does
// when that work has nothing to do, or refuses where it cannot go on; an
// entry leaves this file when its work lands.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <cstddef>
#include <cstdint>

#include "qvx/application_record.h"
#include "qvx/frame_instance.h"
#include "qvx/run_header.h"
#include "runner/frames/frame_record.h"

struct LayerZone;
struct PlayWindow;

namespace qvx::player {

// Start-up.
void FillHostServices();

// The windows.

// The message pump.
bool DispatchModelessDialogMessage(MSG& message);

// Positions: the file name that the storyboard's save and load actions
// give (null: none, so the user is asked).
const wchar_t* PositionFileOfAction(RunHeader& header);

// Objects: what a sub-application object tells of its child (no object
// holds one yet).
struct SubApplicationView;
bool ReadSubApplicationObject(ObjectHeader& object, SubApplicationView& view);

// The position of a position parameter (code 16) packed as y << 16 | x
// (low 16 bits), for extension routines: 0 until the position reader is
// built.
std::int32_t ReadPackedPosition(RunHeader& header, const std::byte* parameter);

// Teardown.

// The largest client size of a play window, which full screen grows with
// the screen: the library keeps it but offers no call to set it yet, so
// it stays as the window was made.
void SetPlayWindowClientSize(PlayWindow* window, std::int32_t width, std::int32_t height);

}  // namespace qvx::player
