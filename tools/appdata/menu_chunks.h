// The menu chunk's parts as the authoring tool writes them: a standard
// menu template from a tree of items, the accelerator table, and the chunk
// that holds both behind its 20-byte header.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qvx::tools {

// Item state bits of the template (MF_GRAYED, MF_DISABLED, MF_CHECKED).
inline constexpr std::uint16_t kMenuItemGrayed = 0x0001;
inline constexpr std::uint16_t kMenuItemDisabled = 0x0002;
inline constexpr std::uint16_t kMenuItemChecked = 0x0008;

// An item with `items` opens a submenu and has no command; an item with
// neither text nor command is a separator.
struct MenuItemSpec {
  std::wstring text;
  std::uint16_t command = 0;
  std::uint16_t state = 0;
  std::vector<MenuItemSpec> items;
};

inline MenuItemSpec MenuCommand(std::wstring text, std::uint16_t command, std::uint16_t state = 0) {
  return MenuItemSpec{std::move(text), command, state, {}};
}
inline MenuItemSpec MenuPopup(std::wstring text, std::vector<MenuItemSpec> items) {
  return MenuItemSpec{std::move(text), 0, 0, std::move(items)};
}
inline MenuItemSpec MenuSeparator() { return MenuItemSpec{}; }

// Version 0, no header extension; the last item of each level carries
// the end flag 0x80, a submenu's items follow the item that opens it.
std::vector<std::uint8_t> EncodeMenuTemplate(const std::vector<MenuItemSpec>& bar);

// Accelerator flags (the low byte of an entry's flag word).
inline constexpr std::uint8_t kAcceleratorShift = 0x04;
inline constexpr std::uint8_t kAcceleratorControl = 0x08;
inline constexpr std::uint8_t kAcceleratorAlt = 0x10;
// Inverts whether the command must be an enabled item of the menu.
inline constexpr std::uint8_t kAcceleratorInvertMenuCheck = 0x40;
inline constexpr std::uint8_t kAcceleratorLast = 0x80;

struct AcceleratorSpec {
  std::uint8_t flags;  // kAcceleratorLast is added to the last entry
  std::uint16_t key;   // virtual-key code
  std::uint16_t command;
};

// Entries of 8 bytes: flags, key, command, padding.
std::vector<std::uint8_t> EncodeAccelerators(const std::vector<AcceleratorSpec>& entries);

// A menu chunk of a template and accelerators (either may be empty).
std::vector<std::uint8_t> EncodeMenu(const std::vector<std::uint8_t>& menuTemplate,
                                     const std::vector<std::uint8_t>& accelerators);

// An image of the owner-drawn menu: the command it shows beside (0xFFFE
// for checked items) and the image's number in the image bank.
struct MenuImageSpec {
  std::uint16_t command = 0;
  std::uint16_t image = 0;
};

// The menu images: a count, then a command and an image per entry.
std::vector<std::uint8_t> EncodeMenuImages(const std::vector<MenuImageSpec>& images);

}  // namespace qvx::tools
