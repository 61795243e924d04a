// Work of the application object that is done by code not in the library
// yet. Each is declared here under the name its callers use and defined in
// pending_operations.cpp with what it can do until then. When the code that
// does the work arrives, its declaration moves to that code's header and
// its entry leaves this file.
#pragma once

#include "qvx/abi.h"

struct MediaApp;
struct PlayWindow;

// Destroys the window of a play window; the record is freed on the way (for
// windows the library made, when the window procedure sees WM_DESTROY).
// Until the play windows are built: frees the record, the window stays.
QVXS2_API void DestroyPlayWindow(PlayWindow* window);

namespace qvx::lib {

// What a play window owns besides its record: sprites, surfaces, update
// list, planes, pen and the palette selected into its device context.
// Until the play windows are built: only the palette.
void ReleasePlayWindowResources(PlayWindow* window);

}  // namespace qvx::lib
