// The font and text colour of an object whatever its kind: the text and
// counter kinds keep them in their own fields (a font of the application's
// font bank, 0 for the definition's, and a colour 0x00BBGGRR), extensions
// answer through their run-object exports (an extension of 8-bit strings
// in LOGFONTA, converted with the application's code page), and the other
// kinds have none.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/object_header.h"

namespace qvx::player {

// The object's font; all zero for a kind without one, an extension
// without the export or a font the bank does not hold.
void GetObjectFont(ObjectHeader& object, LOGFONTW& font);
// With a rectangle the object takes its size too. Nothing for a kind
// without a font.
void SetObjectFont(ObjectHeader& object, const LOGFONTW& font, const RECT* area);
// The text colour: false for a kind without one.
bool GetObjectTextColour(ObjectHeader& object, COLORREF& colour);
void SetObjectTextColour(ObjectHeader& object, COLORREF colour);

// The counter kinds' (score, lives, counter): a font only when the
// definition shows the value as text.
void GetCounterFont(ObjectHeader& object, LOGFONTW& font);
void SetCounterFont(ObjectHeader& object, const LOGFONTW& font, const RECT* area);

// The screen's vertical resolution, 96 when it cannot be read.
std::int32_t ScreenDpi();

}  // namespace qvx::player
