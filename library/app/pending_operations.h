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

// Frees every sprite of the window now. Until the sprite list is built no
// sprite can exist, so there is none to free.
QVXS2_API void DeleteAllSprites(PlayWindow* window);
