/*
 * Answers redirected resource calls with translated data. Finding a menu, dialog or string table
 * records its handle in the entry of the module that holds it, loading adds the loaded handle to
 * that record, and locking or asking the size builds the translated copy once. The steps depend on
 * each other in that order, and what they share lives in the CModuleResources entries. The menu
 * and dialog dispatchers work from a locked template, while the string dispatchers let the saved
 * function fill the buffer and then replace its text.
 */
#include "shell/translation/resource_hooks.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "shell/translation/module_resources.h"
#include "shell/translation/resource_translator.h"

namespace qvx::player {

namespace {

// The translator and the entry of the module whose call arrived.
struct Caller {
  // Both references are borrowed for the length of one call; the translator owns the entry and
  // deletes it on release.
  CResourceTranslatorImpl& translator;
  CModuleResources& entry;

  // The routine the caller's import table held; slot 0's (the program,
  // registered first) when the caller does not import it.
  template <RedirectedFunction F>
  RedirectedRoutine<F> Saved() const {
    // The fallback serves dispatchers that need a helper function besides the one called: a module
    // may import LockResource without SizeofResource, yet its copy needs the size. The result can
    // still be null, so callers test it.
    if (const auto routine = entry.Saved<F>()) return routine;
    const CModuleResources* first = translator.EntryAt(0);
    return first ? first->Saved<F>() : nullptr;
  }
  // The entry of the module that holds a resource (null: the program's own
  // file, as the system reads it), or null when it is not translated.
  CModuleResources* EntryOf(HMODULE module) const {
    // Entries are matched by exact handle, so null has to become the program's real handle before
    // the search.
    return translator.EntryOf(module ? module : GetModuleHandleW(nullptr));
  }
};

// The entry is written just when the slot is in range, so both outputs may be used only after
// true. A released module leaves null in its slot, which gives false.
bool CallerOf(std::size_t slot, CResourceTranslatorImpl*& translator, CModuleResources*& entry) {
  translator = CurrentTranslator();
  if (!translator || slot >= static_cast<std::size_t>(translator->moduleCount)) return false;
  entry = translator->EntryAt(static_cast<std::int32_t>(slot));
  return entry != nullptr;
}

// Runs `call` with the caller, or answers 0.
template <typename Result, typename Call>
Result WithCaller(std::size_t slot, Call&& call) {
  CResourceTranslatorImpl* translator;
  CModuleResources* entry;
  if (!CallerOf(slot, translator, entry)) return Result{};
  return call(Caller{*translator, *entry});
}

// An integer resource name or type, else 0.
template <typename Char>
std::uint32_t IntegerName(const Char* name) {
  // A pointer whose value fits in 16 bits is a number: MAKEINTRESOURCE(5) gives 5, while the
  // address of a text gives 0.
  return IS_INTRESOURCE(name) ? static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(name)) : 0;
}

// The system numbers menus, dialogs and string tables 4, 5 and 6, so one range test covers the
// three. A type given as text has kind 0 and is not recorded; a resource named by text is recorded
// with number 0.
template <typename Char>
void NoteFoundResource(const Caller& caller, HMODULE module, const Char* name, const Char* type, HRSRC found) {
  CModuleResources* owner = caller.EntryOf(module);
  const std::uint32_t kind = IntegerName(type);
  if (!owner || !found || kind < kMenuResource || kind > kStringTableResource) return;
  // A handle found again keeps its first record, and with it the loaded handle and the copy
  // gathered so far.
  if (!owner->ResourceOfHandle(found)) owner->AddResource(CResourceData(IntegerName(name), kind, found));
}

template <RedirectedFunction F, typename Char>
HRSRC FindAndNote(std::size_t slot, HMODULE module, const Char* name, const Char* type) {
  return WithCaller<HRSRC>(slot, [&](const Caller& caller) -> HRSRC {
    const auto find = caller.entry.Saved<F>();
    if (!find) return nullptr;
    HRSRC found = find(module, name, type);
    // The record goes to the module that holds the resource, which need not be the caller: a
    // library may search the program's file.
    NoteFoundResource(caller, module, name, type, found);
    return found;
  });
}

// The resource's template through the program's own imports, or null.
const void* TemplateThroughProgram(HMODULE module, LPCSTR name, WORD type) {
  // Each step runs only if the one before gave a handle. Nothing is released afterwards, as
  // resource handles on Win32 need no freeing.
  HRSRC found = ::FindResourceA(module, name, MAKEINTRESOURCEA(type));
  HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
  return loaded ? ::LockResource(loaded) : nullptr;
}

// The templates below reach this overload or the one above through the character type of the name.
const void* TemplateThroughProgram(HMODULE module, LPCWSTR name, WORD type) {
  HRSRC found = ::FindResourceW(module, name, MAKEINTRESOURCEW(type));
  HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
  return loaded ? ::LockResource(loaded) : nullptr;
}

template <RedirectedFunction F, typename Char>
HMENU LoadMenuThroughProgram(std::size_t slot, HINSTANCE module, const Char* name) {
  return WithCaller<HMENU>(slot, [&](const Caller& caller) -> HMENU {
    const void* menuTemplate = TemplateThroughProgram(module, name, kMenuResource);
    // The wide call serves both variants, because menu templates hold UTF-16 texts in either case.
    // A missing template or a refused menu leads on to the module's saved function.
    if (HMENU menu = menuTemplate ? LoadMenuIndirectW(menuTemplate) : nullptr) return menu;
    const auto load = caller.entry.Saved<F>();
    return load ? load(module, name) : nullptr;
  });
}

// The unnamed last argument is a tag: its type, char or wchar_t, selects the ANSI or the wide
// call, which decides the form of the text messages the dialog procedure receives.
INT_PTR RunDialog(HINSTANCE module, const void* dialog, HWND owner, DLGPROC procedure, LPARAM parameter, char) {
  return DialogBoxIndirectParamA(module, static_cast<LPCDLGTEMPLATEA>(dialog), owner, procedure, parameter);
}
INT_PTR RunDialog(HINSTANCE module, const void* dialog, HWND owner, DLGPROC procedure, LPARAM parameter, wchar_t) {
  return DialogBoxIndirectParamW(module, static_cast<LPCDLGTEMPLATEW>(dialog), owner, procedure, parameter);
}
HWND MakeDialog(HINSTANCE module, const void* dialog, HWND owner, DLGPROC procedure, LPARAM parameter, char) {
  return CreateDialogIndirectParamA(module, static_cast<LPCDLGTEMPLATEA>(dialog), owner, procedure, parameter);
}
HWND MakeDialog(HINSTANCE module, const void* dialog, HWND owner, DLGPROC procedure, LPARAM parameter, wchar_t) {
  return CreateDialogIndirectParamW(module, static_cast<LPCDLGTEMPLATEW>(dialog), owner, procedure, parameter);
}

// An overloaded name cannot be passed as a template argument. The lambda can, and it picks the
// overload once the tag's type is known.
constexpr auto kRunDialog = [](auto... arguments) { return RunDialog(arguments...); };
constexpr auto kMakeDialog = [](auto... arguments) { return MakeDialog(arguments...); };

// The dialog from its template as the program loads it, else through the
// module's own function.
template <RedirectedFunction F, typename Result, typename Char, typename FromTemplate>
Result DialogThroughProgram(std::size_t slot, HINSTANCE module, const Char* name, HWND owner, DLGPROC procedure,
                            LPARAM parameter, FromTemplate fromTemplate) {
  return WithCaller<Result>(slot, [&](const Caller& caller) -> Result {
    // Only a missing template leads to the saved function below. Once there is one, the dialog's
    // result is returned whatever it is, since a modal dialog may end with any value.
    if (const void* dialog = TemplateThroughProgram(module, name, kDialogResource)) {
      return fromTemplate(module, dialog, owner, procedure, parameter, Char{});
    }
    const auto open = caller.entry.Saved<F>();
    return open ? open(module, name, owner, procedure, parameter) : Result{};
  });
}

// The translation of a string of the module's table, or the text itself.
std::wstring TranslatedString(const Caller& caller, HINSTANCE module, UINT id, std::wstring_view text) {
  // A table string is looked up with its own identifier as the kind and 0 as the number.
  const CModuleResources* owner = caller.EntryOf(module);
  return owner ? owner->Translation(text, static_cast<std::int32_t>(id), 0) : std::wstring(text);
}

}  // namespace

HRSRC HookedFindResourceA(std::size_t slot, HMODULE module, LPCSTR name, LPCSTR type) {
  return FindAndNote<kFindResourceA>(slot, module, name, type);
}

HRSRC HookedFindResourceW(std::size_t slot, HMODULE module, LPCWSTR name, LPCWSTR type) {
  return FindAndNote<kFindResourceW>(slot, module, name, type);
}

HGLOBAL HookedLoadResource(std::size_t slot, HMODULE module, HRSRC resource) {
  return WithCaller<HGLOBAL>(slot, [&](const Caller& caller) -> HGLOBAL {
    const auto load = caller.entry.Saved<kLoadResource>();
    if (!load) return nullptr;
    HGLOBAL loaded = load(module, resource);
    const CModuleResources* owner = caller.EntryOf(module);
    // HookedLockResource receives nothing but this handle, so it must be stored here for the
    // resource to be recognised there. A resource without a record just passes through.
    if (CResourceData* data = owner ? owner->ResourceOfHandle(resource) : nullptr) data->loaded = loaded;
    return loaded;
  });
}

LPVOID HookedLockResource(std::size_t slot, HGLOBAL loaded) {
  return WithCaller<LPVOID>(slot, [&](const Caller& caller) -> LPVOID {
    const auto lock = caller.entry.Saved<kLockResource>();
    if (!lock) return nullptr;
    LPVOID data = lock(loaded);
    if (!data) return data;
    // The call names no module, so the slots are searched in turn for the loaded handle; EntryAt
    // gives null for released ones.
    for (std::int32_t i = 0; i < caller.translator.moduleCount; ++i) {
      CModuleResources* owner = caller.translator.EntryAt(i);
      CResourceData* resource = owner ? owner->ResourceOfLoadedHandle(loaded) : nullptr;
      if (!resource) continue;
      // Built at the first lock and kept, so later locks return the same address.
      if (!resource->copy) {
        const auto sizeOf = caller.Saved<kSizeofResource>();
        const DWORD size = sizeOf ? sizeOf(owner->module, resource->resource) : 0;
        if (size != 0) resource->BuildTranslatedCopy(*owner, data, size);
      }
      // A resource that could not be rewritten is handed out as the module holds it.
      return resource->copy ? resource->copy : data;
    }
    return data;
  });
}

DWORD HookedSizeofResource(std::size_t slot, HMODULE module, HRSRC resource) {
  return WithCaller<DWORD>(slot, [&](const Caller& caller) -> DWORD {
    CModuleResources* owner = caller.EntryOf(module);
    CResourceData* data = owner ? owner->ResourceOfHandle(resource) : nullptr;
    const auto sizeOf = caller.Saved<kSizeofResource>();
    // Without a record the resource is handed out unchanged, so the system's size is the right
    // one.
    if (!data) return sizeOf ? sizeOf(module, resource) : 0;
    const auto load = caller.Saved<kLoadResource>();
    const auto lock = caller.Saved<kLockResource>();
    // The size may be asked before the first lock, and a translation changes it, so the copy is
    // built now. A later lock finds this copy and returns the bytes that were measured.
    if (!data->copy && load && lock && sizeOf) {
      HGLOBAL loaded = load(module, resource);
      const void* bytes = loaded ? lock(loaded) : nullptr;
      const DWORD size = sizeOf(module, resource);
      if (bytes && size != 0) data->BuildTranslatedCopy(*owner, bytes, size);
    }
    // Without a copy the resource cannot be handed out rewritten.
    return data->copy ? data->copySize : 0;
  });
}

HMENU HookedLoadMenuA(std::size_t slot, HINSTANCE module, LPCSTR name) {
  return LoadMenuThroughProgram<kLoadMenuA>(slot, module, name);
}

HMENU HookedLoadMenuW(std::size_t slot, HINSTANCE module, LPCWSTR name) {
  return LoadMenuThroughProgram<kLoadMenuW>(slot, module, name);
}

int HookedLoadStringW(std::size_t slot, HINSTANCE module, UINT id, LPWSTR buffer, int size) {
  return WithCaller<int>(slot, [&](const Caller& caller) -> int {
    const auto load = caller.entry.Saved<kLoadStringW>();
    if (!load) return 0;
    // The original is loaded first because its text is what the translation is looked up by.
    const int count = load(module, id, buffer, size);
    // A size of 0 asks for a pointer to the text the module holds.
    if (count <= 0 || !buffer || size <= 0 || buffer[0] == 0) return count;
    const std::wstring translation = TranslatedString(caller, module, id, std::wstring_view(buffer, count));
    // The terminator needs a place too: with a size of 10, a translation of 9 units fits and one
    // of 10 gives 0.
    if (translation.size() >= static_cast<std::size_t>(size)) return 0;
    std::copy(translation.begin(), translation.end(), buffer);
    buffer[translation.size()] = 0;
    return static_cast<int>(translation.size());
  });
}

int HookedLoadStringA(std::size_t slot, HINSTANCE module, UINT id, LPSTR buffer, int size) {
  return WithCaller<int>(slot, [&](const Caller& caller) -> int {
    const auto load = caller.entry.Saved<kLoadStringA>();
    if (!load) return 0;
    const int count = load(module, id, buffer, size);
    if (count <= 0 || !buffer || size <= 0 || buffer[0] == 0) return count;
    // The first call measures and the second converts. The count leaves out the terminator, so the
    // wide text has none inside it.
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, buffer, count, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(std::max(wideLength, 0)), L'\0');
    MultiByteToWideChar(CP_ACP, 0, buffer, count, text.data(), wideLength);
    const std::wstring translation = TranslatedString(caller, module, id, text);
    // The original was read in the system's ANSI code page, but the result is written in that of
    // the translation's language. A code page of 0 is CP_ACP, the system's own.
    const UINT codePage = caller.translator.GetCodePage();
    const int length = WideCharToMultiByte(codePage, 0, translation.data(), static_cast<int>(translation.size()),
                                           nullptr, 0, nullptr, nullptr);
    // Lengths are bytes here, as a character may take two in some code pages. With a size of 8, 7
    // bytes fit beside the terminator.
    if (length < 0 || length >= size) return 0;
    WideCharToMultiByte(codePage, 0, translation.data(), static_cast<int>(translation.size()), buffer, length, nullptr,
                        nullptr);
    // Given an explicit length, the conversion writes no terminator.
    buffer[length] = 0;
    return length;
  });
}

INT_PTR HookedDialogBoxParamA(std::size_t slot, HINSTANCE module, LPCSTR name, HWND owner, DLGPROC procedure,
                              LPARAM parameter) {
  return DialogThroughProgram<kDialogBoxParamA, INT_PTR>(slot, module, name, owner, procedure, parameter, kRunDialog);
}

INT_PTR HookedDialogBoxParamW(std::size_t slot, HINSTANCE module, LPCWSTR name, HWND owner, DLGPROC procedure,
                              LPARAM parameter) {
  return DialogThroughProgram<kDialogBoxParamW, INT_PTR>(slot, module, name, owner, procedure, parameter, kRunDialog);
}

// The function named in the template argument is just the fallback; the type of the name selects
// the ANSI template search and dialog call.
HWND HookedCreateDialogParamA(std::size_t slot, HINSTANCE module, LPCSTR name, HWND owner, DLGPROC procedure,
                              LPARAM parameter) {
  return DialogThroughProgram<kCreateDialogParamA, HWND>(slot, module, name, owner, procedure, parameter, kMakeDialog);
}

HWND HookedCreateDialogParamW(std::size_t slot, HINSTANCE module, LPCWSTR name, HWND owner, DLGPROC procedure,
                              LPARAM parameter) {
  return DialogThroughProgram<kCreateDialogParamW, HWND>(slot, module, name, owner, procedure, parameter, kMakeDialog);
}

}  // namespace qvx::player
