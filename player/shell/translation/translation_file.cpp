/*
 * Parses a JSON text into a value tree owned by one movable document, finds members by key through
 * a sorted index for each object, and turns values into numbers or text. A caller starts at
 * root(), goes down through Member, and hands the value it finds to NumberOf or TextOf. These
 * accept a null pointer, so a missing key needs no check in between. The index holds views and
 * pointers into the tree, so nothing obtained from a document may be used after that document is
 * gone.
 */
#include "shell/translation/translation_file.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <iterator>
#include <utility>

#include "json.h"

namespace qvx::player {

std::optional<TranslationDocument> TranslationDocument::Parse(std::string_view text) {
  JsonValue* root = json_parse(text.data(), text.size());
  if (!root) return std::nullopt;
  if (root->type != json_object) {
    json_value_free(root);
    return std::nullopt;
  }
  // From here the document owns the tree, so later exits need no json_value_free of their own.
  TranslationDocument document(root);
  // The sections are indexed as the file is read, not at a dialog's first text.
  for (const json_object_entry& section : root->u.object) document.Member(section.value, std::string_view());
  return document;
}

// The source is left with a null root, so its destructor frees nothing. The moved index stays
// valid because it refers to the tree's nodes, which stay where they are.
TranslationDocument::TranslationDocument(TranslationDocument&& other) noexcept
    : root_(std::exchange(other.root_, nullptr)), index_(std::move(other.index_)) {}

TranslationDocument& TranslationDocument::operator=(TranslationDocument&& other) noexcept {
  if (this != &other) {
    if (root_) json_value_free(root_);
    root_ = std::exchange(other.root_, nullptr);
    index_ = std::move(other.index_);
  }
  return *this;
}

TranslationDocument::~TranslationDocument() {
  if (root_) json_value_free(root_);
}

const JsonValue* TranslationDocument::Member(const JsonValue* object, std::string_view key) const {
  if (!IsObject(object)) return nullptr;
  // Even a const lookup may add to index_, so threads sharing a document need a lock. An object
  // without members gets an empty entry and is not indexed again.
  auto [found, made] = index_.try_emplace(object);
  Members& members = found->second;
  if (made) {
    members.reserve(object->u.object.length);
    for (const json_object_entry& entry : object->u.object) {
      members.emplace_back(std::string_view(entry.name, entry.name_length), entry.value);
    }
    // The sort must be stable: with members a=1, b=2, a=3 the order becomes a=1, a=3, b=2, and the
    // search below lands on a=1.
    std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  const auto first =
      std::lower_bound(members.begin(), members.end(), key,
                       [](const auto& member, std::string_view wanted) { return member.first < wanted; });
  return first != members.end() && first->first == key ? first->second : nullptr;
}

bool IsObject(const JsonValue* value) { return value && value->type == json_object; }

std::int64_t NumberOf(const JsonValue* value) {
  if (!value) return 0;
  switch (value->type) {
    case json_integer:
      return value->u.integer;
    // NaN fails both comparisons and so gives 0 too; 2.9 gives 2 and -2.9 gives -2.
    case json_double:
      // Out of range is 0 rather than undefined.
      return value->u.dbl > -9.2e18 && value->u.dbl < 9.2e18 ? static_cast<std::int64_t>(value->u.dbl) : 0;
    case json_string:
      // Reading stops at the first character that is no digit: "12px" gives 12 and "abc" gives 0.
      return std::strtoll(value->u.string.ptr, nullptr, 10);
    case json_boolean:
      return value->u.boolean ? 1 : 0;
    default:
      return 0;
  }
}

std::optional<std::wstring> TextOf(const JsonValue* value) {
  if (!value) return std::nullopt;
  switch (value->type) {
    case json_string: {
      std::wstring text = FromUtf8(std::string_view(value->u.string.ptr, value->u.string.length));
      text.resize(std::wcslen(text.c_str()));
      return text;
    }
    case json_integer:
      return std::to_wstring(value->u.integer);
    case json_double: {
      wchar_t text[64];
      std::swprintf(text, std::size(text), L"%g", value->u.dbl);
      return std::wstring(text);
    }
    case json_boolean:
      return std::wstring(value->u.boolean ? L"1" : L"0");
    default:
      return std::nullopt;
  }
}

std::string ToUtf8(std::wstring_view text) {
  if (text.empty()) return std::string();
  // The first call only measures. The length is passed explicitly, so no terminator is counted; a
  // result of 0 means failure and yields an empty string.
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) {
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length, nullptr, nullptr);
  }
  return bytes;
}

std::wstring FromUtf8(std::string_view text) {
  if (text.empty()) return std::wstring();
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

}  // namespace qvx::player
