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
#include <string>

#include "qvx/application_record.h"
#include "qvx/frame_instance.h"
#include "qvx/run_header.h"
#include "runner/frames/frame_record.h"

namespace qvx::player {

// Start-up.
void FillHostServices();
void AttachTranslationFile(HMODULE module, const std::wstring& path);
// Before the module is unloaded.
void ReleaseModuleTranslation(HMODULE module);

// The windows.
// The frame's effect surface, made again at its next use.
void FreeFrameEffect(ApplicationRecord& application);

// What the window procedures open or hand on: the dialogs of the menu
// commands (none opens: a dialog without its template ends at once), the
// menu bar taken off the main window, and a click given to the
// sub-application whose window holds the point (true when one took it).
std::int32_t AskFramePassword(HWND owner);
void EditPlayerControls(HWND owner, PlayerControls* controls);
INT_PTR CALLBACK PauseDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK HelpDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void HideApplicationMenu(ApplicationRecord& application);
bool ForwardClickToSubApplication(UINT message, LPARAM point);

// The message pump.
bool DispatchModelessDialogMessage(MSG& message);
// The application's menu accelerators; true when one posted a command.
bool TranslateMenuAccelerator(HWND window, bool alt, WPARAM key, ApplicationRecord& application);

// The run header: the input recorder a frame asks for (true when it
// started recording), and the display's deferred calls of an earlier run.
bool StartInputRecorder(RunHeader& header);
void DiscardDeferredCalls(RunHeader& header);
// The display pass of a cycle with display requests: the layers redrawn or
// scrolled as the requests ask.
void RedrawForDisplayRequests(RunHeader& header);

// Frame entry: the menu shown with a main window that shows for the first
// time, and the frame's effect surface.
void ShowApplicationMenu(ApplicationRecord& application);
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

// Teardown.
void FreeTransitionLibraries();

// What the application loader hands on: movement plug-ins, the menu and
// full screen. Loading steps answer 0 (loaded nothing).
struct PluginListEntry;
std::int32_t LoadMovementPlugins(ApplicationRecord& application, std::int32_t slotCount,
                                 const PluginListEntry* entries, std::size_t entryCount);
// Builds the menu from the menu chunk's block, then takes out the
// commands the application does not offer.
void CreateApplicationMenu(ApplicationRecord& application);
void TrimApplicationMenu(ApplicationRecord& application, bool framePasswords, bool keepFullScreenCommand);
void DestroyApplicationMenu(ApplicationRecord& application);
void EnterFullScreen(ApplicationRecord& application);
void LeaveFullScreen(ApplicationRecord& application);
// What frames leave in the record, and the movement plug-ins the
// application holds.
void DeleteFrameSurface(ApplicationRecord& application);
void UnloadMovementPlugins(ApplicationRecord& application);

}  // namespace qvx::player
