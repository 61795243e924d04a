// Strings of a filter in the other width, made on request in the system's
// ANSI code page and kept in the descriptor until the filter is unloaded.
#pragma once

#include <cstdint>

#include "filters/filter_descriptor.h"

namespace qvx::lib {

const char* FilterNameA(FilterDescriptor& filter);
const wchar_t* FilterNameW(FilterDescriptor& filter);
const char* FilterPathA(FilterDescriptor& filter);
const char* const* FilterExtensionsA(FilterDescriptor& filter);
const wchar_t* const* FilterExtensionsW(FilterDescriptor& filter);
const char* const* FilterDependenciesA(FilterDescriptor& filter);
const wchar_t* const* FilterDependenciesW(FilterDescriptor& filter);

// What a query answers for a missing string or array.
inline constexpr char kNoTextA[] = "";
inline constexpr wchar_t kNoTextW[] = L"";
inline constexpr const char* kNoStringsA[] = {nullptr};
inline constexpr const wchar_t* kNoStringsW[] = {nullptr};

// Frees the owned path and every string the manager made.
void FreeFilterStrings(FilterDescriptor& filter);

}  // namespace qvx::lib
