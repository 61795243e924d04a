#include <limits>
#include <vector>

#include "shell/translation/resource_bytes.h"
#include "shell/translation/resource_rewriting.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kStringsPerBlock = 16;

}  // namespace

std::optional<ResourceCopy> RewriteStringTable(std::span<const std::uint8_t> resource, std::int32_t number,
                                               const TranslateFunction& translate) {
  ResourceReader reader(resource);
  ResourceWriter copy;
  std::int32_t identifier = (number - 1) * kStringsPerBlock;
  // Strings are read until the end of the resource; one cut off there ends them.
  while (reader.position() < reader.size()) {
    const std::uint16_t length = reader.U16();
    std::wstring text(length, L'\0');
    for (wchar_t& unit : text) unit = static_cast<wchar_t>(reader.U16());
    if (!reader.ok()) break;
    if (!text.empty()) {
      std::wstring translation = translate(text, identifier, 0);
      // A string table holds no longer text.
      if (translation.size() <= std::numeric_limits<std::uint16_t>::max()) text = std::move(translation);
    }
    copy.U16(static_cast<std::uint16_t>(text.size()));
    copy.Units(text);
    ++identifier;
  }
  return std::move(copy.bytes());
}

}  // namespace qvx::player
