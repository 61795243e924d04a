// Process-wide state of the runtime program that start-up fills and
// teardown empties: the objects it creates, what it learnt of the system,
// and the global atoms that key the properties of subclassed windows.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/runtime_globals.h"

namespace qvx::player {

// The record handed to plug-ins: the program's instance, the library's
// application object, the main and current frame windows, the palette, the
// display mode (its second word the depth mode in use), the current
// application, frame and run header, the sound flags, the modal-loop hook.
RuntimeGlobals& Globals();

// Process-wide state that plug-ins do not see.
struct ProgramState {
  // The file the loader is reading, named in its "cannot open" message.
  const wchar_t* fileBeingOpened = nullptr;
  // Of the monitor the main window is on, or of the screen.
  std::int32_t screenWidth = 0;
  std::int32_t screenHeight = 0;
  // Presenting waits for the vertical blank.
  bool verticalBlank = false;
  // Where the application's reserved block lies; the frame window needs it.
  std::uint32_t reservedBlockPosition = 0;
  std::uint32_t reservedBlockSize = 0;
  bool reservedBlockSeen = false;
  // Set once the main window is being destroyed.
  bool destroyingMainWindow = false;
  // Non-zero while a sub-application runs modally: the main window takes
  // no clicks and no activation meanwhile.
  std::int32_t modalSubApplications = 0;
  // The main window's size handling re-enters through the style and size
  // changes it makes; these keep the nested calls out.
  bool adjustingMaximisedStyle = false;
  bool adjustingMenuBarHeight = false;
  // Whether the menu bar showed when the main window was maximised; -1
  // while it is not maximised by the size handling.
  std::int32_t menuBarBeforeMaximise = -1;
  // Taken from the main client area by docked sub-applications.
  RECT dockMargins{};
  WNDPROC mdiClientPreviousProc = nullptr;
  HANDLE helpProcess = nullptr;
  HFONT normalDialogFont = nullptr;
  HFONT boldAboutFont = nullptr;  // the application's name in the About box
};

inline constexpr std::uint32_t kSoundSamplesOn = 0x8000;
inline constexpr std::uint32_t kSoundMusicOn = 0x4000;

ProgramState& Program();

struct SystemInfo {
  std::uint16_t version = 0;  // major in the high byte, minor in the low byte
  bool ntFamily = false;
  bool nt51OrLater = false;  // within the NT family
};

const SystemInfo& System();

// The version word and flags, then the screen size and the host services.
void InitSystemInfo();

// "krdp", "kprc", "kspc" once per process, "knum" at every start.
struct GlobalAtoms {
  ATOM krdp = 0;
  ATOM kprc = 0;
  ATOM kspc = 0;
  ATOM knum = 0;
};

const GlobalAtoms& Atoms();
void CreateGlobalAtoms();
void DeleteGlobalAtoms();

}  // namespace qvx::player
