// Rewritten copies of a module's dialog, string-table and menu resources
// in which the texts are translated and the dialog font replaced. The
// formats are the system's own; a copy never reaches past what the
// resource holds, and a resource that cannot be walked gets no copy.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvx::player {

// The kinds of text the translator is asked for: dialog and menu texts;
// a string table's texts are asked for by their own identifier.
inline constexpr std::int32_t kDialogText = 1;
inline constexpr std::int32_t kMenuText = 2;

// A non-empty text's translation, or the text itself.
using TranslateFunction = std::function<std::wstring(std::wstring_view text, std::int32_t kind, std::int32_t number)>;

// The module's dialog font: an empty face keeps each dialog's, a point
// size of 0 each dialog's size.
struct DialogFontChoice {
  std::wstring_view face;
  std::int32_t pointSize = 0;
};

using ResourceCopy = std::vector<std::uint8_t>;

// A standard or extended dialog template. Controls are aligned to 4 bytes
// counted from address 0, in the source as it lies and in the copy; the
// copy counts only the controls the resource holds whole.
std::optional<ResourceCopy> RewriteDialog(std::span<const std::uint8_t> resource, std::int32_t number,
                                          const TranslateFunction& translate, const DialogFontChoice& font);

// A block of 16 strings of resource `number`: string i has the identifier
// (number - 1) x 16 + i.
std::optional<ResourceCopy> RewriteStringTable(std::span<const std::uint8_t> resource, std::int32_t number,
                                               const TranslateFunction& translate);

// A standard menu template; an extended one is copied as it stands.
std::optional<ResourceCopy> RewriteMenu(std::span<const std::uint8_t> resource, std::int32_t number,
                                        const TranslateFunction& translate);

}  // namespace qvx::player
