// The normal-weight font that every runtime dialog sets on its controls.
#pragma once

#include <windows.h>

namespace qvx::player {

// The first call copies the dialog's font with normal weight and keeps the
// copy for the process; every call sets it on all the dialog's children.
void ApplyNormalDialogFont(HWND dialog);

// Teardown: deletes the kept fonts (this one and the About box's bold one).
void DeleteDialogFonts();

}  // namespace qvx::player
