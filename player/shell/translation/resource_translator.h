// The resource translator: for each module with a translation file, the
// file's texts, and the module's resource calls redirected so that its
// dialogs, menus and strings come out in the file's language. All modules
// share the language of the first file accepted. The program holds one
// facade (ResourceTranslator()) over an implementation made at the first
// attach; slot 0 of each table is an explicit deleting destructor.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "qvx/abi.h"
#include "shell/translation/module_resources.h"

namespace qvx::player {

// Modules in slots beyond this keep their imports as they are.
inline constexpr std::int32_t kRedirectedSlotCount = 60;
inline constexpr std::uint32_t kLanguageWithoutTranslator = 1033;

class CResourceTranslatorImpl {
 public:
  CResourceTranslatorImpl();
  ~CResourceTranslatorImpl();
  CResourceTranslatorImpl(const CResourceTranslatorImpl&) = delete;
  CResourceTranslatorImpl& operator=(const CResourceTranslatorImpl&) = delete;

  // Deletes every module's entry; the current translator is cleared when
  // it is this one.
  virtual void* DeletingDestructor(std::uint32_t flags);
  virtual void MakeCurrent();
  // Reads the module's file (a path of at most 259 characters) and, unless
  // `noRedirection`, redirects its imports; 1 when the file was accepted.
  virtual Bool32 LoadTranslationFile(HMODULE module, const wchar_t* path, Bool32 noRedirection);
  virtual std::uint32_t GetLanguage();
  virtual std::uint32_t GetCodePage();
  // The module's translation (a new heap string), or `text` itself when
  // the module has no entry.
  virtual wchar_t* TranslateText(HMODULE module, const wchar_t* text, std::int32_t kind, std::int32_t number);
  virtual void SetDialogFont(HMODULE module, const wchar_t* font);

  // The slot of the module's entry, or -1.
  std::int32_t SlotOf(HMODULE module) const;
  CModuleResources* EntryOf(HMODULE module) const;
  // Null for a freed slot or one beyond the count.
  CModuleResources* EntryAt(std::int32_t slot) const;

  std::uint32_t language = 0;            // of the first file accepted
  std::uint32_t codePage = 0;            // that language's ANSI code page
  std::int32_t moduleCount = 0;          // slots in use, freed ones included
  CModuleResources** modules = nullptr;  // grows by 16; null entries for freed slots

 private:
  // The entry's slot: the first free one, else a new one; -1 when the
  // array cannot grow.
  std::int32_t Place(CModuleResources* entry);
};

class CResourceTranslator {
 public:
  CResourceTranslator() = default;
  ~CResourceTranslator();
  CResourceTranslator(const CResourceTranslator&) = delete;
  CResourceTranslator& operator=(const CResourceTranslator&) = delete;

  virtual void* DeletingDestructor(std::uint32_t flags);
  virtual void DeleteImplementation();
  virtual void MakeCurrent();
  // Makes the implementation at the first call (0 when it cannot be made).
  virtual Bool32 LoadModuleTranslation(HMODULE module, const wchar_t* path, Bool32 noRedirection);
  // Drops one attach of the module; its imports stay redirected.
  virtual void ReleaseModuleTranslation(HMODULE module);
  virtual std::uint32_t GetLanguage();
  virtual wchar_t* TranslateText(HMODULE module, const wchar_t* text, std::int32_t kind, std::int32_t number);
  virtual void SetDialogFont(HMODULE module, const wchar_t* font);

  CResourceTranslatorImpl* implementation = nullptr;
};

// The program's translator, for the whole run.
CResourceTranslator& ResourceTranslator();

// The implementation the redirected calls use, or null.
CResourceTranslatorImpl* CurrentTranslator();

// The ANSI code page of a language from the system's locale data; 0 when
// the locale has none.
std::uint32_t GetAnsiCodePageOfLanguage(std::uint32_t language);

// The program's attaches through its translator: at start-up for itself
// and the library, and for each plug-in it loads (released before the
// plug-in is unloaded).
void AttachTranslationFile(HMODULE module, const std::wstring& path);
void ReleaseModuleTranslation(HMODULE module);

}  // namespace qvx::player
