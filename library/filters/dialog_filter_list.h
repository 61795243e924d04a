// The file types of the image file dialog, built from the image filters.
#pragma once

#include <windows.h>

#include <cstdint>

#include "filters/growable_buffer.h"

class CImageFilterMgr;

namespace qvx::lib {

struct ImageFilterList {
  // The system's filter format: name, 0, patterns, 0, ... ended by a second 0.
  WideTextBuffer filter;
  // The first extension of each filter entry, each ended by a 0.
  WideTextBuffer defaultExtensions;
  // The identifiers of the filters in their entries' order.
  GrowableBuffer<std::uint32_t> ids;
  // The 1-based index of the preselected filter's entry; 0 when none.
  std::int32_t initialIndex = 0;
  // The 1-based index of the first filter entry.
  std::int32_t firstFilterEntry = 1;
  // A part of the text could not be made.
  bool incomplete = false;

  bool failed() const { return incomplete || filter.failed() || defaultExtensions.failed() || ids.failed(); }
};

// The open dialog lists an entry of every type the filters read, each
// filter's entry, then all files; the save dialog only the entries of
// filters that also write. `preselect` (may be null) names a filter ID.
void BuildImageFilterList(CImageFilterMgr& manager, bool open, std::int32_t kind, const std::uint32_t* preselect,
                          ImageFilterList& list);

// A string of the library's own resources, appended; false when missing.
bool AppendLibraryString(WideTextBuffer& buffer, UINT id);

// "%s files (%s)" with its two %s given, bounded: at most `capacity` - 1
// characters, always terminated.
void FormatFilterEntry(wchar_t* out, std::size_t capacity, const wchar_t* format, const wchar_t* name,
                       const wchar_t* extensions);

}  // namespace qvx::lib
