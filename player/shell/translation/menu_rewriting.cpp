#include <vector>

#include "shell/translation/resource_bytes.h"
#include "shell/translation/resource_rewriting.h"

namespace qvx::player {

namespace {

constexpr std::uint16_t kStandardMenuVersion = 0;
constexpr std::uint16_t kItemOpensSubmenu = 0x10;  // MF_POPUP: no command number
constexpr std::uint16_t kItemEndsLevel = 0x80;     // MF_END
constexpr std::size_t kMenuHeaderSize = 4;

struct MenuItem {
  std::uint16_t flags;
  std::uint16_t command;
  std::wstring text;
};

// The items depth first, or nothing when the levels do not all end
// inside the resource.
std::optional<std::vector<MenuItem>> WalkItems(ResourceReader& reader) {
  std::vector<MenuItem> items;
  // One entry per open level: whether its end also ends the level above
  // (the item that opened it was the last of its own level).
  std::vector<bool> levels{false};
  while (!levels.empty()) {
    MenuItem item{};
    item.flags = reader.U16();
    if (!(item.flags & kItemOpensSubmenu)) item.command = reader.U16();
    item.text = reader.String();
    if (!reader.ok()) return std::nullopt;
    const std::uint16_t flags = item.flags;
    items.push_back(std::move(item));
    if (flags & kItemOpensSubmenu) {
      levels.push_back((flags & kItemEndsLevel) != 0);
    } else if (flags & kItemEndsLevel) {
      bool endsParent;
      do {
        endsParent = levels.back();
        levels.pop_back();
      } while (endsParent && !levels.empty());
    }
  }
  return items;
}

}  // namespace

std::optional<ResourceCopy> RewriteMenu(std::span<const std::uint8_t> resource, std::int32_t number,
                                        const TranslateFunction& translate) {
  ResourceReader reader(resource);
  const std::uint16_t version = reader.U16();
  const std::uint16_t offset = reader.U16();
  if (!reader.ok()) return std::nullopt;
  // An extended template is handed out as it stands.
  if (version != kStandardMenuVersion) return ResourceCopy(resource.begin(), resource.end());
  reader.Skip(offset);
  const std::optional<std::vector<MenuItem>> items = WalkItems(reader);
  if (!items) return std::nullopt;
  ResourceWriter copy;
  copy.Bytes(resource.data(), kMenuHeaderSize + offset);
  for (const MenuItem& item : *items) {
    copy.U16(item.flags);
    if (!(item.flags & kItemOpensSubmenu)) copy.U16(item.command);
    copy.String(item.text.empty() ? item.text : translate(item.text, kMenuText, number));
  }
  return std::move(copy.bytes());
}

}  // namespace qvx::player
