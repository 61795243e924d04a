// The system's in-memory menu templates as they are walked before use:
// the items of a standard template, and whether a template of either form
// ends inside the bytes that hold it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qvx::player {

inline constexpr std::uint16_t kStandardMenuVersion = 0;
inline constexpr std::uint16_t kExtendedMenuVersion = 1;
inline constexpr std::uint16_t kMenuItemOpensSubmenu = 0x10;  // MF_POPUP: no command number
inline constexpr std::uint16_t kMenuItemEndsLevel = 0x80;     // MF_END
inline constexpr std::size_t kMenuHeaderSize = 4;

struct StandardMenuItem {
  std::uint16_t flags;
  std::uint16_t command;
  std::wstring text;
};

// The items of a standard template, depth first (a submenu's items follow
// the item that opens it), and where the first one starts; nothing when
// the template is not a standard one or its levels do not all end inside
// the bytes.
struct StandardMenu {
  std::size_t itemsStart;
  std::vector<StandardMenuItem> items;
};
std::optional<StandardMenu> ReadStandardMenu(std::span<const std::uint8_t> bytes);

// True when a standard or extended template ends inside the bytes, so that
// the system reads nothing past them.
bool MenuTemplateFits(std::span<const std::uint8_t> bytes);

}  // namespace qvx::player
