// Where a translated module's redirected resource calls arrive. Each of the
// 13 functions has one entry per module slot (0 to 59) with the function's
// own convention and arguments; the entry of slot s calls the function's
// dispatcher with s first. A dispatcher goes on to the function the
// module's import table held, notes the module's dialog, menu and
// string-table resources as they are found and loaded, and hands out their
// rewritten copies. Without a current translator, for a slot beyond its
// modules or a freed one, a dispatcher answers 0 and calls nothing.
#pragma once

#include <windows.h>

#include <cstddef>

#include "shell/translation/redirected_functions.h"

namespace qvx::player {

// The entry of function `function` for module slot `slot`.
const void* ResourceHookEntry(RedirectedFunction function, std::size_t slot);

HRSRC HookedFindResourceA(std::size_t slot, HMODULE module, LPCSTR name, LPCSTR type);
HRSRC HookedFindResourceW(std::size_t slot, HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL HookedLoadResource(std::size_t slot, HMODULE module, HRSRC resource);
DWORD HookedSizeofResource(std::size_t slot, HMODULE module, HRSRC resource);
LPVOID HookedLockResource(std::size_t slot, HGLOBAL loaded);
// Menus and dialogs are found, loaded and locked through the program's
// own imports, so they come out rewritten when the program's imports are
// redirected too; any failure there falls back to the module's function.
HMENU HookedLoadMenuA(std::size_t slot, HINSTANCE module, LPCSTR name);
HMENU HookedLoadMenuW(std::size_t slot, HINSTANCE module, LPCWSTR name);
// The translated string, or 0 when it does not fit the buffer (which then
// keeps the text the module holds); the count of what the buffer holds.
int HookedLoadStringA(std::size_t slot, HINSTANCE module, UINT id, LPSTR buffer, int size);
int HookedLoadStringW(std::size_t slot, HINSTANCE module, UINT id, LPWSTR buffer, int size);
INT_PTR HookedDialogBoxParamA(std::size_t slot, HINSTANCE module, LPCSTR name, HWND owner, DLGPROC procedure,
                              LPARAM parameter);
INT_PTR HookedDialogBoxParamW(std::size_t slot, HINSTANCE module, LPCWSTR name, HWND owner, DLGPROC procedure,
                              LPARAM parameter);
HWND HookedCreateDialogParamA(std::size_t slot, HINSTANCE module, LPCSTR name, HWND owner, DLGPROC procedure,
                              LPARAM parameter);
HWND HookedCreateDialogParamW(std::size_t slot, HINSTANCE module, LPCWSTR name, HWND owner, DLGPROC procedure,
                              LPARAM parameter);

}  // namespace qvx::player
