// The screen cursor as the movement object reads and moves it. Reading the
// position first widens the cursor's clip rectangle to the largest window
// the system tracks, so that a clipped cursor still reports where it is,
// and always puts the clip rectangle back afterwards.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "qvx/abi.h"
#include "qvx/object_header.h"

namespace qvx::nodes::movement {

// The system's cursor services. Product code calls the real API; tests put
// their own in place for a while.
struct CursorCalls {
  BOOL(WINAPI* getClipCursor)(RECT* clip);
  BOOL(WINAPI* clipCursor)(const RECT* clip);
  BOOL(WINAPI* getCursorPos)(POINT* position);
  BOOL(WINAPI* setCursorPos)(int x, int y);
  int(WINAPI* getSystemMetrics)(int index);
};

extern const CursorCalls kSystemCursorCalls;

// The calls in force.
const CursorCalls& CursorCallsInForce();

// Puts other calls in force until it goes out of scope.
class ScopedCursorCalls {
 public:
  explicit ScopedCursorCalls(const CursorCalls& calls);
  ~ScopedCursorCalls();
  ScopedCursorCalls(const ScopedCursorCalls&) = delete;
  ScopedCursorCalls& operator=(const ScopedCursorCalls&) = delete;

 private:
  const CursorCalls* previous_;
};

// The cursor position in screen pixels, or nothing when the clip rectangle
// could not be read or widened or the position could not be read.
std::optional<POINT> ReadCursorPosition();

// The end of every per-frame step: a position read becomes the last one.
void RememberCursorPosition(ObjectHeader* object);

enum class CursorAxis { kX, kY };

// "Set Mouse X Position: %0", "Set Mouse Y Position: %0": moves the cursor
// on one axis, inside the full-screen client area while it moves, and makes
// the new position the last one.
template <CursorAxis A>
Word QVX_STDCALL SetMousePosition(ObjectHeader* object, Word, Word);
// "MouseXPos(", "MouseYPos(": 0 when the position cannot be read.
template <CursorAxis A>
Word MousePosition(ObjectHeader* object, Word p);
// "LastMouseXMovement(", "LastMouseYMovement(": the position read less the
// last one; 0 when the position cannot be read.
template <CursorAxis A>
Word MouseMovement(ObjectHeader* object, Word p);

}  // namespace qvx::nodes::movement
