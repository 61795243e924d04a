// The frame hooks: extension objects (and the rich-text kind) that see
// every message of the main and frame windows before the program handles
// it. The list is collected with each run header, in ascending priority.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/run_header.h"

namespace qvx::player {

// Bits of a hook's answer (its low 16 bits, sign-extended).
inline constexpr std::int32_t kHookHandled = 0x04;  // the window procedure answers 0
inline constexpr std::int32_t kHookStop = 0x08;     // no further hook sees the message
inline constexpr std::int32_t kHookPassOn = 0x10;   // straight to the default procedure
inline constexpr std::int32_t kHookAnswer = 0x40;   // answer the run header's frameHookAnswer
inline constexpr std::int32_t kHookStops = kHookHandled | kHookStop | kHookPassOn | kHookAnswer;

// The run header's hooks: the rich text's when the frame uses that kind,
// then every loaded extension whose RunObjectInfos ask for its WindowProc
// (flag 0x80), ordered by priority; equal priorities keep that order.
void CollectFrameHooks(RunHeader& header);

// Offers the message to the current run header's hooks (and takes Tab
// between object windows, and redisplays the objects of a stretched window
// that changed size). The last hook's answer, 0 without a run header.
std::int32_t CallFrameHooks(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace qvx::player
