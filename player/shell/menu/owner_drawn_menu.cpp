/*
 * Converts a menu tree to owner-drawn items in one depth-first pass, packing their text records
 * one after another into the caller's store. The items keep pointers into that store, so it must
 * stay in place for as long as they are used.
 */
#include "shell/menu/owner_drawn_menu.h"

#include <algorithm>

namespace qvx::player {

namespace {

// A submenu item keeps its grayed, disabled and picture bits only; a
// command keeps its whole state but what made it a string item.
constexpr UINT kPopupKeptState = 0x7;
constexpr UINT kCommandKeptState = 0xFFFF & ~(MF_BITMAP | MF_POPUP | MF_SEPARATOR | MF_OWNERDRAW);

}  // namespace

wchar_t* MakeMenuOwnerDrawn(HMENU menu, std::span<wchar_t> store, wchar_t level) {
  wchar_t* next = store.data();
  wchar_t* const end = store.data() + store.size();
  const int count = GetMenuItemCount(menu);
  for (int position = 0; position < count; ++position) {
    wchar_t text[kMenuItemTextLength + 1] = {};
    const int length =
        std::min<int>(GetMenuStringW(menu, position, text, static_cast<int>(std::size(text)), MF_BYPOSITION),
                      static_cast<int>(kMenuItemTextLength));
    const HMENU submenu = GetSubMenu(menu, position);
    const UINT id = GetMenuItemID(menu, position);
    if (!submenu && id == 0 && length <= 0) {
      ModifyMenuW(menu, position, MF_BYPOSITION | MF_OWNERDRAW | MF_SEPARATOR, 0, nullptr);
      continue;
    }
    // "Open" needs 6 characters: the level, four of text and the terminator. If they do not fit,
    // the walk still goes on, and a shorter later item may be converted.
    const std::size_t needed = static_cast<std::size_t>(std::max(length, 0)) + 2;
    if (static_cast<std::size_t>(end - next) >= needed) {
      wchar_t* record = next;
      record[0] = level;
      std::copy_n(text, needed - 2, record + 1);
      record[needed - 1] = L'\0';
      next += needed;
      // For a submenu the high byte of this state is its item count, which kPopupKeptState keeps
      // out of the new flags.
      const UINT state = GetMenuState(menu, position, MF_BYPOSITION);
      const auto data = reinterpret_cast<const wchar_t*>(record);
      if (submenu) {
        ModifyMenuW(menu, position, MF_BYPOSITION | MF_POPUP | MF_OWNERDRAW | (state & kPopupKeptState),
                    reinterpret_cast<UINT_PTR>(submenu), data);
      } else {
        ModifyMenuW(menu, position, MF_BYPOSITION | MF_OWNERDRAW | (state & kCommandKeptState), id, data);
      }
    }
    // The submenu's records follow its own item's, and the returned position is where the next
    // item continues.
    if (submenu) next = MakeMenuOwnerDrawn(submenu, {next, static_cast<std::size_t>(end - next)}, L'\0');
  }
  return next;
}

}  // namespace qvx::player
