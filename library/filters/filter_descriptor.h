// What a filter manager keeps for each loaded filter, and the list
// operations that the image and sound managers share.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/filters.h"

namespace qvx {

// Which strings of a descriptor the manager made and must free. Strings the
// DLL returned are the DLL's.
enum FilterMadeString : std::uint32_t {
  kMadeNameA = 0x1,
  kMadeExtensionsA = 0x2,
  kMadeDependenciesA = 0x4,
  kMadePathA = 0x8,
  kMadeNameW = 0x10,
  kMadeExtensionsW = 0x20,
  kMadeDependenciesW = 0x40,
};

}  // namespace qvx

// Every string pointer may be null. A made string array is one block: the
// pointers with their null end, then the strings.
struct FilterDescriptor {
  HMODULE module;  // null for a filter built into the library
  const char* pathA;
  const char* nameA;
  const char* const* extensionsA;
  const char* const* dependenciesA;
  wchar_t* pathW;  // folder, "\", file name; owned
  const wchar_t* nameW;
  const wchar_t* const* extensionsW;
  const wchar_t* const* dependenciesW;
  std::int32_t priority;
  qvx::Word userValue;  // passed to CreateFilter
  std::uint32_t filterId;
  std::uint32_t made;  // qvx::FilterMadeString bits
  FilterCreateEntry create;
  FilterCanReadEntry canRead;  // may be null
};
QVX_ASSERT_SIZE_I686(FilterDescriptor, 60);

namespace qvx::lib {

// The descriptor at `index`, null outside the list.
FilterDescriptor* FilterAt(const CFilterMgr& manager, std::int32_t index);
// Inserts a copy of `descriptor` at `index` (0..count); false without
// memory, leaving the list as it was. The manager must have a list.
bool InsertFilter(CFilterMgr& manager, std::int32_t index, const FilterDescriptor& descriptor);
// The descriptor's "CanReadFile" answer, with the stream put back where it was.
qvx::Bool32 AskCanRead(const FilterDescriptor& descriptor, CInputFile* stream);

}  // namespace qvx::lib
