/*
 * Keeps a translated module's resources and texts and builds rewritten copies of its dialogs,
 * menus and string tables. BuildTranslatedCopy hands the original bytes to the rewriter for the
 * resource's type, which calls back into CModuleResources::Translation for each text. The module
 * owns its CResourceData objects, and each of those owns its rewritten block. Resources are found
 * again by the handle from finding or from loading them.
 */
#include "shell/translation/module_resources.h"

#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "qvx/memory.h"
#include "runner/data/heap_string.h"
#include "shell/translation/resource_rewriting.h"
#include "shell/translation/resource_translator.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kResourceArrayStep = 16;

std::string SectionOf(std::int32_t kind, std::int32_t number) {
  if (kind == kDialogText) return "dialog_" + std::to_string(number);
  if (kind == kMenuText) return "menu_" + std::to_string(number);
  return "general";
}

std::optional<ResourceCopy> Rewrite(const CResourceData& data, const CModuleResources& module,
                                    std::span<const std::uint8_t> bytes) {
  const TranslateFunction translate = [&module](std::wstring_view text, std::int32_t kind, std::int32_t number) {
    return module.Translation(text, kind, number);
  };
  const auto number = static_cast<std::int32_t>(data.number);
  switch (data.type) {
    case kDialogResource: {
      DialogFontChoice font;
      // With no name set the face stays empty, which RewriteDialog takes as keeping the template's
      // own.
      if (module.dialogFontName) font.face = module.dialogFontName;
      font.pointSize = module.dialogFontSize;
      return RewriteDialog(bytes, number, translate, font);
    }
    case kStringTableResource:
      return RewriteStringTable(bytes, number, translate);
    case kMenuResource:
      return RewriteMenu(bytes, number, translate);
    default:
      return ResourceCopy(bytes.begin(), bytes.end());
  }
}

}  // namespace

CResourceData::~CResourceData() { FreeMemory(&copy); }

void* CResourceData::DeletingDestructor(std::uint32_t flags) {
  this->~CResourceData();
  if (flags & 1) ::operator delete(this);
  return this;
}

void CResourceData::CopyFrom(const CResourceData& other) {
  number = other.number;
  type = other.type;
  resource = other.resource;
  loaded = other.loaded;
  FreeMemory(&copy);
  // Reset before the allocation, so a failure leaves no size that promises bytes.
  copySize = 0;
  if (!other.copy) return;
  if (AllocMemory(other.copySize ? other.copySize : 1, &copy)) {
    std::memcpy(copy, other.copy, other.copySize);
    copySize = other.copySize;
  }
}

void CResourceData::BuildTranslatedCopy(CModuleResources& module, const void* data, std::uint32_t size) {
  // An existing copy is kept, so repeated calls do not rebuild it, and later changes to the font
  // or translations do not reach it.
  if (!CurrentTranslator() || copy || !data) return;
  const std::optional<ResourceCopy> rewritten =
      Rewrite(*this, module, std::span(static_cast<const std::uint8_t*>(data), size));
  if (!rewritten || rewritten->size() > UINT32_MAX) return;
  void* block = nullptr;
  // At least one byte is requested, so even an empty result gets a block. Both fields are set only
  // after this succeeds; on failure the resource stays without a copy and a later call may try
  // again.
  if (!AllocMemory(rewritten->empty() ? 1 : rewritten->size(), &block)) return;
  std::memcpy(block, rewritten->data(), rewritten->size());
  copy = block;
  copySize = static_cast<std::uint32_t>(rewritten->size());
}

CModuleResources::CModuleResources(HMODULE translated, TranslationDocument translations)
    : module(translated), file(std::move(translations)) {}

CModuleResources::~CModuleResources() {
  // The entries were made with new in AddResource, so flag 1 both destroys and frees them.
  for (std::int32_t i = 0; i < resourceCount; ++i) resources[i]->DeletingDestructor(1);
  FreeBlock(resources);
  FreeBlock(dialogFontName);
}

void* CModuleResources::DeletingDestructor(std::uint32_t flags) {
  this->~CModuleResources();
  if (flags & 1) ::operator delete(this);
  return this;
}

std::int32_t CModuleResources::AddResource(const CResourceData& data) {
  // No capacity is stored: the array is full whenever the count is a multiple of 16, so counts 0,
  // 16 and 32 ask for room for 16, 32 and 48. Changing resourceCount elsewhere would break this.
  if (resourceCount % kResourceArrayStep == 0) {
    CResourceData** grown = resources;
    const std::size_t capacity = static_cast<std::size_t>(resourceCount) + kResourceArrayStep;
    if (!(grown ? ReallocateBlock(capacity, grown) : AllocateBlock(capacity, grown))) return -1;
    resources = grown;
  }
  auto* added = new (std::nothrow) CResourceData;
  if (!added) return -1;
  added->CopyFrom(data);
  // The count rises only after the entry is stored, so a failed allocation above leaves the list
  // as it was.
  resources[resourceCount] = added;
  return resourceCount++;
}

wchar_t* CModuleResources::TranslateText(const wchar_t* text, std::int32_t kind, std::int32_t number) {
  if (!text) return nullptr;
  return NewHeapString(Translation(text, kind, number));
}

void CModuleResources::SetDialogFont(const wchar_t* font) {
  FreeBlock(dialogFontName);
  if (font) dialogFontName = NewHeapString(font);
}

std::wstring CModuleResources::Translation(std::wstring_view text, std::int32_t kind, std::int32_t number) const {
  const std::string key = ToUtf8(text);
  const JsonValue* root = file.root();
  std::optional<std::wstring> translation;
  if (const JsonValue* member = file.Member(file.Member(root, SectionOf(kind, number)), key)) {
    // For "Open" in dialog 101 this looks in "dialog_101" under "Open". A plain string there is
    // the translation; an object is searched for a member named after the kind, here "1".
    translation = IsObject(member) ? TextOf(file.Member(member, std::to_string(kind))) : TextOf(member);
  }
  // Dialog and menu texts without a translation of their own, or with an empty one, fall back to
  // "general". Object entries there are passed over, as they are keyed by kind.
  if ((!translation || translation->empty()) && (kind == kDialogText || kind == kMenuText)) {
    const JsonValue* general = file.Member(file.Member(root, "general"), key);
    if (!IsObject(general)) translation = TextOf(general);
  }
  if (translation && !translation->empty()) return std::move(*translation);
  // An empty translation counts as none, so a text is not blanked out by the file.
  return std::wstring(text);
}

CResourceData* CModuleResources::ResourceOfHandle(HRSRC handle) const {
  for (std::int32_t i = 0; i < resourceCount; ++i) {
    if (resources[i]->resource == handle) return resources[i];
  }
  return nullptr;
}

CResourceData* CModuleResources::ResourceOfLoadedHandle(HGLOBAL handle) const {
  // Expects a handle that loading really returned: `loaded` is null until then, so null would
  // match a resource not loaded yet.
  for (std::int32_t i = 0; i < resourceCount; ++i) {
    if (resources[i]->loaded == handle) return resources[i];
  }
  return nullptr;
}

}  // namespace qvx::player
