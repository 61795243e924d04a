// One translated module: its translation file, its dialog font, the
// imports its redirected resource calls go on to, and the dialog, menu and
// string-table resources of it that were found, with their rewritten
// copies. Slot 0 of each class's table is an explicit deleting destructor
// (bit 0 of the flags frees the object).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "qvx/abi.h"
#include "shell/translation/redirected_functions.h"
#include "shell/translation/translation_file.h"

namespace qvx::player {

// Resource types that get a rewritten copy.
inline constexpr std::uint32_t kMenuResource = 4;
inline constexpr std::uint32_t kDialogResource = 5;
inline constexpr std::uint32_t kStringTableResource = 6;

class CModuleResources;

class CResourceData {
 public:
  CResourceData() = default;
  CResourceData(std::uint32_t resourceNumber, std::uint32_t resourceType, HRSRC handle)
      : number(resourceNumber), type(resourceType), resource(handle) {}
  ~CResourceData();
  CResourceData(const CResourceData&) = delete;
  CResourceData& operator=(const CResourceData&) = delete;

  virtual void* DeletingDestructor(std::uint32_t flags);

  // The five values and a copy of the rewritten block (its size 0 when
  // memory runs out).
  void CopyFrom(const CResourceData& other);
  // The rewritten copy of the resource's `size` bytes at `data`, made once.
  void BuildTranslatedCopy(CModuleResources& module, const void* data, std::uint32_t size);

  std::uint32_t number = 0;  // an integer name below 0x10000, else 0
  std::uint32_t type = 0;
  HRSRC resource = nullptr;
  HGLOBAL loaded = nullptr;  // 0 until loaded
  std::uint32_t copySize = 0;
  void* copy = nullptr;  // on the library's heap
};

class CModuleResources {
 public:
  CModuleResources(HMODULE translated, TranslationDocument translations);
  ~CModuleResources();
  CModuleResources(const CModuleResources&) = delete;
  CModuleResources& operator=(const CModuleResources&) = delete;

  virtual void* DeletingDestructor(std::uint32_t flags);
  // Appends a copy; its index, or -1 when memory runs out.
  virtual std::int32_t AddResource(const CResourceData& data);
  // A new heap string (FreeMemory): the translation, or a copy of the text.
  virtual wchar_t* TranslateText(const wchar_t* text, std::int32_t kind, std::int32_t number);
  virtual void SetDialogFont(const wchar_t* font);

  // Kind 1: a text of dialog `number`; kind 2: of menu `number`; any other
  // kind is looked up in "general" (string tables pass the string's
  // identifier with number 0). The text itself when there is none.
  std::wstring Translation(std::wstring_view text, std::int32_t kind, std::int32_t number) const;

  CResourceData* ResourceOfHandle(HRSRC handle) const;
  CResourceData* ResourceOfLoadedHandle(HGLOBAL handle) const;

  template <RedirectedFunction F>
  RedirectedRoutine<F> Saved() const {
    return reinterpret_cast<RedirectedRoutine<F>>(saved[F]);
  }

  HMODULE module;
  std::int32_t referenceCount = 1;
  TranslationDocument file;
  wchar_t* dialogFontName = nullptr;  // "dlgfont", on the library's heap
  std::int32_t dialogFontSize = 0;    // "dlgfontsize"
  std::int32_t resourceCount = 0;
  Bool32 hooksInstalled = 0;
  CResourceData** resources = nullptr;  // grows by 16
  // What the module's import table held: 0 where it does not import the
  // function by name.
  void* saved[kRedirectedFunctionCount] = {};
};

}  // namespace qvx::player
