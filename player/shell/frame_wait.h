// The frame-rate wait and the message pump that runs inside it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/application_record.h"

namespace qvx::player {

// The system timer resolution a run asks for, in milliseconds.
std::uint32_t TimerPeriodForRate(std::uint32_t rate);

// Frame periods of the topmost application since the current
// application's frame start time. A frame rate of 0 counts as 1.
std::uint32_t FramesElapsed();

// The time at which WaitForNextFrame returns for frame number n: 2 ms
// before the nominal time of frame n + 1, or at it when the extended header
// asks. A frame rate of 0 counts as 1.
std::uint32_t NextFrameTime(const ApplicationRecord& application, std::uint32_t frameNumber);

// Waits for the next frame time of the current application, dispatching
// the messages that arrive; an end request raised by one of them ends the
// wait at once. Sleeps only once the frame number is not 0.
void WaitForNextFrame();

// PumpMessages stop flags: stop after the first message of that kind.
inline constexpr std::uint32_t kStopAfterCommand = 0x1;
inline constexpr std::uint32_t kStopAfterLeftButtonDown = 0x2;
inline constexpr std::uint32_t kStopAfterLeftButtonUp = 0x4;

// Dispatches the queued messages; `message` ends with the last one taken
// (zeroed when none). Nothing while a modal-loop step runs.
void PumpMessages(MSG& message, std::uint32_t stopFlags);

}  // namespace qvx::player
