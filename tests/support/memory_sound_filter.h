// An in-process sound filter for the tests' own container ("QVSP"), put at
// the front of a sound filter manager's list without any DLL: the tests of
// sounds, channels and MIDI need a decoder but not the plug-in loading.
#pragma once

#include <windows.h>

#include "filters/filter_descriptor.h"
#include "support/test_sound_decoder.h"

namespace qvx::test {

inline constexpr std::uint32_t kMemorySoundFilterId = 0x4D535651;  // "QVSM"

inline void* WINAPI CreateMemorySoundFilter(qvx::Word) {
  return new (std::nothrow) TestSoundDecoder("QVSP", kMemorySoundFilterId);
}

inline qvx::Bool32 WINAPI MemorySoundFilterCanRead(CInputFile* stream) { return StartsWithSoundMagic(stream, "QVSP"); }

// The manager must have been initialised (it has a list).
inline bool AddMemorySoundFilter(CFilterMgr& manager) {
  FilterDescriptor filter{};
  filter.create = CreateMemorySoundFilter;
  filter.canRead = MemorySoundFilterCanRead;
  filter.priority = qvx::kDefaultFilterPriority;
  filter.filterId = kMemorySoundFilterId;
  return qvx::lib::InsertFilter(manager, 0, filter);
}

}  // namespace qvx::test
