// The host routines of RuntimeGlobals, which plug-ins call in place from
// the record whose address they get at every entry point.
#pragma once

#include <cstdint>

#include "qvx/runtime_globals.h"

namespace qvx::player {

inline constexpr std::uint32_t kRuntimeVersion = 0x2054123;

std::uint32_t QVX_STDCALL GetRuntimeVersion();

// Stores the fourteen routines and leaves the block's unused entries null.
void FillHostServices(RuntimeGlobals& globals);
// Into the program's record, at start-up.
void FillHostServices();

}  // namespace qvx::player
