/*
 * Reads and sets the screen cursor through a replaceable table of system calls. Reading and
 * setting both run inside WithWidenedClip, which lifts the clip rectangle for the moment and then
 * restores it. The object's last cursor position links the calls: remembering or setting the
 * cursor stores it, and the movement expressions measure from it.
 */
#include "nodes/movement/mouse_cursor.h"

#include "framework/parameters.h"
#include "nodes/movement/movement_run_data.h"

namespace qvx::nodes::movement {

namespace {

const CursorCalls* inForce = &kSystemCursorCalls;

// Runs `use` while the clip rectangle is widened to the system metrics'
// width and height, and puts the kept rectangle back whether the widening
// succeeded or not. Nothing runs when the rectangle cannot be read or
// widened.
template <typename Use>
void WithWidenedClip(int widthMetric, int heightMetric, Use use) {
  const CursorCalls& calls = CursorCallsInForce();
  RECT kept;
  if (!calls.getClipCursor(&kept)) return;
  const RECT wide{0, 0, calls.getSystemMetrics(widthMetric), calls.getSystemMetrics(heightMetric)};
  if (calls.clipCursor(&wide)) use(calls);
  calls.clipCursor(&kept);
}

// Differences of screen positions that events may have set anywhere: they
// wrap rather than overflow.
std::int32_t Difference(std::int32_t a, std::int32_t b) {
  // Unsigned subtraction wraps by definition: 2147483647 less -1 gives -2147483648, where signed
  // arithmetic would be undefined.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// The coordinate of a point on the axis.
template <CursorAxis A>
LONG& On(POINT& point) {
  if constexpr (A == CursorAxis::kX) return point.x;
  if constexpr (A == CursorAxis::kY) return point.y;
}

}  // namespace

const CursorCalls kSystemCursorCalls = {&GetClipCursor, &ClipCursor, &GetCursorPos, &SetCursorPos, &GetSystemMetrics};

const CursorCalls& CursorCallsInForce() { return *inForce; }

// The old table is saved before the new one takes over, so nested scopes unwind in reverse order.
// Only the address is kept, so the table must outlive the scope.
ScopedCursorCalls::ScopedCursorCalls(const CursorCalls& calls) : previous_(inForce) { inForce = &calls; }

ScopedCursorCalls::~ScopedCursorCalls() { inForce = previous_; }

std::optional<POINT> ReadCursorPosition() {
  // Stays empty unless the clip was widened and the position was read.
  std::optional<POINT> read;
  WithWidenedClip(SM_CXMAXTRACK, SM_CYMAXTRACK, [&read](const CursorCalls& calls) {
    POINT position;
    if (calls.getCursorPos(&position)) read = position;
  });
  return read;
}

void RememberCursorPosition(ObjectHeader* object) {
  if (const std::optional<POINT> position = ReadCursorPosition()) {
    MovementOf(object).lastCursorX = position->x;
    MovementOf(object).lastCursorY = position->y;
  }
}

template <CursorAxis A>
Word QVX_STDCALL SetMousePosition(ObjectHeader* object, Word, Word) {
  const std::int32_t value = extension::ReadIntegerParameter(object);
  WithWidenedClip(SM_CXFULLSCREEN, SM_CYFULLSCREEN, [object, value](const CursorCalls& calls) {
    // The current position is read first so that the other axis keeps its value.
    POINT position;
    if (!calls.getCursorPos(&position)) return;
    On<A>(position) = value;
    calls.setCursorPos(position.x, position.y);
    // Storing the new position keeps the jump itself from counting as mouse movement.
    MovementOf(object).lastCursorX = position.x;
    MovementOf(object).lastCursorY = position.y;
  });
  return 0;
}

template <CursorAxis A>
Word MousePosition(ObjectHeader*, Word) {
  std::optional<POINT> position = ReadCursorPosition();
  return position ? On<A>(*position) : 0;
}

template <CursorAxis A>
Word MouseMovement(ObjectHeader* object, Word) {
  std::optional<POINT> position = ReadCursorPosition();
  if (!position) return 0;
  // The last position is only read here, so asking repeatedly measures from the same start: from
  // 100 to 130 gives 30 each time.
  POINT last{MovementOf(object).lastCursorX, MovementOf(object).lastCursorY};
  return Difference(On<A>(*position), On<A>(last));
}

template Word QVX_STDCALL SetMousePosition<CursorAxis::kX>(ObjectHeader*, Word, Word);
template Word QVX_STDCALL SetMousePosition<CursorAxis::kY>(ObjectHeader*, Word, Word);
template Word MousePosition<CursorAxis::kX>(ObjectHeader*, Word);
template Word MousePosition<CursorAxis::kY>(ObjectHeader*, Word);
template Word MouseMovement<CursorAxis::kX>(ObjectHeader*, Word);
template Word MouseMovement<CursorAxis::kY>(ObjectHeader*, Word);

}  // namespace qvx::nodes::movement
