// The general entry through which extensions ask the runtime for what has
// no routine of its own: memory, the sound player, pausing for their own
// modal loops, ink effects by name, image replacement, text files and the
// layout of docked sub-applications. Each code takes up to three words.
#pragma once

#include <cstdint>
#include <type_traits>

#include "qvx/abi.h"
#include "qvx/runtime_globals.h"

namespace qvx::player {

inline constexpr std::int32_t kHostLayOutChildWindows = 19;
inline constexpr std::int32_t kHostVersionRecords = 24;
inline constexpr std::int32_t kHostAllocate = 100;
inline constexpr std::int32_t kHostAllocateZeroed = 101;
inline constexpr std::int32_t kHostReallocate = 102;
inline constexpr std::int32_t kHostFree = 103;
inline constexpr std::int32_t kHostSoundPlayer = 104;
inline constexpr std::int32_t kHostReleaseSoundPlayer = 105;
inline constexpr std::int32_t kHostPauseForModalLoop = 106;
inline constexpr std::int32_t kHostResumeAfterModalLoop = 107;
inline constexpr std::int32_t kHostResolveInkEffect = 108;
inline constexpr std::int32_t kHostDeleteInkEffect = 109;
inline constexpr std::int32_t kHostReplaceImageNarrow = 110;
inline constexpr std::int32_t kHostAlwaysUseEffectSurface = 111;
inline constexpr std::int32_t kHostWideFlag = 114;
inline constexpr std::int32_t kHostCodePage = 115;
inline constexpr std::int32_t kHostReplaceImage = 116;
inline constexpr std::int32_t kHostLoadTextFile = 117;
inline constexpr std::int32_t kHostSaveTextFile = 118;

// What code 24 writes into its first record.
inline constexpr std::uint32_t kHostVersionMark = 0x123;

// 0 for a code without meaning.
Word QVX_STDCALL CallHostFunction(Word ignored, std::int32_t code, Word a, Word b, Word c);

static_assert(std::is_same_v<decltype(&CallHostFunction), host::CallHostFunction>);

}  // namespace qvx::player
