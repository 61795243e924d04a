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

struct LayerZone;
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

// The message pump.
bool DispatchModelessDialogMessage(MSG& message);
HWND MdiClientOfMainWindow();

// The run header: the extension objects' window hooks of the frame and
// the input recorder a frame asks for (true when it started recording).
void CollectFrameHooks(RunHeader& header);
bool StartInputRecorder(RunHeader& header);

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

// Objects: what a sub-application object tells of its child (no object
// holds one yet); the mouse-click events of an application, raised by the
// frame window's clicks.
struct SubApplicationView;
bool ReadSubApplicationObject(ObjectHeader& object, SubApplicationView& view);
void RaiseMouseClickEvents(ApplicationRecord& application, std::int32_t button);

// The position of a position parameter (code 16) packed as y << 16 | x
// (low 16 bits), for extension routines: 0 until the position reader is
// built.
std::int32_t ReadPackedPosition(RunHeader& header, const std::byte* parameter);

// Menus whose items carry images: the items of `menu` made owner-drawn,
// depth first, each given its record (a level code, 1 for items of the
// bar, then its text and a terminator) in the store from `store` on, never
// at or past `storeEnd`; the next free place. Nothing is converted here
// (the store is returned as it came).
wchar_t* MakeMenuOwnerDrawn(HMENU menu, wchar_t* store, const wchar_t* storeEnd, bool barItems);

// Teardown.
void FreeTransitionLibraries();
void StopProgramSounds();
void ReleaseSoundPlayer();
void FreeImageFilterManager();

// The largest client size of a play window, which full screen grows with
// the screen: the library keeps it but offers no call to set it yet, so
// it stays as the window was made.
void SetPlayWindowClientSize(PlayWindow* window, std::int32_t width, std::int32_t height);
// The global objects' store the application holds.
void FreeGlobalObjectStore(ApplicationRecord& application);

}  // namespace qvx::player
