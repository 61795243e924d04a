// The 13 tables of 60 entries, one per module slot, and the program's own
// imports of the 13 functions.
#include <cstddef>
#include <type_traits>
#include <utility>

#include "shell/translation/resource_hooks.h"
#include "shell/translation/resource_translator.h"

namespace qvx::player {

namespace {

// Entry `Slot` has the function's convention and arguments and hands them
// to the dispatcher behind the slot.
template <auto Dispatcher, typename Result, typename... Arguments>
struct HookEntries {
  // The slot is a template argument because WINAPI callers pass the function's own arguments and
  // nothing more. Each slot therefore has a function of its own, and the address that was called
  // is what tells the modules apart.
  template <std::size_t Slot>
  static Result WINAPI Entry(Arguments... arguments) {
    return Dispatcher(Slot, arguments...);
  }

  // Turns a slot known at run time into a function fixed at compile time: the sequence 0, 1, 2 and
  // so on expands to &Entry<0>, &Entry<1>, &Entry<2>, and slot 2 picks the third. The slot is not
  // checked here; ResourceHookEntry does that first.
  template <std::size_t... Slots>
  static const void* At(std::size_t slot, std::index_sequence<Slots...>) {
    // The entries differ in their slot and not in their signature, so the type of Entry<0> serves
    // for the whole table. Being static constexpr, the table is built once by the compiler and
    // needs no start-up code.
    static constexpr decltype(&Entry<0>) entries[] = {&Entry<Slots>...};
    return reinterpret_cast<const void*>(entries[slot]);
  }
  // The table's length comes from the same constant that ResourceHookEntry checks against, so the
  // two change together.
  static const void* At(std::size_t slot) { return At(slot, std::make_index_sequence<kRedirectedSlotCount>()); }
};

using FindResourceAEntries = HookEntries<&HookedFindResourceA, HRSRC, HMODULE, LPCSTR, LPCSTR>;
using FindResourceWEntries = HookEntries<&HookedFindResourceW, HRSRC, HMODULE, LPCWSTR, LPCWSTR>;
using LoadResourceEntries = HookEntries<&HookedLoadResource, HGLOBAL, HMODULE, HRSRC>;
using SizeofResourceEntries = HookEntries<&HookedSizeofResource, DWORD, HMODULE, HRSRC>;
using LockResourceEntries = HookEntries<&HookedLockResource, LPVOID, HGLOBAL>;
using LoadMenuAEntries = HookEntries<&HookedLoadMenuA, HMENU, HINSTANCE, LPCSTR>;
using LoadMenuWEntries = HookEntries<&HookedLoadMenuW, HMENU, HINSTANCE, LPCWSTR>;
using LoadStringAEntries = HookEntries<&HookedLoadStringA, int, HINSTANCE, UINT, LPSTR, int>;
using LoadStringWEntries = HookEntries<&HookedLoadStringW, int, HINSTANCE, UINT, LPWSTR, int>;
using DialogBoxParamAEntries = HookEntries<&HookedDialogBoxParamA, INT_PTR, HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM>;
using DialogBoxParamWEntries = HookEntries<&HookedDialogBoxParamW, INT_PTR, HINSTANCE, LPCWSTR, HWND, DLGPROC, LPARAM>;
using CreateDialogParamAEntries =
    HookEntries<&HookedCreateDialogParamA, HWND, HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM>;
using CreateDialogParamWEntries =
    HookEntries<&HookedCreateDialogParamW, HWND, HINSTANCE, LPCWSTR, HWND, DLGPROC, LPARAM>;

// Each entry is called through the module's import table as the function
// itself: on i686 it must remove the same argument bytes.
template <typename Entries, RedirectedFunction F>
constexpr bool kSameType = std::is_same_v<decltype(&Entries::template Entry<0>), RedirectedRoutine<F>>;
// The comparison covers the result, the arguments and the calling convention. An argument list
// above that drifts from the function's type stops the build instead of unbalancing the caller's
// stack.
static_assert(kSameType<FindResourceAEntries, kFindResourceA>);
static_assert(kSameType<FindResourceWEntries, kFindResourceW>);
static_assert(kSameType<LoadResourceEntries, kLoadResource>);
static_assert(kSameType<SizeofResourceEntries, kSizeofResource>);
static_assert(kSameType<LockResourceEntries, kLockResource>);
static_assert(kSameType<LoadMenuAEntries, kLoadMenuA>);
static_assert(kSameType<LoadMenuWEntries, kLoadMenuW>);
static_assert(kSameType<LoadStringAEntries, kLoadStringA>);
static_assert(kSameType<LoadStringWEntries, kLoadStringW>);
static_assert(kSameType<DialogBoxParamAEntries, kDialogBoxParamA>);
static_assert(kSameType<DialogBoxParamWEntries, kDialogBoxParamW>);
static_assert(kSameType<CreateDialogParamAEntries, kCreateDialogParamA>);
static_assert(kSameType<CreateDialogParamWEntries, kCreateDialogParamW>);

}  // namespace

// Null means that there is no entry, either because the slot is out of range or because the value
// names none of the 13 functions.
const void* ResourceHookEntry(RedirectedFunction function, std::size_t slot) {
  // Must come before the switch, since At indexes its table unchecked: with 60 slots, 59 is the
  // last one served and 60 gives null.
  if (slot >= static_cast<std::size_t>(kRedirectedSlotCount)) return nullptr;
  switch (function) {
    case kFindResourceA:
      return FindResourceAEntries::At(slot);
    case kFindResourceW:
      return FindResourceWEntries::At(slot);
    case kLoadResource:
      return LoadResourceEntries::At(slot);
    case kSizeofResource:
      return SizeofResourceEntries::At(slot);
    case kLockResource:
      return LockResourceEntries::At(slot);
    case kLoadMenuA:
      return LoadMenuAEntries::At(slot);
    case kLoadMenuW:
      return LoadMenuWEntries::At(slot);
    case kLoadStringA:
      return LoadStringAEntries::At(slot);
    case kLoadStringW:
      return LoadStringWEntries::At(slot);
    case kDialogBoxParamA:
      return DialogBoxParamAEntries::At(slot);
    case kDialogBoxParamW:
      return DialogBoxParamWEntries::At(slot);
    case kCreateDialogParamA:
      return CreateDialogParamAEntries::At(slot);
    case kCreateDialogParamW:
      return CreateDialogParamWEntries::At(slot);
    default:
      return nullptr;
  }
}

// The addresses stand in the order of the switch above. The casts to const void* drop the function
// types, so the compiler would accept two swapped lines; a new function needs its place here, a
// case above and a type check.
const void* const kProgramResourceImports[kRedirectedFunctionCount] = {
    reinterpret_cast<const void*>(&::FindResourceA),      reinterpret_cast<const void*>(&::FindResourceW),
    reinterpret_cast<const void*>(&::LoadResource),       reinterpret_cast<const void*>(&::SizeofResource),
    reinterpret_cast<const void*>(&::LockResource),       reinterpret_cast<const void*>(&::LoadMenuA),
    reinterpret_cast<const void*>(&::LoadMenuW),          reinterpret_cast<const void*>(&::LoadStringA),
    reinterpret_cast<const void*>(&::LoadStringW),        reinterpret_cast<const void*>(&::DialogBoxParamA),
    reinterpret_cast<const void*>(&::DialogBoxParamW),    reinterpret_cast<const void*>(&::CreateDialogParamA),
    reinterpret_cast<const void*>(&::CreateDialogParamW),
};

}  // namespace qvx::player
