// The per-cycle pool of the strings that expressions and services make:
// each is registered as it is made and freed at the end of the frame
// cycle, so a string handed out from here is valid until then and must be
// copied by anything that keeps it longer.
#pragma once

#include <cstddef>
#include <string_view>

#include "events/event_state.h"

namespace qvx::player {

// Registers a string allocated from the library's heap and returns it. A
// null string, or one the pool has no room for (its array cannot grow), is
// not registered: that one is freed, and both give the empty string.
const wchar_t* AddTemporaryString(EventState& state, wchar_t* string);

// A pooled copy of the text, or of two texts one after the other; the
// empty string when memory runs out.
const wchar_t* NewTemporaryString(EventState& state, std::wstring_view text);
const wchar_t* ConcatenateTemporary(EventState& state, std::wstring_view left, std::wstring_view right);

// Frees every registered string; the array stays for the next cycle.
void FreeTemporaryStrings(EventState& state);
// The same, and the array too.
void FreeTemporaryPool(EventState& state);

}  // namespace qvx::player
