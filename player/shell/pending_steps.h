// Steps of the program whose work is built later: host services, what the
// window procedures reach, the frame's effect surface, the input recorder,
// the display's requests, positions, layers, the scratch pool, transitions
// and what frames leave in the record. Each answers as the program does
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

struct PlayWindow;

namespace qvx::player {

// Start-up.
void FillHostServices();

// The windows.
// The frame's effect surface, made again at its next use.
void FreeFrameEffect(ApplicationRecord& application);
// A click of the main window in full screen given to the sub-application
// whose window holds the point: true when one took it.
bool ForwardClickToSubApplication(UINT message, LPARAM point);

// The message pump.
bool DispatchModelessDialogMessage(MSG& message);

// The run header: the input recorder a frame asks for (true when it
// started recording), and the display's deferred calls of an earlier run.
bool StartInputRecorder(RunHeader& header);
void DiscardDeferredCalls(RunHeader& header);
// The display pass of a cycle with display requests: the layers redrawn or
// scrolled as the requests ask.
void RedrawForDisplayRequests(RunHeader& header);

// The frame's effect surface, made at frame entry and again when the
// client area moves.
void CreateFrameEffectSurface(ApplicationRecord& application);
// Positions: saved on request; loaded into the running frame (true when
// loaded) or chosen by the user for a frame start (the frame index, -1
// when none was chosen).
void SavePosition(RunHeader& header);
bool LoadPosition(RunHeader& header);
std::int32_t LoadPositionAtFrameStart(ApplicationRecord& application);

// The z-order value of the next object of a layer: the layer's creation
// counter after its increment, kept with the layers' run-time state (0
// until that is built).
std::int32_t NextLayerZOrder(FrameRecord& frame, std::int32_t layer);

// The scratch pool's room for `bytes` more at its position, growing it
// when it has too little (the object selection's growing take): true when
// they fit. The pool does not grow yet.
bool EnsureScratchRoom(RunHeader& header, std::size_t bytes);

// Teardown.
void FreeTransitionLibraries();

// The largest client size of a play window, which full screen grows with
// the screen: the library keeps it but offers no call to set it yet, so
// it stays as the window was made.
void SetPlayWindowClientSize(PlayWindow* window, std::int32_t width, std::int32_t height);
// What frames leave in the record.
void DeleteFrameSurface(ApplicationRecord& application);

}  // namespace qvx::player
