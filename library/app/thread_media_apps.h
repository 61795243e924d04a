// Each thread's list of the application objects it created, reached through
// one thread-local slot that the first CreateMediaApp allocates. Window
// messages find their play window through the calling thread's list.
#pragma once

#include <windows.h>

#include "qvx/containers.h"

struct MediaApp;

namespace qvx::lib {

// The calling thread's list, null when the slot was never allocated or the
// thread has none.
HandleList* GetThreadMediaAppList();
// Appends the application to the calling thread's list, allocating the slot
// and the list when needed; false when memory is short.
bool RegisterMediaApp(MediaApp* app);
// Removes the application from the calling thread's list; the list goes
// when it becomes empty.
void UnregisterMediaApp(MediaApp* app);
// Thread detach: the calling thread's list goes (not the objects in it).
void FreeThreadMediaAppList();
// Process detach: the slot goes.
void FreeMediaAppSlot();
// The slot's index, TLS_OUT_OF_INDEXES before the first CreateMediaApp.
DWORD MediaAppSlot();

}  // namespace qvx::lib
