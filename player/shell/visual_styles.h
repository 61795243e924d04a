// The visual-styles library, loaded for the whole life of the process when
// the system has it.
#pragma once

#include <windows.h>

namespace qvx::player {

using SetThemeAppPropertiesRoutine = void(WINAPI*)(DWORD flags);

// Null when the system has no visual styles.
SetThemeAppPropertiesRoutine VisualStylesRoutine();

}  // namespace qvx::player
