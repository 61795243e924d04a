// Where an application goes when a frame ends: the end code that the
// frame's run leaves and the frame index and state chosen from it.
#pragma once

#include <cstdint>

#include "qvx/application_record.h"

namespace qvx::player {

// End requests of a frame run (the low half of its end code).
inline constexpr std::int16_t kEndNextFrame = 1;
inline constexpr std::int16_t kEndPreviousFrame = 2;
inline constexpr std::int16_t kEndJump = 3;
inline constexpr std::int16_t kEndRestartApplication = 4;
inline constexpr std::int16_t kEndApplication = 100;
inline constexpr std::int16_t kEndQuit = -2;
// Requests the frame cycle carries out itself.
inline constexpr std::int16_t kEndPause = 5;
inline constexpr std::int16_t kEndLoadChosenPosition = 7;
inline constexpr std::int16_t kEndLoadPosition = 9;
inline constexpr std::int16_t kEndRestartFrame = 101;
// A jump parameter with this bit names a frame index, otherwise a handle.
inline constexpr std::uint16_t kJumpToIndex = 0x8000;
inline constexpr std::uint16_t kNoFrameHandle = 0xFFFF;

// The end code of a finished run: parameter in the high half, the request
// in the low half, requests above 100 turned into -2.
std::int32_t MakeEndCode(std::int16_t request, std::int32_t parameter);

struct NextFrame {
  ApplicationState state;
  std::int32_t index;  // the next frame index (kept as it was for state 6)
};

// The state and next frame index after a run ended with `endCode`. Anything
// but a frame inside the application, a restart or the one-frame rule's
// end quits.
NextFrame ChooseNextFrame(const ApplicationRecord& application, std::int32_t endCode);

}  // namespace qvx::player
