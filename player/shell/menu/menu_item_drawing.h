// Measuring and drawing the owner-drawn items of the application's menu
// (shell/menu/owner_drawn_menu.h): flat-menu colours, the item's image
// from the application's menu-image table, and its text with the
// accelerator after a tab.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "qvx/application_record.h"

namespace qvx::player {

// The command id that names the image of a checked item.
inline constexpr std::uint16_t kCheckedItemImage = 0xFFFE;

// The image of the first entry for `id` in the application's menu-image
// table ({u32 count, {u16 id, u16 image}...}, read no further than its
// block); nothing without a table, an entry or a converted image handle.
std::optional<std::uint16_t> MenuItemImage(const ApplicationRecord& application, std::uint16_t id);

// WM_MEASUREITEM and WM_DRAWITEM of a menu item.
void MeasureMenuItem(const ApplicationRecord& application, MEASUREITEMSTRUCT& item);
void DrawMenuItem(const ApplicationRecord& application, const DRAWITEMSTRUCT& item);

}  // namespace qvx::player
