/*
 * Serializes menus into the binary layout Windows uses for menu templates and accelerator tables,
 * and joins the two into one chunk. The template is written depth first from a tree of items, the
 * accelerators as a flat table. EncodeMenu takes both as finished bytes and only adds the offsets
 * and sizes that locate them. The image list is a separate body that refers to menu items by
 * command number.
 */
#include "appdata/menu_chunks.h"

#include "appdata/application_data_writer.h"

namespace qvx::tools {

namespace {

// These two bits are MF_POPUP and MF_END of the Windows menu template. They are derived from the
// tree, so an item's state need not carry them.
constexpr std::uint16_t kOpensSubmenu = 0x0010;
constexpr std::uint16_t kEndsLevel = 0x0080;

void AppendText(std::vector<std::uint8_t>& out, const std::wstring& text) {
  for (wchar_t unit : text) AppendValue(out, static_cast<std::uint16_t>(unit));
  AppendValue(out, std::uint16_t{0});
}

// A popup has no command word; its text is followed at once by its whole submenu, before the next
// item of its own level. A bar with one popup "File" holding one command "Exit" gives 0x0090,
// "File", 0x0080, the command, "Exit": 26 bytes with the terminators.
void AppendLevel(std::vector<std::uint8_t>& out, const std::vector<MenuItemSpec>& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const MenuItemSpec& item = items[i];
    std::uint16_t flags = item.state;
    if (!item.items.empty()) flags |= kOpensSubmenu;
    if (i + 1 == items.size()) flags |= kEndsLevel;
    AppendValue(out, flags);
    if (item.items.empty()) AppendValue(out, item.command);
    AppendText(out, item.text);
    if (!item.items.empty()) AppendLevel(out, item.items);
  }
}

}  // namespace

std::vector<std::uint8_t> EncodeMenuTemplate(const std::vector<MenuItemSpec>& bar) {
  std::vector<std::uint8_t> bytes;
  AppendValue(bytes, std::uint16_t{0});  // version
  AppendValue(bytes, std::uint16_t{0});  // header extension
  AppendLevel(bytes, bar);
  return bytes;
}

std::vector<std::uint8_t> EncodeAccelerators(const std::vector<AcceleratorSpec>& entries) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Widened to a word so that the key starts at byte 2 of the entry.
    std::uint16_t flags = entries[i].flags;
    if (i + 1 == entries.size()) flags |= kAcceleratorLast;
    AppendValue(bytes, flags);
    AppendValue(bytes, entries[i].key);
    AppendValue(bytes, entries[i].command);
    AppendValue(bytes, std::uint16_t{0});
  }
  return bytes;
}

std::vector<std::uint8_t> EncodeMenu(const std::vector<std::uint8_t>& menuTemplate,
                                     const std::vector<std::uint8_t>& accelerators) {
  // Five 32-bit fields, the leading zero included. Offsets count from the start of the chunk, so a
  // 30-byte template lies at 20 and the accelerators at 50.
  constexpr std::uint32_t kFields = 20;
  std::vector<std::uint8_t> bytes;
  AppendValue(bytes, std::uint32_t{0});
  AppendValue(bytes, kFields);
  AppendValue(bytes, static_cast<std::uint32_t>(menuTemplate.size()));
  AppendValue(bytes, static_cast<std::uint32_t>(kFields + menuTemplate.size()));
  AppendValue(bytes, static_cast<std::uint32_t>(accelerators.size()));
  AppendBytes(bytes, menuTemplate.data(), menuTemplate.size());
  AppendBytes(bytes, accelerators.data(), accelerators.size());
  return bytes;
}

std::vector<std::uint8_t> EncodeMenuImages(const std::vector<MenuImageSpec>& images) {
  std::vector<std::uint8_t> bytes;
  AppendValue(bytes, static_cast<std::uint32_t>(images.size()));
  for (const MenuImageSpec& image : images) {
    AppendValue(bytes, image.command);
    AppendValue(bytes, image.image);
  }
  return bytes;
}

}  // namespace qvx::tools
