// The 13 resource functions whose imports a translated module has
// redirected, in the order of the saved addresses and of the entry tables.
#pragma once

#include <windows.h>

#include <cstddef>

namespace qvx::player {

enum RedirectedFunction : std::size_t {
  kFindResourceA,
  kFindResourceW,
  kLoadResource,
  kSizeofResource,
  kLockResource,
  kLoadMenuA,
  kLoadMenuW,
  kLoadStringA,
  kLoadStringW,
  kDialogBoxParamA,
  kDialogBoxParamW,
  kCreateDialogParamA,
  kCreateDialogParamW,
  kRedirectedFunctionCount,
};

// The first five come from the kernel, the rest from the user interface.
inline constexpr std::size_t kKernelFunctionCount = 5;
inline constexpr std::size_t kUserFunctionCount = kRedirectedFunctionCount - kKernelFunctionCount;
inline constexpr const char kKernelLibrary[] = "Kernel32.dll";
inline constexpr const char kUserLibrary[] = "User32.dll";

inline constexpr const char* kRedirectedFunctionNames[kRedirectedFunctionCount] = {
    "FindResourceA", "FindResourceW",    "LoadResource",     "SizeofResource",     "LockResource",
    "LoadMenuA",     "LoadMenuW",        "LoadStringA",      "LoadStringW",        "DialogBoxParamA",
    "DialogBoxParamW", "CreateDialogParamA", "CreateDialogParamW",
};

// Each function's type, as the entries of its table must have it.
template <RedirectedFunction F>
struct RedirectedType;
template <> struct RedirectedType<kFindResourceA> { using Type = decltype(&::FindResourceA); };
template <> struct RedirectedType<kFindResourceW> { using Type = decltype(&::FindResourceW); };
template <> struct RedirectedType<kLoadResource> { using Type = decltype(&::LoadResource); };
template <> struct RedirectedType<kSizeofResource> { using Type = decltype(&::SizeofResource); };
template <> struct RedirectedType<kLockResource> { using Type = decltype(&::LockResource); };
template <> struct RedirectedType<kLoadMenuA> { using Type = decltype(&::LoadMenuA); };
template <> struct RedirectedType<kLoadMenuW> { using Type = decltype(&::LoadMenuW); };
template <> struct RedirectedType<kLoadStringA> { using Type = decltype(&::LoadStringA); };
template <> struct RedirectedType<kLoadStringW> { using Type = decltype(&::LoadStringW); };
template <> struct RedirectedType<kDialogBoxParamA> { using Type = decltype(&::DialogBoxParamA); };
template <> struct RedirectedType<kDialogBoxParamW> { using Type = decltype(&::DialogBoxParamW); };
template <> struct RedirectedType<kCreateDialogParamA> { using Type = decltype(&::CreateDialogParamA); };
template <> struct RedirectedType<kCreateDialogParamW> { using Type = decltype(&::CreateDialogParamW); };

template <RedirectedFunction F>
using RedirectedRoutine = typename RedirectedType<F>::Type;

// The program's own imports of the 13, by name, so that its import table
// is redirected like any translated module's.
extern const void* const kProgramResourceImports[kRedirectedFunctionCount];

}  // namespace qvx::player
