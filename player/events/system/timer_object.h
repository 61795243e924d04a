// The timer object (kind -4): the frame time and conditions on it, on the
// user's inactivity and on intervals, and the named timers its actions
// start (fired by RunTimerEvents). The frame time is the run header's
// lastCycleTime; its base, the clock reading at which it was 0, is
// runStartTime.
#pragma once

#include <cstddef>

#include "qvx/abi.h"
#include "qvx/run_header.h"

namespace qvx::player {

// Conditions; one routine serves both forms unless a trigger is named.
bool FrameTimeAbove(RunHeader& header, std::byte* record);                 // -1
bool FrameTimeAtMost(RunHeader& header, std::byte* record);                // -2
bool TimerReachedOnce(RunHeader& header, std::byte* record, Word trigger);  // -3, trigger form only
bool EveryIntervalCountdown(RunHeader& header, std::byte* record);        // -4
bool InactiveLongerThan(RunHeader& header, std::byte* record);            // -5
bool NamedTimerEvent(RunHeader& header, std::byte* record);               // -6
bool TimerReachedPerStreak(RunHeader& header, std::byte* record);         // -7
bool EveryIntervalArmed(RunHeader& header, std::byte* record);            // -8

void ActionSetFrameTime(RunHeader& header, std::byte* record);         // 0
void ActionStartNamedTimer(RunHeader& header, std::byte* record);      // 1
void ActionStartRepeatingTimer(RunHeader& header, std::byte* record);  // 2

void FrameTimeExpression(RunHeader& header);          // 0
void FrameHundredthsExpression(RunHeader& header);    // 1
void FrameSecondsExpression(RunHeader& header);       // 2
void FrameHoursExpression(RunHeader& header);         // 3
void FrameMinutesExpression(RunHeader& header);       // 4
void NamedTimerIndexExpression(RunHeader& header);    // 5

}  // namespace qvx::player
