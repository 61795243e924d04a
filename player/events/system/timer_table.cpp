// The timer object's tables (kind -4).
#include "events/common/common_conditions.h"
#include "events/dispatch/routine_tables.h"
#include "events/dispatch/trivial_routines.h"
#include "events/system/timer_object.h"

namespace qvx::player {

// Numbers 1 and 2 share StartTimer but read different records: 1 has the delay and the name, 2 the
// delay, the count, the interval and then the name. Exchanged, they would take a count for a name.
const ActionTable<3> TimerActionRoutines = RoutinesByNumber<EngineAction, 3>(
    0, {{0, ActionSetFrameTime}, {1, ActionStartNamedTimer}, {2, ActionStartRepeatingTimer}});
// Number -3 stands without EitherForm since TimerReachedOnce already takes the trigger word as its
// third argument.
const TriggerConditionTable<8> TimerTriggerConditionRoutines = RoutinesByCondition<EngineTriggerCondition, 8>(
    -1, {{-1, EitherForm<FrameTimeAbove>},
         {-2, EitherForm<FrameTimeAtMost>},
         {-3, TimerReachedOnce},
         {-4, EitherForm<EveryIntervalCountdown>},
         {-5, EitherForm<InactiveLongerThan>},
         {-6, EitherForm<NamedTimerEvent>},
         {-7, EitherForm<TimerReachedPerStreak>},
         {-8, EitherForm<EveryIntervalArmed>}});
// Condition -3's list runs on its own every cycle; in a loop it never holds.
const LoopConditionTable<8> TimerLoopConditionRoutines = RoutinesByCondition<EngineLoopCondition, 8>(
    -1, {{-1, FrameTimeAbove},
         {-2, FrameTimeAtMost},
         {-3, AlwaysFalse},
         {-4, EveryIntervalCountdown},
         {-5, InactiveLongerThan},
         {-6, NamedTimerEvent},
         {-7, TimerReachedPerStreak},
         {-8, EveryIntervalArmed}});
// Hours come before minutes in this numbering. A frame time of 3723450 gives 45 hundredths, 3
// seconds, 1 hour and 2 minutes for numbers 1 to 4.
const ExpressionTable<6> TimerExpressionRoutines = RoutinesByNumber<EngineExpression, 6>(
    0, {{0, FrameTimeExpression},
        {1, FrameHundredthsExpression},
        {2, FrameSecondsExpression},
        {3, FrameHoursExpression},
        {4, FrameMinutesExpression},
        {5, NamedTimerIndexExpression}});

}  // namespace qvx::player
