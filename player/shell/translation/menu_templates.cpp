/*
 * Walks menu templates item by item to find where they end, collecting the items of the standard
 * form and only checking the extended one. Nesting is not stored as a count but follows from
 * flags, so both walks keep a MenuLevels stack and stop when its last level closes. Running out of
 * bytes before that makes the template invalid.
 */
#include "shell/translation/menu_templates.h"

#include "shell/translation/resource_bytes.h"

namespace qvx::player {

namespace {

// Extended items: their flags word, and a help identifier after a
// submenu's text.
constexpr std::uint16_t kExtendedOpensSubmenu = 0x01;
constexpr std::uint16_t kExtendedEndsLevel = 0x80;
constexpr std::size_t kExtendedItemFixedSize = 12;  // type, state, identifier

// One level to close per entry: whether closing it also closes the level
// above (the item that opened it was the last of its own level).
class MenuLevels {
 public:
  bool open() const { return !levels_.empty(); }
  void Open(bool endsParent) { levels_.push_back(endsParent); }
  void Close() {
    bool endsParent;
    // Example: the last item of the top level opens a submenu, so the stack is {false, true}. The
    // submenu's last item pops true, which also pops the false below it, and the menu is complete.
    // Needs at least one open level.
    do {
      endsParent = levels_.back();
      levels_.pop_back();
    } while (endsParent && !levels_.empty());
  }

 private:
  // Starts with the top level open; it has no parent to end.
  std::vector<bool> levels_{false};
};

bool ExtendedMenuFits(ResourceReader& reader) {
  MenuLevels levels;
  while (levels.open()) {
    reader.AlignToFour();
    reader.Skip(kExtendedItemFixedSize);
    const std::uint16_t flags = reader.U16();
    reader.String();
    if (flags & kExtendedOpensSubmenu) {
      reader.AlignToFour();
      reader.U32();  // help identifier
    }
    // Checked before the flags are used, so a truncated item neither opens nor closes a level.
    if (!reader.ok()) return false;
    if (flags & kExtendedOpensSubmenu) {
      levels.Open((flags & kExtendedEndsLevel) != 0);
    } else if (flags & kExtendedEndsLevel) {
      levels.Close();
    }
  }
  return true;
}

}  // namespace

std::optional<StandardMenu> ReadStandardMenu(std::span<const std::uint8_t> bytes) {
  ResourceReader reader(bytes);
  const std::uint16_t version = reader.U16();
  const std::uint16_t offset = reader.U16();
  // The offset counts from the end of the four header bytes: 4 puts the first item at byte 8.
  reader.Skip(offset);
  if (!reader.ok() || version != kStandardMenuVersion) return std::nullopt;
  StandardMenu menu{reader.position(), {}};
  MenuLevels levels;
  while (levels.open()) {
    StandardMenuItem item{};
    item.flags = reader.U16();
    if (!(item.flags & kMenuItemOpensSubmenu)) item.command = reader.U16();
    item.text = reader.String();
    if (!reader.ok()) return std::nullopt;
    const std::uint16_t flags = item.flags;
    menu.items.push_back(std::move(item));
    if (flags & kMenuItemOpensSubmenu) {
      // An end flag on a submenu item takes effect only after its submenu, whose items come next.
      levels.Open((flags & kMenuItemEndsLevel) != 0);
    } else if (flags & kMenuItemEndsLevel) {
      levels.Close();
    }
  }
  return menu;
}

bool MenuTemplateFits(std::span<const std::uint8_t> bytes) {
  ResourceReader reader(bytes);
  const std::uint16_t version = reader.U16();
  const std::uint16_t offset = reader.U16();
  if (!reader.ok()) return false;
  if (version == kStandardMenuVersion) return ReadStandardMenu(bytes).has_value();
  if (version != kExtendedMenuVersion) return false;
  reader.Skip(offset);
  return reader.ok() && ExtendedMenuFits(reader);
}

}  // namespace qvx::player
