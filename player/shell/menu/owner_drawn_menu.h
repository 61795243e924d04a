// Menus whose items carry images are drawn by the program: each item
// becomes owner-drawn, its data a record in the application's item text
// store: a level character (non-zero for the items of the menu bar), the
// item's text, and a terminating 0.
#pragma once

#include <windows.h>

#include <cstddef>
#include <span>

namespace qvx::player {

// Texts longer than this are cut in their record.
inline constexpr std::size_t kMenuItemTextLength = 256;

// Converts the items of `menu`, and of its submenus (level 0), in menu
// order, writing their records into `store` from its start: an item with
// neither id nor text becomes an owner-drawn separator without data; an
// item whose record no longer fits in the store stays as it was. Returns
// the store's next free place (its start when nothing was written).
wchar_t* MakeMenuOwnerDrawn(HMENU menu, std::span<wchar_t> store, wchar_t level);

}  // namespace qvx::player
