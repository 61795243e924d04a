// A translation file as the resource translator reads it: one JSON object
// (UTF-8, an optional byte-order mark) whose members hold the module's
// language, its dialog font, and sections of translations keyed by the
// English texts exactly as the resources hold them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct _json_value;

namespace qvx::player {

using JsonValue = _json_value;

// The parsed file; the value tree is freed with it.
class TranslationDocument {
 public:
  // Null when the text is not one JSON object.
  static std::optional<TranslationDocument> Parse(std::string_view text);

  TranslationDocument(TranslationDocument&& other) noexcept;
  TranslationDocument& operator=(TranslationDocument&& other) noexcept;
  ~TranslationDocument();
  TranslationDocument(const TranslationDocument&) = delete;
  TranslationDocument& operator=(const TranslationDocument&) = delete;

  const JsonValue* root() const { return root_; }

  // The first member of an object with that key (compared byte for byte),
  // or null; null objects and values that are no object have none.
  const JsonValue* Member(const JsonValue* object, std::string_view key) const;

 private:
  explicit TranslationDocument(JsonValue* root) : root_(root) {}

  JsonValue* root_;
  // Each object's members sorted by key, made at its first lookup; among
  // equal keys the first member comes first, as in a walk from the start.
  using Members = std::vector<std::pair<std::string_view, const JsonValue*>>;
  mutable std::unordered_map<const JsonValue*, Members> index_;
};

bool IsObject(const JsonValue* value);

// A number as the file gives one: an integer, a truncated double, a
// string read as a decimal number, a boolean as 0 or 1; 0 otherwise.
std::int64_t NumberOf(const JsonValue* value);

// A value as text: a string as it stands (up to a zero character), an
// integer in decimal, a double as "%g", a boolean as "0" or "1"; nothing
// for objects, arrays, null or an absent value.
std::optional<std::wstring> TextOf(const JsonValue* value);

// Both ways between the resources' UTF-16 and the file's UTF-8.
std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view text);

}  // namespace qvx::player
