// Windows that extension objects make of their own (edit boxes, lists,
// buttons): listed in the object's record, subclassed so that Tab moves the
// keyboard focus between them and their messages reach the extension's
// callback. The window properties keyed by the program's global atoms hold
// the subclassing: "kprc" the previous procedure, "krdp" the object, "knum"
// the extension's number for the window, "kspc" the callback.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

#include "qvx/abi.h"
#include "qvx/run_header.h"

namespace qvx::player {

// An object's message callback: the same form as a frame hook; non-zero
// means handled.
using ObjectWindowCallback = std::uint32_t(QVX_STDCALL*)(RunHeader* header, HWND window, UINT message,
                                                         WPARAM wParam, LPARAM lParam);

// The object's windows: the block {u32 count, handles} that
// ObjectHeader::windowListOffset places in the record. Empty when the
// object has none, or when the block would not lie whole inside the
// record (its size at 0x04).
std::span<const HWND> ObjectWindowsOf(const ObjectHeader& object);

// Subclasses each window of the object's list that is not subclassed yet.
// Service slot 11 (SubclassWindows) reaches it with the object's words.
void SubclassObjectWindows(ObjectHeader* object, std::int16_t number, ObjectWindowCallback callback);

LRESULT CALLBACK ObjectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Restores the window's procedure, removes the properties and passes the
// message on to the restored procedure.
LRESULT UnsubclassObjectWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The keyboard focus to the next (previous) window of an object that is a
// tab stop (object flag 0x40), in the object table's order and each
// object's list order; true when it went to such a window. When none
// follows (precedes), the frame window takes the focus.
bool FocusNextObjectWindow(RunHeader& header);
bool FocusPreviousObjectWindow(RunHeader& header);

}  // namespace qvx::player
