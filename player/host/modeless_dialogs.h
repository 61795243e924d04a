// Modeless dialogs that extensions open: the program's message pump offers
// each message to them first, so that their keyboard navigation works. The
// list is made at the first registration and freed with the last window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <type_traits>

#include "qvx/abi.h"
#include "qvx/runtime_globals.h"

namespace qvx::player {

// A window registered twice is listed once; removing one that is not
// listed does nothing.
void QVX_STDCALL RegisterModelessDialog(HWND dialog);
void QVX_STDCALL UnregisterModelessDialog(HWND dialog);

// IsDialogMessageW with each registered window until one takes the
// message: true then.
bool DispatchModelessDialogMessage(MSG& message);

// The windows listed (0 while the list does not exist).
std::int32_t ModelessDialogCount();

static_assert(std::is_same_v<decltype(&RegisterModelessDialog), host::ModelessDialog>);
static_assert(std::is_same_v<decltype(&UnregisterModelessDialog), host::ModelessDialog>);

}  // namespace qvx::player
