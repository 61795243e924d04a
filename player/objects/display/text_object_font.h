// The fonts that the font actions give the built-in text-like objects:
// added to the application's font bank, an equal font shared, and the
// object's previous one released, from the font cache too once the bank
// holds it no more.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/object_header.h"

namespace qvx::player {

// The font added to the bank (an equal one shared): its number, 0 when it
// cannot be added. The object's previous override, when it has one, is
// released then, and its GDI fonts with it once no reference is left.
std::int32_t ReplaceFontOverride(std::int32_t& override, const LOGFONTW& font);

// The text kind's font change: the font becomes the object's override, a
// rectangle gives its new size, and it is measured and drawn again.
void SetTextObjectFont(ObjectHeader& object, const LOGFONTW& font, const RECT* area);

}  // namespace qvx::player
