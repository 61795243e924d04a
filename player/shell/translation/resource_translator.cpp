/*
 * Loads translation files and keeps one entry for each translated module. CResourceTranslator
 * creates its implementation at the first load and forwards to it, answering with defaults while
 * there is none. The implementation stores entries in an array whose index is the slot passed to
 * import patching, so entries are not moved: a release empties the slot and a later module may
 * take it. Loading runs from file to text, document, entry and slot, and patches the imports last.
 * The dispatchers reach all this through the current translator.
 */
#include "shell/translation/resource_translator.h"

#include <cstring>
#include <cwchar>
#include <new>
#include <optional>
#include <string_view>

#include "qvx/files.h"
#include "qvx/memory.h"
#include "runner/persistence/text_files.h"
#include "shell/translation/import_patching.h"

namespace qvx::player {

namespace {

// No capacity is stored: the array is full exactly when moduleCount is a multiple of 16, which
// holds because nothing here lowers that count.
constexpr std::int32_t kModuleArrayStep = 16;

// Borrowed, not owned: the first implementation sets it, MakeCurrent replaces it and the
// destructor of the one it points to clears it.
CResourceTranslatorImpl* g_current = nullptr;
CResourceTranslator g_translator;

// The whole file as text, its byte-order mark skipped; nothing when it
// cannot be read or is empty.
std::optional<std::string> ReadTranslationText(const wchar_t* path) {
  HANDLE file = OpenExistingFileW(path, 0);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<std::string> text;
  const std::uint32_t size = GetFileLength(file);
  // 0xFFFFFFFF is the system's mark for a failed size query.
  if (size != 0 && size != 0xFFFFFFFF) {
    char* bytes;
    if (AllocateBlock(std::size_t{size} + 1, bytes)) {
      if (ReadFileBytes(file, bytes, size) == 0) {
        std::string_view view(bytes, size);
        if (view.starts_with(std::string_view(reinterpret_cast<const char*>(kUtf8Mark), sizeof kUtf8Mark))) {
          view.remove_prefix(sizeof kUtf8Mark);
        }
        // Copies the text, because the view points into the block that is freed next.
        text.emplace(view);
      }
      FreeBlock(bytes);
    }
  }
  CloseFileHandle(file);
  return text;
}

// A member's number as the file gives it, 0 when absent.
std::int64_t NumberMember(const TranslationDocument& file, const char* key) {
  return NumberOf(file.Member(file.root(), key));
}

void Delete(CModuleResources* entry) {
  if (entry) entry->DeletingDestructor(1);
}

}  // namespace

CResourceTranslatorImpl* CurrentTranslator() { return g_current; }

CResourceTranslator& ResourceTranslator() { return g_translator; }

// The system gives the code page as decimal digits: German, 0x0407, yields "1252" and so 1252. A
// failed query yields 0.
std::uint32_t GetAnsiCodePageOfLanguage(std::uint32_t language) {
  wchar_t digits[16] = {};
  const LCID locale = MAKELCID(static_cast<LANGID>(language), SORT_DEFAULT);
  if (!GetLocaleInfoW(locale, LOCALE_IDEFAULTANSICODEPAGE, digits, static_cast<int>(std::size(digits)))) return 0;
  return static_cast<std::uint32_t>(std::wcstoul(digits, nullptr, 10));
}

CResourceTranslatorImpl::CResourceTranslatorImpl() {
  // A later translator does not displace the first; it has to call MakeCurrent.
  if (!g_current) g_current = this;
}

CResourceTranslatorImpl::~CResourceTranslatorImpl() {
  for (std::int32_t slot = 0; slot < moduleCount; ++slot) Delete(modules[slot]);
  FreeBlock(modules);
  // From here on the dispatchers find no translator and answer 0, unless another one was made
  // current.
  if (g_current == this) g_current = nullptr;
}

void* CResourceTranslatorImpl::DeletingDestructor(std::uint32_t flags) {
  this->~CResourceTranslatorImpl();
  // Bit 0 asks for the memory to be freed as well. The returned pointer is then only an address
  // and must not be followed.
  if (flags & 1) ::operator delete(this);
  return this;
}

void CResourceTranslatorImpl::MakeCurrent() { g_current = this; }

std::int32_t CResourceTranslatorImpl::SlotOf(HMODULE module) const {
  for (std::int32_t slot = 0; slot < moduleCount; ++slot) {
    // Released slots stay in the array as null and have to be skipped before the handle is read.
    if (modules[slot] && modules[slot]->module == module) return slot;
  }
  return -1;
}

CModuleResources* CResourceTranslatorImpl::EntryOf(HMODULE module) const {
  const std::int32_t slot = SlotOf(module);
  return slot < 0 ? nullptr : modules[slot];
}

CModuleResources* CResourceTranslatorImpl::EntryAt(std::int32_t slot) const {
  return slot >= 0 && slot < moduleCount ? modules[slot] : nullptr;
}

// Takes the first released slot, else appends. On success the array owns the entry; on -1 it still
// belongs to the caller.
std::int32_t CResourceTranslatorImpl::Place(CModuleResources* entry) {
  for (std::int32_t slot = 0; slot < moduleCount; ++slot) {
    if (!modules[slot]) {
      modules[slot] = entry;
      return slot;
    }
  }
  if (moduleCount % kModuleArrayStep == 0) {
    CModuleResources** grown = modules;
    const std::size_t capacity = static_cast<std::size_t>(moduleCount) + kModuleArrayStep;
    // Works on a copy of the pointer, so a failed allocation leaves the array and its count as
    // they were. At 16 entries the new capacity is 32.
    if (!(grown ? ReallocateBlock(capacity, grown) : AllocateBlock(capacity, grown))) return -1;
    modules = grown;
  }
  modules[moduleCount] = entry;
  return moduleCount++;
}

Bool32 CResourceTranslatorImpl::LoadTranslationFile(HMODULE module, const wchar_t* path, Bool32 noRedirection) {
  // A path cut to the buffer would name another file.
  if (!path || !*path || std::wcslen(path) >= MAX_PATH) return 0;
  std::optional<std::string> text = ReadTranslationText(path);
  if (!text) return 0;
  std::optional<TranslationDocument> file = TranslationDocument::Parse(*text);
  if (!file) return 0;
  const auto fileLanguage = static_cast<std::uint32_t>(NumberMember(*file, "lang"));
  // The first file with a language fixes it for the translator, and files in another language are
  // refused. A file without "lang" counts as 0 and passes only while no language is set.
  if (language == 0) {
    language = fileLanguage;
    codePage = GetAnsiCodePageOfLanguage(fileLanguage);
  } else if (language != fileLanguage) {
    return 0;
  }
  auto* entry = new (std::nothrow) CModuleResources(module, std::move(*file));
  if (!entry) return 0;
  // The document was moved into the entry, so it is read from there from now on.
  if (const std::optional<std::wstring> font = TextOf(entry->file.Member(entry->file.root(), "dlgfont"))) {
    entry->SetDialogFont(font->c_str());
  }
  // An absent size becomes 0, which keeps the size of each dialog.
  entry->dialogFontSize = static_cast<std::int32_t>(NumberMember(entry->file, "dlgfontsize"));
  std::int32_t slot = SlotOf(module);
  if (slot >= 0) {
    // The first file stays in force; the module needs one more release.
    Delete(entry);
    ++modules[slot]->referenceCount;
  } else if ((slot = Place(entry)) < 0) {
    Delete(entry);
    return 0;
  }
  // Comes after the slot is filled, because a redirected call looks its entry up by slot and would
  // be answered 0 without one.
  if (!noRedirection) PatchModuleImports(slot);
  return 1;
}

std::uint32_t CResourceTranslatorImpl::GetLanguage() { return language; }

std::uint32_t CResourceTranslatorImpl::GetCodePage() { return codePage; }

// Without an entry the caller gets its own pointer back, so the result is not to be freed or
// written to.
wchar_t* CResourceTranslatorImpl::TranslateText(HMODULE module, const wchar_t* text, std::int32_t kind,
                                                std::int32_t number) {
  CModuleResources* entry = EntryOf(module);
  return entry ? entry->TranslateText(text, kind, number) : const_cast<wchar_t*>(text);
}

void CResourceTranslatorImpl::SetDialogFont(HMODULE module, const wchar_t* font) {
  if (CModuleResources* entry = EntryOf(module)) entry->SetDialogFont(font);
}

CResourceTranslator::~CResourceTranslator() { CResourceTranslator::DeleteImplementation(); }

void* CResourceTranslator::DeletingDestructor(std::uint32_t flags) {
  this->~CResourceTranslator();
  if (flags & 1) ::operator delete(this);
  return this;
}

void CResourceTranslator::DeleteImplementation() {
  if (implementation) implementation->DeletingDestructor(1);
  // Cleared so that the other methods fall back to their defaults and the next load creates a new
  // implementation.
  implementation = nullptr;
}

void CResourceTranslator::MakeCurrent() {
  if (implementation) implementation->MakeCurrent();
}

Bool32 CResourceTranslator::LoadModuleTranslation(HMODULE module, const wchar_t* path, Bool32 noRedirection) {
  if (!implementation) implementation = new (std::nothrow) CResourceTranslatorImpl;
  if (!implementation) return 0;
  return implementation->LoadTranslationFile(module, path, noRedirection);
}

void CResourceTranslator::ReleaseModuleTranslation(HMODULE module) {
  if (!implementation) return;
  const std::int32_t slot = implementation->SlotOf(module);
  if (slot < 0) return;
  // A reference to the array element, so that setting it to null below empties the slot itself. A
  // module loaded twice has to be released twice before that happens.
  CModuleResources*& entry = implementation->modules[slot];
  if (entry->referenceCount > 1) {
    --entry->referenceCount;
    return;
  }
  Delete(entry);
  entry = nullptr;
}

std::uint32_t CResourceTranslator::GetLanguage() {
  return implementation ? implementation->GetLanguage() : kLanguageWithoutTranslator;
}

wchar_t* CResourceTranslator::TranslateText(HMODULE module, const wchar_t* text, std::int32_t kind,
                                            std::int32_t number) {
  return implementation ? implementation->TranslateText(module, text, kind, number) : const_cast<wchar_t*>(text);
}

void CResourceTranslator::SetDialogFont(HMODULE module, const wchar_t* font) {
  if (implementation) implementation->SetDialogFont(module, font);
}

// The result is dropped: if the file cannot be used, the module simply keeps its own texts.
void AttachTranslationFile(HMODULE module, const std::wstring& path) {
  ResourceTranslator().LoadModuleTranslation(module, path.c_str(), 0);
}

void ReleaseModuleTranslation(HMODULE module) { ResourceTranslator().ReleaseModuleTranslation(module); }

}  // namespace qvx::player
