/*
 * Turns a mouse button message or a file drop into event conditions. A click raises the two
 * general click conditions first, then one click on each object that a sprite lookup or a box test
 * finds under the mouse. The values that conditions read, such as the click code, the object or
 * the file names, are written to EventState before the raise, and that order has to be kept.
 */
#include "events/evaluation/window_triggers.h"

#include <span>

#include "events/collisions/object_box.h"
#include "events/evaluation/event_evaluation.h"
#include "events/records/event_layout.h"
#include "events/selection/scratch_pool.h"
#include "objects/object_walk.h"
#include "qvx/memory.h"
#include "qvx/sprite_collisions.h"
#include "qvx/sprites.h"
#include "runner/cycle/player_input.h"
#include "runner/header/run_header_state.h"
#include "runner/persistence/input_recorder.h"

namespace qvx::player {

namespace {

inline constexpr std::int16_t kConditionClick = -5;
inline constexpr std::int16_t kConditionClickInZone = -6;
// The high half 0xFFF9 is -7 as a signed 16-bit number, the low half 0xFFFA is the object kind,
// -6.
inline constexpr std::uint32_t kClickOnObject = 0xFFF9FFFA;  // keyboard and mouse condition -7
inline constexpr std::int16_t kConditionFilesDropped = -15;
inline constexpr std::int32_t kAnyLayer = -1;

void RaiseClickOnObject(RunHeader& header, ObjectHeader& object) {
  EventState& state = header.state->events;
  // Going through 16 unsigned bits keeps a handle with its top bit set from being sign-extended.
  // Parameter 0 is left alone: it holds the click code the caller stored.
  state.triggerParameters[1] = static_cast<Word>(static_cast<std::uint16_t>(object.definitionHandle));
  state.clickedObjectNumber = object.number;
  state.clickedObject = &object;
  RaiseSystemEventWithCode(header, &object, kClickOnObject);
}

// The library sprites under the point, kept in the scratch pool so that
// events raised for one of them cannot move the others.
std::span<Sprite*> SpritesAt(RunHeader& header, std::int32_t x, std::int32_t y) {
  PlayWindow* window = header.framePlayWindow;
  if (!window) return {};
  std::size_t count = 0;
  // The first pass only counts, since the scratch room must be asked for in one piece; the second
  // fills it and is bounded by that count. No window, no hit or no scratch room all give an empty
  // span.
  for (Sprite* s = FindSpriteAtPoint(window, nullptr, kAnyLayer, x, y, 0); s;
       s = FindSpriteAtPoint(window, s, kAnyLayer, x, y, 0)) {
    ++count;
  }
  if (!count) return {};
  auto* taken = reinterpret_cast<Sprite**>(TakeScratch(*header.state, count * sizeof(Sprite*)));
  if (!taken) return {};
  std::size_t at = 0;
  for (Sprite* s = FindSpriteAtPoint(window, nullptr, kAnyLayer, x, y, 0); s && at < count;
       s = FindSpriteAtPoint(window, s, kAnyLayer, x, y, 0)) {
    taken[at++] = s;
  }
  return {taken, at};
}

}  // namespace

std::int32_t ClickCodeOf(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
      return 0;
    case WM_MBUTTONDOWN:
      return 1;
    case WM_RBUTTONDOWN:
      return 2;
    case WM_LBUTTONDBLCLK:
      return 0x100;
    case WM_MBUTTONDBLCLK:
      return 0x101;
    case WM_RBUTTONDBLCLK:
      return 0x102;
    default:
      return -1;
  }
}

void RaiseMouseClickEvents(RunHeader& header, UINT message) {
  const std::int32_t code = ClickCodeOf(message);
  if (code < 0) return;
  RunHeaderState& run = *header.state;
  // Recording and the inactivity reset come before the clicksDisabled test, so a click that raises
  // nothing is still recorded and still counts as activity.
  if (run.recorderMode == kRecorderRecording && run.recorder) RecordMouseClick(*run.recorder, message);
  run.inactivityTime = 0;
  EventState& state = run.events;
  if (state.clicksDisabled) return;
  state.triggerParameters[0] = code;
  run.lastClick = code;
  UpdateMousePosition(header);
  RaiseSystemEvent(header, EventCode(kConditionClick, kKeyboardMouseKind));
  RaiseSystemEvent(header, EventCode(kConditionClickInZone, kKeyboardMouseKind));

  // The sprite lookup takes the point less the display origin: a mouse x of 500 with an origin of
  // 200 is looked up at 300. The box test further down uses the mouse position unshifted.
  const std::int32_t x = run.mouseFrame.x - header.displayOriginX;
  const std::int32_t y = run.mouseFrame.y - header.displayOriginY;
  for (Sprite* sprite : SpritesAt(header, x, y)) {
    auto* object = reinterpret_cast<ObjectHeader*>(GetSpriteUserData(header.framePlayWindow, sprite));
    // The state is read just before each raise, because the events of an earlier object may have
    // marked this one as being destroyed.
    if (object && !(object->state & kStateDestroying)) RaiseClickOnObject(header, *object);
  }
  ForEachLiveObject(header, [&](ObjectHeader& object) {
    // Objects with a sprite were covered by the loop above; skipping them here keeps them from
    // getting a second click.
    if (object.state & (kStateSpriteExists | kStateOwnerDraw | kStateDestroying)) return;
    if (BoxHoldsPoint(CurrentBox(object), run.mouseFrame.x, run.mouseFrame.y)) RaiseClickOnObject(header, object);
  });
}

void RaiseFilesDroppedEvent(RunHeader& header, HDROP files) {
  EventState& state = header.state->events;
  // The previous drop is given up first, so every early return below leaves a count of 0.
  FreeBlock(state.droppedFiles);
  state.droppedFileCount = 0;
  const UINT count = files ? DragQueryFileW(files, 0xFFFFFFFF, nullptr, 0) : 0;
  std::size_t length = 0;
  // With a null buffer the call returns a name's length without its ending 0, hence the + 1. Names
  // of 5 and 8 characters need 6 + 9 = 15.
  for (UINT i = 0; i < count; ++i) length += DragQueryFileW(files, i, nullptr, 0) + 1;
  // The count is kept in 16 bits, so a larger drop is refused rather than cut short.
  if (!count || count > 0xFFFF || !AllocateBlock(length, state.droppedFiles)) return;
  wchar_t* at = state.droppedFiles;
  for (UINT i = 0; i < count; ++i) {
    // `room` includes the ending 0. In the example above the second name starts at 6 and has 9
    // characters of room.
    const UINT room = static_cast<UINT>(state.droppedFiles + length - at);
    at += DragQueryFileW(files, i, at, room) + 1;
  }
  state.droppedFileCount = static_cast<std::uint16_t>(count);
  header.state->filesDropped = 1;
  RaiseSystemEvent(header, EventCode(kConditionFilesDropped, kSpecialKind));
}

}  // namespace qvx::player
