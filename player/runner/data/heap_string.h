// Strings that records own: copies on the library's heap, freed with
// FreeMemory by whichever side lets go of them.
#pragma once

#include <string_view>

namespace qvx::player {

// A zero-terminated copy, or null when memory runs out.
wchar_t* NewHeapString(std::wstring_view text);

}  // namespace qvx::player
