// Steps of the program whose work is built later: frame loading and
// running, what the window procedures reach, sounds, filters, movement
// plug-ins, banks, definitions, the menu, full screen, the resource
// translator and what the run header hands on. Each answers as the program does when that work has
// nothing to do, or refuses where it cannot go on; an entry leaves this file
// when its work lands.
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
void LoadFilterManagers();
void CreateMainSoundManager();
// Channels 1 to 32 of the library's sound code.
void SetChannelCount(MediaApp* mediaApp, std::int32_t count);

// The windows.
// The extension objects' window hooks: their combined result bits
// (kHookHandled and the others of shell/window_messages.h), and in
// `answer` what they left.
std::uint32_t CallFrameHooks(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer);
void ResetInactivityCounter();
void RaiseFilesDroppedEvent(HDROP files);
// The frame's effect surface, made again at its next use.
void FreeFrameEffect(ApplicationRecord& application);

// The message pump.
bool DispatchModelessDialogMessage(MSG& message);
HWND MdiClientOfMainWindow();

// The run header: the extension objects' window hooks of the frame, and
// the display's deferred calls of an earlier run.
void CollectFrameHooks(RunHeader& header);
void DiscardDeferredCalls(RunHeader& header);
// The display pass of a cycle with display requests: the layers redrawn or
// scrolled as the requests ask.
void RedrawForDisplayRequests(RunHeader& header);

// The click events of a mouse button message (0x201 to 0x209) in the
// running frame, as a replayed recording raises them; no click event is
// evaluated yet.
void RaiseMouseClickEvents(RunHeader& header, UINT message);

// The brackets of a drawing pass on the frame's surfaces with a display
// driver; without one there is nothing to open or complete yet.
void BeginFrameRendering(ApplicationRecord& application, bool clear);
void CompleteFrameSurface(ApplicationRecord& application);

// The frame's effect surface, made at frame entry and again when the
// client area moves.
void CreateFrameEffectSurface(ApplicationRecord& application);
// The global objects kept from frame to frame: stored as a frame ends,
// given back to the next frame's run.
void StoreGlobalObjects(ApplicationRecord& application);
void RestoreGlobalObjects(ApplicationRecord& application);
// The application's samples and music, stopped as a frame restarts.
void StopSamplesAndMusic(ApplicationRecord& application);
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

// Menus whose items carry images: the items of `menu` made owner-drawn,
// depth first, each given its record (a level code, 1 for items of the
// bar, then its text and a terminator) in the store from `store` on, never
// at or past `storeEnd`; the next free place. Nothing is converted here
// (the store is returned as it came).
wchar_t* MakeMenuOwnerDrawn(HMENU menu, wchar_t* store, const wchar_t* storeEnd, bool barItems);

// Teardown.
void StopProgramSounds();
void ReleaseSoundPlayer();
void FreeImageFilterManager();

// The largest client size of a play window, which full screen grows with
// the screen: the library keeps it but offers no call to set it yet, so
// it stays as the window was made.
void SetPlayWindowClientSize(PlayWindow* window, std::int32_t width, std::int32_t height);
// What frames leave in the record, and the global objects' store the
// application holds.
void DeleteFrameSurface(ApplicationRecord& application);
void FreeGlobalObjectStore(ApplicationRecord& application);

}  // namespace qvx::player
