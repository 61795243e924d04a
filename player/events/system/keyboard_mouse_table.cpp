// The keyboard and mouse object's tables (kind -6).
#include "events/common/common_conditions.h"
#include "events/dispatch/routine_tables.h"
#include "events/dispatch/trivial_routines.h"
#include "events/system/keyboard_mouse_object.h"

namespace qvx::player {

// Both actions are numbered from 0, and the size given must match the list.
const ActionTable<2> KeyboardMouseActionRoutines =
    RoutinesByNumber<EngineAction, 2>(0, {{0, ActionHideCursor}, {1, ActionShowCursor}});
// -9 (any key) and the wheel's -11 and -12 are raised only when they hold.
const TriggerConditionTable<12> KeyboardMouseTriggerConditionRoutines = RoutinesByCondition<EngineTriggerCondition, 12>(
    -1, {{-1, EitherForm<KeyPressedOnce>},
         {-2, EitherForm<KeyIsDown>},
         {-3, EitherForm<MouseInZone>},
         {-4, EitherForm<MouseOverObject>},
         {-5, ClickReceived},
         {-6, ClickInZoneReceived},
         {-7, ClickOnObjectReceived},
         {-8, EitherForm<KeyIsDown>},
         {-9, AlwaysTrue},
         {-10, EitherForm<CursorIsShown>},
         {-11, AlwaysTrue},
         {-12, AlwaysTrue}});
// Differs from the trigger table where the answer depends on a trigger: -5 to -7 look at the last
// click instead of the raised one, and -11 and -12 check the wheel's cycle and direction
// themselves. -9 has nothing to poll and is false here, so any-key passes only when raised. -2 and
// -8 share one routine in both tables.
const LoopConditionTable<12> KeyboardMouseLoopConditionRoutines = RoutinesByCondition<EngineLoopCondition, 12>(
    -1, {{-1, KeyPressedOnce},
         {-2, KeyIsDown},
         {-3, MouseInZone},
         {-4, MouseOverObject},
         {-5, ClickWasLast},
         {-6, ClickInZoneWasLast},
         {-7, ClickOnObjectWasLast},
         {-8, KeyIsDown},
         {-9, AlwaysFalse},
         {-10, CursorIsShown},
         {-11, WheelMovedUp},
         {-12, WheelMovedDown}});
// All three read the state directly and take no part in selection or negation.
const ExpressionTable<3> KeyboardMouseExpressionRoutines = RoutinesByNumber<EngineExpression, 3>(
    0, {{0, MouseXExpression}, {1, MouseYExpression}, {2, WheelDeltaExpression}});

}  // namespace qvx::player
