// The display name of a virtual key, as the keyboard setup box and the
// keyboard object's expressions show it.
#pragma once

#include <windows.h>

namespace qvx::player {

inline constexpr int kKeyNameCapacity = 64;

// Number-pad digits and function keys by format, named keys from the
// program's strings, any other key as the character the system maps it to
// (empty when none). `name` holds at least 64 characters.
void GetKeyName(wchar_t* name, UINT key);

}  // namespace qvx::player
