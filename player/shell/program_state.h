// Process-wide state of the runtime program that start-up fills and
// teardown empties: the objects it creates, what it learnt of the system,
// and the global atoms that key the properties of subclassed windows.
#pragma once

#include <windows.h>

#include <cstdint>

struct MediaApp;

namespace qvx::player {

struct ProgramState {
  HINSTANCE instance = nullptr;
  MediaApp* mediaApp = nullptr;  // the library's application object
  HWND mainWindow = nullptr;
  // 0x8000 samples on, 0x4000 music on.
  std::uint32_t soundFlags = 0;
  // The file the loader is reading, named in its "cannot open" message.
  const wchar_t* fileBeingOpened = nullptr;
  // The window hook that notices modal loops, and whether one pauses the
  // application.
  HHOOK modalLoopHook = nullptr;
  bool pausedForModalLoop = false;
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
