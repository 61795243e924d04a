/*
 * Rebuilds a standard menu template with translated item texts, keeping header, flags and command
 * numbers, so the nesting carried by the flags stays the same.
 */
#include "shell/translation/menu_templates.h"
#include "shell/translation/resource_bytes.h"
#include "shell/translation/resource_rewriting.h"

namespace qvx::player {

std::optional<ResourceCopy> RewriteMenu(std::span<const std::uint8_t> resource, std::int32_t number,
                                        const TranslateFunction& translate) {
  ResourceReader reader(resource);
  const std::uint16_t version = reader.U16();
  if (!reader.ok()) return std::nullopt;
  // An extended template is handed out as it stands.
  if (version != kStandardMenuVersion) return ResourceCopy(resource.begin(), resource.end());
  const std::optional<StandardMenu> menu = ReadStandardMenu(resource);
  if (!menu) return std::nullopt;
  ResourceWriter copy;
  // Includes any extra bytes between the header and the first item, so the offset stored in the
  // header still holds.
  copy.Bytes(resource.data(), menu->itemsStart);
  for (const StandardMenuItem& item : menu->items) {
    copy.U16(item.flags);
    // Submenu items have no command word; writing one would shift what follows.
    if (!(item.flags & kMenuItemOpensSubmenu)) copy.U16(item.command);
    copy.String(item.text.empty() ? item.text : translate(item.text, kMenuText, number));
  }
  return std::move(copy.bytes());
}

}  // namespace qvx::player
