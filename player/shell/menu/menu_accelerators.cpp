/*
 * Turns a key press into a posted menu command: the first table entry that has a command and
 * matches decides the result, with the key and Alt taken from the caller and Control and Shift
 * read from the keyboard during the comparison.
 */
#include "shell/menu/menu_accelerators.h"

#include <cstring>

#include "runner/cycle/platform.h"

namespace qvx::player {

namespace {

bool KeyHeld(int key) { return SystemCalls().getAsyncKeyState(key) < 0; }

bool Matches(const AcceleratorEntry& entry, bool alt, UINT key) {
  return entry.key == key && ((entry.flags & kAcceleratorAlt) != 0) == alt &&
         ((entry.flags & kAcceleratorControl) != 0) == KeyHeld(VK_CONTROL) &&
         ((entry.flags & kAcceleratorShift) != 0) == KeyHeld(VK_SHIFT);
}

// An item that may be chosen: in the window's menu and not grayed.
bool EnabledInMenu(HWND window, UINT command) {
  HMENU menu = GetMenu(window);
  if (!menu) return false;
  const UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
  return state != static_cast<UINT>(-1) && !(state & MF_GRAYED);
}

}  // namespace

bool TranslateMenuAccelerator(HWND window, bool alt, UINT key, const void* table, std::size_t tableSize) {
  if (!table) return false;
  const auto* bytes = static_cast<const std::uint8_t*>(table);
  // An incomplete entry at the end is not read: 20 bytes give two entries.
  for (std::size_t at = 0; at + sizeof(AcceleratorEntry) <= tableSize; at += sizeof(AcceleratorEntry)) {
    AcceleratorEntry entry;
    std::memcpy(&entry, bytes + at, sizeof entry);
    if (entry.command != 0 && Matches(entry, alt, key)) {
      // Command 2000 without flags must be enabled in the menu, but with 0x40 it is posted at
      // once; for command 1011 it is the other way round. A missing or grayed item ends the
      // search, so later entries for the same key are not tried.
      const bool checked =
          (entry.command >= kFirstMenuCheckedCommand) != ((entry.flags & kAcceleratorInvertMenuCheck) != 0);
      if (checked && !EnabledInMenu(window, entry.command)) return false;
      PostMessageW(window, WM_COMMAND, MAKEWPARAM(entry.command, 1), 0);
      return true;
    }
    if (entry.flags & kAcceleratorLast) break;
  }
  return false;
}

}  // namespace qvx::player
