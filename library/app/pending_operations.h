// Work of the application object and its windows that is done by code not
// in the library yet. Each is declared here under the name its callers use
// and defined in pending_operations.cpp with what it can do until then.
// When the code that does the work arrives, its declaration moves to that
// code's header and its entry leaves this file.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"

struct MediaApp;
struct PlayWindow;
class cSurfaceHandle;
class cSurfaceImplementation;

// Frees every sprite of the window now. Until the sprite list is built no
// sprite can exist, so there is none to free.
QVXS2_API void DeleteAllSprites(PlayWindow* window);

namespace qvx::lib {

// Stops the application's MIDI piece, then every sample. Until the sound
// side is built nothing can play, so there is nothing to stop.
void StopMediaAppSounds(MediaApp* app);

}  // namespace qvx::lib
