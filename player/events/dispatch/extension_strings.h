// The strings that cross to extension routines. An extension whose slot
// says its strings are 8-bit (ExtensionSlot::wideStrings clear) gets and
// gives 8-bit strings in the application's code page; every other object
// kind, and a wide extension, takes the program's UTF-16 strings as they
// are. Converted copies live at least to the end of the frame cycle, as
// the temporary strings do: 8-bit ones in the scratch pool, UTF-16 ones
// registered in the temporary pool.
#pragma once

#include <string_view>

#include "qvx/object_header.h"
#include "qvx/run_header.h"

namespace qvx::player {

// Whether the object's kind is an extension of 8-bit strings.
bool TakesNarrowStrings(const RunHeader& header, std::int16_t kind);

// An 8-bit copy of the text in the application's code page ("" when memory
// runs out).
const char* NarrowTemporaryString(RunHeader& header, std::wstring_view text);
// A UTF-16 copy of an 8-bit string in the application's code page; a null
// string gives the empty string.
const wchar_t* WideTemporaryString(RunHeader& header, const char* text);

// The text as the object's routines take it: itself, or an 8-bit copy.
Word ExtensionStringWord(RunHeader& header, std::int16_t kind, const wchar_t* text);

}  // namespace qvx::player
