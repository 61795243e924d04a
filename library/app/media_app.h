// The application object inside the library: its palette, banks, off-screen
// surface, sound state and play windows. The runtime program only holds
// pointers to it; every room of the library that works for an application
// reads its fields here.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/banks.h"
#include "qvx/containers.h"
#include "qvx/media_app.h"

struct SharedPalette;
struct ResourceBank;
struct PlayWindow;
struct IDirectDraw7;
class cSurfaceImplementation;
class CSound;

// One of the 32 sample channels.
struct SoundChannel {
  std::int32_t sound;       // bank number, 0 when none
  void* name;               // owned copy of a file sound's name, or null
  std::uint32_t flags;      // play flags in the low 16 bits; 0x10000 locked
  CSound* soundObject;      // the playing sound, or null
  std::int32_t volume;      // 0..100
  std::int32_t pan;         // -100..100
  std::int32_t frequency;   // 0: the sound's own
};
QVX_ASSERT_SIZE_I686(SoundChannel, 28);

struct MidiState {
  std::int32_t device;      // the open sequencer, -1 when none
  qvx::Word sound;          // bank number or the caller's file name; 0 when none
  std::uint32_t flags;
  HWND window;              // receives the sequencer's notification
  std::int32_t loops;       // plays left, 0 endless
  qvx::Bool32 paused;
  std::int32_t position;    // kept by a pause
  void* name;               // owned copy of a file name, or null
};
QVX_ASSERT_SIZE_I686(MidiState, 32);

namespace qvx {

inline constexpr std::int32_t kSoundChannelCount = 32;
// appOptions bit 0: DestroyMediaApp is running.
inline constexpr std::uint16_t kAppBeingDestroyed = 0x0001;
inline constexpr std::int32_t kWindowListGrowStep = 32;

}  // namespace qvx

struct MediaApp {
  HINSTANCE instance;         // hInstance of the windows made for the application
  std::uint16_t modeWord;     // DepthMode and driver flags
  std::uint16_t appOptions;   // bit 0 while being destroyed; other bits the caller's
  SharedPalette* palette;
  ResourceBank* banks[qvx::kBankCount];  // null until a bank's first entry
  cSurfaceImplementation* offscreen;     // a memory surface in the application's depth
  std::int32_t masterVolume;  // 0..100
  std::int32_t masterPan;     // -100..100
  std::int32_t channelCount;  // 1..32
  SoundChannel channels[qvx::kSoundChannelCount];
  MidiState midi;
  HandleList windows;         // the PlayWindows, in creation order
  IDirectDraw7* vblankDevice; // made on demand for vertical-blank waits
  std::uint32_t drawPassCount;  // raised by every sprite draw pass
};
QVX_ASSERT_OFFSET_I686(MediaApp, modeWord, 4);
QVX_ASSERT_OFFSET_I686(MediaApp, appOptions, 6);
QVX_ASSERT_OFFSET_I686(MediaApp, palette, 8);
QVX_ASSERT_OFFSET_I686(MediaApp, banks, 12);
QVX_ASSERT_OFFSET_I686(MediaApp, offscreen, 36);
QVX_ASSERT_OFFSET_I686(MediaApp, masterVolume, 40);
QVX_ASSERT_OFFSET_I686(MediaApp, masterPan, 44);
QVX_ASSERT_OFFSET_I686(MediaApp, channelCount, 48);
QVX_ASSERT_OFFSET_I686(MediaApp, channels, 52);
QVX_ASSERT_OFFSET_I686(MediaApp, midi, 948);
QVX_ASSERT_OFFSET_I686(MediaApp, windows, 980);
QVX_ASSERT_OFFSET_I686(MediaApp, vblankDevice, 1012);
QVX_ASSERT_OFFSET_I686(MediaApp, drawPassCount, 1016);
QVX_ASSERT_SIZE_I686(MediaApp, 1020);

namespace qvx::lib {

// Replaces the off-screen surface by a memory surface of the application's
// depth (with its palette at 8 bits); false, leaving none, when it cannot
// be made.
bool RebuildOffscreenSurface(MediaApp* app);
// Releases the vertical-blank device and clears the field.
void ReleaseVBlankDevice(MediaApp* app);

// Calls `visit` with each play window of the application, in list order.
// The visit must not add or remove windows.
template <typename Visit>
void ForEachPlayWindow(MediaApp* app, Visit visit) {
  const HandleList& list = app->windows;
  for (std::int32_t handle = list.first; handle > 0 && handle < list.capacity; handle = list.items[handle].next) {
    if (auto* window = reinterpret_cast<PlayWindow*>(list.items[handle].data)) visit(window);
  }
}

}  // namespace qvx::lib
