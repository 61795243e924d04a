// The player object's tables (kind -7).
#include "events/common/common_conditions.h"
#include "events/dispatch/routine_tables.h"
#include "events/dispatch/trivial_routines.h"
#include "events/system/player_object.h"

namespace qvx::player {

// The list runs from number 0 without gaps, and the count of 11 has to grow with it when an action
// is added.
const ActionTable<11> PlayerActionRoutines = RoutinesByNumber<EngineAction, 11>(
    0, {{0, ActionSetScore},
        {1, ActionSetLives},
        {2, ActionIgnoreControls},
        {3, ActionRestoreControls},
        {4, ActionAddToScore},
        {5, ActionAddToLives},
        {6, ActionSubtractFromScore},
        {7, ActionSubtractFromLives},
        {8, ActionSetControlType},
        {9, ActionSetControlKey},
        {10, ActionSetPlayerName}});
// EitherForm adapts the routines that take no trigger word. ControlsPressedEvent already takes one
// and is entered as it is.
const TriggerConditionTable<6> PlayerTriggerConditionRoutines = RoutinesByCondition<EngineTriggerCondition, 6>(
    -1, {{-1, AlwaysFalse},
         {-2, EitherForm<CompareScore>},
         {-3, EitherForm<CompareLives>},
         {-4, ControlsPressedEvent},
         {-5, EitherForm<NoLivesLeft>},
         {-6, EitherForm<ControlsHeld>}});
// Condition -4 differs between the forms: as a trigger it tests the control event being raised,
// here the bits that changed in the current cycle. The other numbers use the same routines as
// above.
const LoopConditionTable<6> PlayerLoopConditionRoutines = RoutinesByCondition<EngineLoopCondition, 6>(
    -1, {{-1, AlwaysFalse},
         {-2, CompareScore},
         {-3, CompareLives},
         {-4, ControlsPressedThisCycle},
         {-5, NoLivesLeft},
         {-6, ControlsHeld}});
// Only 3 takes an argument, the control's index.
const ExpressionTable<5> PlayerExpressionRoutines = RoutinesByNumber<EngineExpression, 5>(
    0, {{0, ScoreExpression},
        {1, LivesExpression},
        {2, ControlTypeExpression},
        {3, ControlKeyNameExpression},
        {4, PlayerNameExpression}});

}  // namespace qvx::player
