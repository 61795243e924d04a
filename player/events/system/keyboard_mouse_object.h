// The keyboard and mouse object (kind -6): conditions on keys, clicks, the
// mouse position, the wheel and the cursor, the actions that hide and show
// the cursor, and the mouse and wheel expressions. The window triggers
// raise its click, wheel and any-key conditions; the key conditions are
// polled every cycle.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"
#include "qvx/run_header.h"

namespace qvx::player {

// Whether the key (a virtual-key code) is down: the replayed state while
// a recording plays back, else the thread's state while one of the run's
// windows is active.
bool IsKeyDown(RunHeader& header, std::int32_t key);

// Conditions; one routine serves both forms unless a trigger is named.
bool KeyPressedOnce(RunHeader& header, std::byte* record);     // -1
bool KeyIsDown(RunHeader& header, std::byte* record);          // -2, -8
bool MouseInZone(RunHeader& header, std::byte* record);        // -3
bool MouseOverObject(RunHeader& header, std::byte* record);    // -4
bool ClickReceived(RunHeader& header, std::byte* record, Word trigger);  // -5
bool ClickWasLast(RunHeader& header, std::byte* record);
bool ClickInZoneReceived(RunHeader& header, std::byte* record, Word trigger);  // -6
bool ClickInZoneWasLast(RunHeader& header, std::byte* record);
bool ClickOnObjectReceived(RunHeader& header, std::byte* record, Word trigger);  // -7
bool ClickOnObjectWasLast(RunHeader& header, std::byte* record);
bool CursorIsShown(RunHeader& header, std::byte* record);      // -10
bool WheelMovedUp(RunHeader& header, std::byte* record);       // -11, loop form
bool WheelMovedDown(RunHeader& header, std::byte* record);     // -12, loop form

void ActionHideCursor(RunHeader& header, std::byte* record);  // 0
void ActionShowCursor(RunHeader& header, std::byte* record);  // 1

void MouseXExpression(RunHeader& header);      // 0
void MouseYExpression(RunHeader& header);      // 1
void WheelDeltaExpression(RunHeader& header);  // 2

}  // namespace qvx::player
