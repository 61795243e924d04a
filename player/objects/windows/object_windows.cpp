/*
 * Finds the windows that objects list in their records, puts ObjectWindowProc in front of their
 * own procedures and moves the keyboard focus among them. Window properties carry what a message
 * needs: the object, the former procedure and an optional callback. A message goes to the callback
 * first, then to the Tab handling, then to the former procedure. The run header counts the windows
 * with callbacks; SubclassObjectWindows raises the count and UnsubclassObjectWindow lowers it when
 * the window is destroyed.
 */
#include "objects/windows/object_windows.h"

#include <cstddef>
#include <cstring>

#include "objects/display_flags.h"
#include "objects/object_walk.h"
#include "runner/header/run_header_state.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

// The layout of the list as objects write it: the handles are aligned as
// handles are.
struct WindowListLayout {
  std::uint32_t count;
  HWND first;
};
// With 8-byte handles, padding after the count puts the first one at 8; with 4-byte handles it is
// at 4.
constexpr std::size_t kHandlesAt = offsetof(WindowListLayout, first);

const wchar_t* Property(ATOM atom) { return MAKEINTATOM(atom); }

ObjectHeader* ObjectOfWindow(HWND window) {
  return static_cast<ObjectHeader*>(GetPropW(window, Property(Atoms().krdp)));
}

// The object's run header, or the current one for a window without object.
RunHeader* RunHeaderOfWindow(HWND window) {
  const ObjectHeader* object = ObjectOfWindow(window);
  return object && object->runHeader ? object->runHeader : Globals().runHeader;
}

WNDPROC PreviousProcedure(HWND window) {
  return reinterpret_cast<WNDPROC>(GetPropW(window, Property(Atoms().kprc)));
}

LRESULT PassOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const WNDPROC previous = PreviousProcedure(window);
  return previous ? CallWindowProcW(previous, window, message, wParam, lParam) : 0;
}

bool TakesTab(const ObjectHeader& object) { return object.flags & kObjectTakesFocus; }

// Visits the windows of the live objects in order until `visit` answers true.
template <typename Visit>
void ForEachObjectWindow(RunHeader& header, Visit visit) {
  // Counts down on occupied slots, dead objects included, so the walk ends at the last occupied
  // one instead of running through the whole capacity.
  std::int32_t left = header.liveObjects;
  for (std::int32_t slot = 0; left > 0 && slot < header.objectCapacity; ++slot) {
    ObjectHeader* object = header.objects[slot].object;
    if (!object) continue;
    --left;
    if (!IsAlive(*object)) continue;
    for (HWND window : ObjectWindowsOf(*object)) {
      if (visit(*object, window)) return;
    }
  }
}

// Always answers false, so that the focus functions can return it as "no object window took the
// focus".
bool FocusFrameWindow(const RunHeader& header) {
  if (header.frameWindow && GetFocus() != header.frameWindow) SetFocus(header.frameWindow);
  return false;
}

}  // namespace

std::span<const HWND> ObjectWindowsOf(const ObjectHeader& object) {
  const std::int32_t offset = object.windowListOffset;
  const std::int32_t size = object.recordSize;
  if (offset <= 0 || size <= 0 || static_cast<std::size_t>(offset) + kHandlesAt > static_cast<std::size_t>(size)) {
    return {};
  }
  const auto* list = reinterpret_cast<const std::uint8_t*>(&object) + offset;
  std::uint32_t count;
  std::memcpy(&count, list, sizeof count);
  // With 8-byte handles, a record of 100 bytes and a list at 84 leave 100 - 84 - 8 = 8 bytes, room
  // for one handle; a count of 2 gives an empty list. The test above keeps the subtraction from
  // wrapping.
  const std::size_t room = (static_cast<std::size_t>(size) - offset - kHandlesAt) / sizeof(HWND);
  if (count > room) return {};
  return {reinterpret_cast<const HWND*>(list + kHandlesAt), count};
}

void SubclassObjectWindows(ObjectHeader* object, std::int16_t number, ObjectWindowCallback callback) {
  if (!object) return;
  const GlobalAtoms& atoms = Atoms();
  for (HWND window : ObjectWindowsOf(*object)) {
    // A second pass would store ObjectWindowProc as its own previous procedure, and passing a
    // message on would then never end. The object property marks the windows already done.
    if (!window || GetPropW(window, Property(atoms.krdp))) continue;
    const auto previous = SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ObjectWindowProc));
    SetPropW(window, Property(atoms.kprc), reinterpret_cast<HANDLE>(previous));
    SetPropW(window, Property(atoms.krdp), object);
    SetPropW(window, Property(atoms.knum), reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(number)));
    if (callback) {
      SetPropW(window, Property(atoms.kspc), reinterpret_cast<HANDLE>(callback));
      if (object->runHeader) ++object->runHeader->state->callbackWindows;
    }
  }
}

LRESULT CALLBACK ObjectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  RunHeader* header = RunHeaderOfWindow(window);
  // Without a run to hand the message to, the window still behaves as
  // itself: a paint or a destruction it never saw would not end.
  if (!header || !Globals().runHeader) {
    if (message == WM_NCDESTROY) return UnsubclassObjectWindow(window, message, wParam, lParam);
    return PassOn(window, message, wParam, lParam);
  }
  if (header->state->callbackWindows > 0) {
    if (auto callback = reinterpret_cast<ObjectWindowCallback>(GetPropW(window, Property(Atoms().kspc)))) {
      // The callback sees WM_NCDESTROY too, but its answer cannot hold it back: the window must
      // still be unsubclassed.
      if (callback(header, window, message, wParam, lParam) && message != WM_NCDESTROY) return 0;
    }
  }
  if (message == WM_NCDESTROY) return UnsubclassObjectWindow(window, message, wParam, lParam);
  if (message == WM_KEYDOWN && wParam == VK_TAB) {
    if (const ObjectHeader* object = ObjectOfWindow(window)) {
      if (TakesTab(*object)) {
        if (GetKeyState(VK_SHIFT) < 0) {
          FocusPreviousObjectWindow(*header);
        } else {
          FocusNextObjectWindow(*header);
        }
      }
      // Tab is swallowed for a window with an object even when that object is no tab stop; the
      // focus then stays where it is.
      return 0;
    }
  }
  return PassOn(window, message, wParam, lParam);
}

LRESULT UnsubclassObjectWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const GlobalAtoms& atoms = Atoms();
  // The run header and the previous procedure are both found through properties, so they are
  // fetched before these are removed.
  RunHeader* header = RunHeaderOfWindow(window);
  const WNDPROC previous = PreviousProcedure(window);
  if (previous) SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
  RemovePropW(window, Property(atoms.kprc));
  RemovePropW(window, Property(atoms.krdp));
  RemovePropW(window, Property(atoms.knum));
  // RemovePropW answers the removed value, so the count drops only for a window that had a
  // callback.
  if (header && header->state->callbackWindows > 0 && RemovePropW(window, Property(atoms.kspc))) {
    --header->state->callbackWindows;
  }
  return previous ? CallWindowProcW(previous, window, message, wParam, lParam) : 0;
}

// Takes the first tab stop behind the focused window. With stops A, B, C, focus on B goes to C,
// focus on C to the frame window, and focus elsewhere to A.
bool FocusNextObjectWindow(RunHeader& header) {
  const HWND focus = GetFocus();
  bool focusSeen = false;
  HWND first = nullptr;  // where a focus outside the objects' windows starts
  HWND next = nullptr;
  ForEachObjectWindow(header, [&](const ObjectHeader& object, HWND window) {
    if (!window) return false;
    // Tested before the tab stop flag, so that a focused window which is no stop still marks the
    // place to go on from.
    if (!focusSeen && window == focus) {
      focusSeen = true;
      return false;
    }
    if (!TakesTab(object)) return false;
    if (!first) first = window;
    if (focusSeen) next = window;
    return next != nullptr;
  });
  if (!focusSeen) next = first;
  if (!next) return FocusFrameWindow(header);
  SetFocus(next);
  return true;
}

// Remembers the latest tab stop until the walk meets the focus. With A, B, C, focus on B goes to A
// and focus on A to the frame window; focus elsewhere is never met, which leaves C.
bool FocusPreviousObjectWindow(RunHeader& header) {
  const HWND focus = GetFocus();
  HWND previous = nullptr;
  ForEachObjectWindow(header, [&](const ObjectHeader& object, HWND window) {
    if (window && window == focus) return true;
    if (window && TakesTab(object)) previous = window;
    return false;
  });
  if (!previous) return FocusFrameWindow(header);
  SetFocus(previous);
  return true;
}

}  // namespace qvx::player
