// Global objects kept across frames: a frame run that finishes stores the
// state of the objects of global definitions (definition flag 0x4) in the
// application's store; the next run of a frame gives it back to the
// objects of the same definitions, matched by object-info name and kind,
// and within those by their order in the instance list.
#pragma once

#include <cstdint>
#include <string>

#include "qvx/application_record.h"

namespace qvx::player {

inline constexpr std::uint16_t kDefinitionGlobal = 0x4;

// The key of an object-info: "%s::%i" of its name (its first 23
// characters) and kind.
std::wstring GlobalObjectKey(const wchar_t* name, std::int16_t kind);

// Before the frame's objects are destroyed. A memory failure ends the walk;
// what was stored stays.
void StoreGlobalObjects(ApplicationRecord& application);
// After the frame's initial objects exist.
void RestoreGlobalObjects(ApplicationRecord& application);
// At the start (and each restart) of the application, and when it closes.
void FreeGlobalObjectStore(ApplicationRecord& application);

}  // namespace qvx::player
