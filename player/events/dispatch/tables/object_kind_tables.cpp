// The tables every object kind from 2 on shares (numbers below 80) and
// the built-in kinds' own (from 80). Each routine joins as its kind is
// built.
#include "events/common/common_actions.h"
#include "events/common/common_conditions.h"
#include "events/common/common_expressions.h"
#include "events/common/shot_actions.h"
#include "events/common/swap_positions.h"
#include "events/dispatch/routine_tables.h"
#include "events/object_state/alterable_actions.h"
#include "events/object_state/display_actions.h"
#include "events/object_state/font_routines.h"
#include "events/object_state/ink_actions.h"
#include "events/object_state/loop_routines.h"
#include "events/dispatch/trivial_routines.h"
#include "objects/kinds/kind_routines.h"
#include "objects/kinds/question_routines.h"
#include "objects/kinds/sub_application_routines.h"

namespace qvx::player {

// Each number from 0 to 79 is filled, so the index equals the action number. Numbers 68 to 75, 78
// and 79 share ActionPhysicsCommand, which receives only the run header and the record and so has
// to tell its ten commands apart from those. The object loops at 76 and 77 interrupt that range.
// An entry numbered 80 would be dropped without an error, because RoutinesFrom ignores indexes
// outside the table; such numbers belong to the tables of the separate kinds.
const ActionTable<80> CommonActionRoutines = RoutinesByNumber<EngineAction, 80>(
    0, {{0, DoNothing},
        {1, ActionSetPosition},
        {2, ActionSetX},
        {3, ActionSetY},
        {4, ActionStop},
        {5, ActionStart},
        {6, ActionSetSpeed},
        {7, ActionSetMaximumSpeed},
        {8, ActionMarkPlayArea},
        {9, ActionBounce},
        {10, ActionReverse},
        {11, ActionNextMovement},
        {12, ActionPreviousMovement},
        {13, ActionSelectMovement},
        {14, ActionLookAt},
        {15, ActionStopAnimation},
        {16, ActionStartAnimation},
        {17, ActionForceAnimation},
        {18, ActionForceDirection},
        {19, ActionForceAnimationSpeed},
        {20, ActionRestoreAnimation},
        {21, ActionRestoreDirection},
        {22, ActionRestoreAnimationSpeed},
        {23, ActionSetDirection},
        {24, ActionDestroy},
        {25, ActionSwapPosition},
        {26, ActionMakeInvisible},
        {27, ActionReappear},
        {28, ActionFlash},
        {29, ActionShoot},
        {30, ActionShootToward},
        {31, ActionSetValue},
        {32, ActionAddToValue},
        {33, ActionSubtractFromValue},
        {34, ActionSpreadValue},
        {35, ActionSetFlagOn},
        {36, ActionSetFlagOff},
        {37, ActionToggleFlag},
        {38, ActionSetInkEffect},
        {39, ActionSetSemiTransparency},
        {40, ActionForceFrame},
        {41, ActionRestoreFrame},
        {42, ActionSetAcceleration},
        {43, ActionSetDeceleration},
        {44, ActionSetRotationSpeed},
        {45, ActionSetAllowedDirections},
        {46, ActionJumpToPathNode},
        {47, ActionSetGravity},
        {48, ActionMoveToPathNode},
        {49, ActionSetAlterableString},
        {50, ActionSetFontName},
        {51, ActionSetFontSize},
        {52, ActionSetBold},
        {53, ActionSetItalic},
        {54, ActionSetUnderline},
        {55, ActionSetStrikeOut},
        {56, ActionSetTextColour},
        {57, ActionBringToFront},
        {58, ActionSendToBack},
        {59, ActionMoveBehind},
        {60, ActionMoveInFront},
        {61, ActionSetLayer},
        {62, DoNothing},
        {63, ActionSetEffect},
        {64, ActionSetEffectParameter},
        {65, ActionSetAlphaCoefficient},
        {66, ActionSetColourCoefficient},
        {67, ActionSetEffectImage},
        {68, ActionPhysicsCommand},
        {69, ActionPhysicsCommand},
        {70, ActionPhysicsCommand},
        {71, ActionPhysicsCommand},
        {72, ActionPhysicsCommand},
        {73, ActionPhysicsCommand},
        {74, ActionPhysicsCommand},
        {75, ActionPhysicsCommand},
        {76, ActionRunObjectLoop},
        {77, ActionRunPairedObjectLoop},
        {78, ActionPhysicsCommand},
        {79, ActionPhysicsCommand}});
// The index is -1 minus the number, so -1 lands at 0 and -43 at 42. EitherForm takes a loop
// routine as its template argument and supplies a function with the trigger signature; wherever it
// appears, the loop table holds that same routine under the same number, and the two must be
// changed together. The ten entries without it (-2, -11 to -14, -20, -21, -33, -35 and -41) pair
// two different routines. CrossedPlayAreaSides stands for both -11 and -12, which the loop table
// splits into two routines.
const TriggerConditionTable<43> CommonTriggerConditionRoutines = RoutinesByCondition<EngineTriggerCondition, 43>(
    -1, {{-1, EitherForm<CompareAnimationFrame>},
         {-2, AnimationEnded},
         {-3, EitherForm<AnimationIsPlaying>},
         {-4, EitherForm<OverlapsObject>},
         {-5, EitherForm<IsReversing>},
         {-6, EitherForm<HasBounced>},
         {-7, EitherForm<IsStopped>},
         {-8, EitherForm<FacesDirection>},
         {-9, EitherForm<IsInPlayArea>},
         {-10, EitherForm<IsOutOfPlayArea>},
         {-11, CrossedPlayAreaSides},
         {-12, CrossedPlayAreaSides},
         {-13, CollidedWithBackground},
         {-14, CollidedWithObject},
         {-15, EitherForm<CompareSpeed>},
         {-16, EitherForm<CompareY>},
         {-17, EitherForm<CompareX>},
         {-18, EitherForm<CompareDeceleration>},
         {-19, EitherForm<CompareAcceleration>},
         {-20, AlwaysTrue},
         {-21, AlwaysTrue},
         {-22, EitherForm<IsOutsideWindowMargin>},
         {-23, EitherForm<OverlapsBackground>},
         {-24, EitherForm<FlagIsOff>},
         {-25, EitherForm<FlagIsOn>},
         {-26, EitherForm<CompareFixedValue>},
         {-27, EitherForm<CompareAlterableValue>},
         {-28, EitherForm<IsHidden>},
         {-29, EitherForm<IsShown>},
         {-30, EitherForm<CompareCountInZone>},
         {-31, EitherForm<NoneInZone>},
         {-32, EitherForm<CompareInstanceCount>},
         {-33, LastInstanceDestroyed},
         {-34, EitherForm<PickRandomInstance>},
         {-35, NodeNameReached},
         {-36, EitherForm<CompareAlterableString>},
         {-37, EitherForm<IsBold>},
         {-38, EitherForm<IsItalic>},
         {-39, EitherForm<IsUnderlined>},
         {-40, EitherForm<IsStruckOut>},
         {-41, OnObjectLoop},
         {-42, EitherForm<CompareAlterableValueWithConstant>},
         {-43, EitherForm<CompareAlterableValueWithConstant>}});
// A condition number must mean the same here as in the trigger table, since the number alone
// selects the entry in either. Some routines serve several numbers: OverlapsObject stands at -4
// and -14, OverlapsBackground at -13 and -23, and CompareAlterableValueWithConstant at -42 and
// -43. A change to OverlapsObject therefore affects -14 in this form only, but -4 in both forms,
// because the trigger table wraps it there.
const LoopConditionTable<43> CommonLoopConditionRoutines = RoutinesByCondition<EngineLoopCondition, 43>(
    -1, {{-1, CompareAnimationFrame},
         {-2, AnimationHasEnded},
         {-3, AnimationIsPlaying},
         {-4, OverlapsObject},
         {-5, IsReversing},
         {-6, HasBounced},
         {-7, IsStopped},
         {-8, FacesDirection},
         {-9, IsInPlayArea},
         {-10, IsOutOfPlayArea},
         {-11, EnteredPlayArea},
         {-12, LeftPlayArea},
         {-13, OverlapsBackground},
         {-14, OverlapsObject},
         {-15, CompareSpeed},
         {-16, CompareY},
         {-17, CompareX},
         {-18, CompareDeceleration},
         {-19, CompareAcceleration},
         {-20, ReachedPathNode},
         {-21, ReachedPathEnd},
         {-22, IsOutsideWindowMargin},
         {-23, OverlapsBackground},
         {-24, FlagIsOff},
         {-25, FlagIsOn},
         {-26, CompareFixedValue},
         {-27, CompareAlterableValue},
         {-28, IsHidden},
         {-29, IsShown},
         {-30, CompareCountInZone},
         {-31, NoneInZone},
         {-32, CompareInstanceCount},
         {-33, NoInstanceLeft},
         {-34, PickRandomInstance},
         {-35, ReachedNamedNode},
         {-36, CompareAlterableString},
         {-37, IsBold},
         {-38, IsItalic},
         {-39, IsUnderlined},
         {-40, IsStruckOut},
         {-41, IsInObjectLoop},
         {-42, CompareAlterableValueWithConstant},
         {-43, CompareAlterableValueWithConstant}});
// The table starts at 0 although the first entry is number 1, so that the number itself is the
// index: 44 lands in the last of the 45 slots. Starting at 1 would shift each routine down by one.
// Unlike the physics actions, the seven physics expressions each have their own function; an
// expression routine is given no record, only the run header with its token pointer.
const ExpressionTable<45> CommonExpressionRoutines = RoutinesByNumber<EngineExpression, 45>(
    0, {{1, ExpressionY},
        {2, ExpressionAnimationFrame},
        {3, ExpressionSpeed},
        {4, ExpressionAcceleration},
        {5, ExpressionDeceleration},
        {6, ExpressionDirection},
        {7, ExpressionLeftEdge},
        {8, ExpressionRightEdge},
        {9, ExpressionTopEdge},
        {10, ExpressionBottomEdge},
        {11, ExpressionX},
        {12, ExpressionFixedValue},
        {13, ExpressionFlag},
        {14, ExpressionCurrentAnimation},
        {15, ExpressionInstanceCount},
        {16, ExpressionValueAtConstantIndex},
        {17, ExpressionSemiTransparency},
        {18, ExpressionMovementNumber},
        {19, ExpressionStringAtConstantIndex},
        {20, ExpressionFontName},
        {21, ExpressionFontSize},
        {22, ExpressionTextColour},
        {23, ExpressionLayer},
        {24, ExpressionGravity},
        {25, ExpressionActionPointX},
        {26, ExpressionActionPointY},
        {27, ExpressionAlphaCoefficient},
        {28, ExpressionColourCoefficient},
        {29, ExpressionEffectParameter},
        {30, ExpressionValueAtIndex},
        {31, ExpressionStringAtIndex},
        {32, ExpressionDistanceToPoint},
        {33, ExpressionAngleToPoint},
        {34, ExpressionLoopIndex},
        {35, ExpressionPhysics2300},
        {36, ExpressionPhysics2400},
        {37, ExpressionPhysics2500},
        {38, ExpressionPhysics2600},
        {39, ExpressionPhysics2700},
        {40, ExpressionWidth},
        {41, ExpressionHeight},
        {42, ExpressionPhysics2A00},
        {43, ExpressionPhysics2B00},
        {44, ExpressionObjectName}});

// The index is the number minus 80, so 89 lands at 9. Numbers 81 and 82 reuse the functions that
// the common table holds at 57 and 58, so changing either function alters both the shared action
// and this one.
const ActionTable<10> ActiveActionRoutines = RoutinesByNumber<EngineAction, 10>(
    kFirstOwnRoutine, {{80, ActionPasteIntoBackground},
                       {81, ActionBringToFront},
                       {82, ActionSendToBack},
                       {83, ActionAddToBackground},
                       {84, ActionReplaceColour},
                       {85, ActionSetScale},
                       {86, ActionSetScaleX},
                       {87, ActionSetScaleY},
                       {88, ActionSetAngle},
                       {89, ActionLoadAnimationFrame}});
// The braces leave the single slot null, so -81 has a place in the table but no routine behind it,
// and the condition counts as false.
const TriggerConditionTable<1> ActiveTriggerConditionRoutines{};
// Null as in the trigger form. The two tables are filled separately, so a routine entered in one
// of them leaves the other form false.
const LoopConditionTable<1> ActiveLoopConditionRoutines{};
// Actions and expressions are numbered independently: 81 is ExpressionScaleX here but
// ActionBringToFront in the action table of the same kind.
const ExpressionTable<4> ActiveExpressionRoutines = RoutinesByNumber<EngineExpression, 4>(
    kFirstOwnRoutine,
    {{80, ExpressionPixelColour}, {81, ExpressionScaleX}, {82, ExpressionScaleY}, {83, ExpressionAngle}});
// The size appears in the type, in the builder call and in the header's declaration, and the three
// have to agree for the code to compile. Adding an action 89 means raising all of them from 9 to
// 10; an entry added without that would have index 9 and be left out silently.
const ActionTable<9> TextActionRoutines = RoutinesByNumber<EngineAction, 9>(
    kFirstOwnRoutine, {{80, ActionHideText},
                       {81, ActionShowParagraphAt},
                       {82, ActionFlashParagraphAt},
                       {83, ActionSetParagraphColour},
                       {84, ActionSetParagraph},
                       {85, ActionPreviousParagraph},
                       {86, ActionNextParagraph},
                       {87, ActionShowOwnText},
                       {88, ActionSetText}});
// Slots are chosen by number, not by line order, so the lines may be rearranged freely. If a
// number were listed twice, the later line would overwrite the earlier one.
const ExpressionTable<5> TextExpressionRoutines = RoutinesByNumber<EngineExpression, 5>(
    kFirstOwnRoutine, {{80, ExpressionParagraphNumber},
                       {81, ExpressionOwnText},
                       {82, ExpressionParagraphText},
                       {83, ExpressionTextAsNumber},
                       {84, ExpressionParagraphCount}});
// A one-slot table: 80 minus 80 gives index 0. The answer is not returned by this action but
// tested by the trigger conditions that follow.
const ActionTable<1> QuestionActionRoutines =
    RoutinesByNumber<EngineAction, 1>(kFirstOwnRoutine, {{80, ActionAskQuestion}});
// The first number has to be -81 here. Number -83 then gives (-83 + 81) * -1 = 2, the last slot.
// With -1 as the first number, -81 would give index 80, outside the three slots, and each entry
// would be dropped, leaving only nulls.
const TriggerConditionTable<3> QuestionTriggerConditionRoutines = RoutinesByCondition<EngineTriggerCondition, 3>(
    kFirstOwnCondition,
    {{-81, QuestionAnsweredRight}, {-82, QuestionAnsweredWrong}, {-83, QuestionAnsweredNumber}});
// The loop form has no counterpart to the three answer routines, so those are reached through the
// trigger table alone.
const LoopConditionTable<3> QuestionLoopConditionRoutines = RoutinesByCondition<EngineLoopCondition, 3>(
    kFirstOwnCondition, {{-81, AlwaysFalse}, {-82, AlwaysFalse}, {-83, AlwaysFalse}});
// The numbers do not run parallel to the counter's expressions: the minimum is set by action 83
// but read by expression 81, and the first colour is set by 85 and read by 83.
const ActionTable<7> CounterActionRoutines = RoutinesByNumber<EngineAction, 7>(
    kFirstOwnRoutine, {{80, ActionSetCounterValue},
                       {81, ActionAddToCounter},
                       {82, ActionSubtractFromCounter},
                       {83, ActionSetCounterMinimum},
                       {84, ActionSetCounterMaximum},
                       {85, ActionSetCounterColour1},
                       {86, ActionSetCounterColour2}});
// The counter has a trigger routine of its own instead of wrapping the loop routine in EitherForm
// as the common table does. A change to how the counter is compared therefore needs checking in
// both functions.
const TriggerConditionTable<1> CounterTriggerConditionRoutines =
    RoutinesByCondition<EngineTriggerCondition, 1>(kFirstOwnCondition, {{-81, CompareCounterValueTrigger}});
// The loop signature has no trigger argument, so the compiler rejects the trigger routine here,
// and the two forms cannot be swapped by mistake.
const LoopConditionTable<1> CounterLoopConditionRoutines =
    RoutinesByCondition<EngineLoopCondition, 1>(kFirstOwnCondition, {{-81, CompareCounterValue}});
// Two entries fewer than the actions, since adding and subtracting have no reading counterpart.
// Number 84 lands at index 4, the last slot.
const ExpressionTable<5> CounterExpressionRoutines = RoutinesByNumber<EngineExpression, 5>(
    kFirstOwnRoutine, {{80, ExpressionCounterValue},
                       {81, ExpressionCounterMinimum},
                       {82, ExpressionCounterMaximum},
                       {83, ExpressionCounterColour1},
                       {84, ExpressionCounterColour2}});

// These have the extension calling form, so they must be called through RunObjectAction, which
// finds the object and evaluates up to two parameters first; an engine action would take the
// record directly. The routine index stored in the object is also the number minus 80, so it
// equals the slot: 94 gives 14 in both. The same builder serves because the routine type is a
// template parameter.
const std::array<ActionRoutine, 15> SubApplicationActionRoutines = RoutinesByNumber<ActionRoutine, 15>(
    kFirstOwnRoutine, {{80, SubApplicationRestart},
                       {81, SubApplicationRestartFrame},
                       {82, SubApplicationNextFrame},
                       {83, SubApplicationPreviousFrame},
                       {84, SubApplicationEnd},
                       {85, SubApplicationRunFile},
                       {86, SubApplicationJumpToFrame},
                       {87, SubApplicationSetGlobalValue},
                       {88, SubApplicationShow},
                       {89, SubApplicationHide},
                       {90, SubApplicationSetGlobalString},
                       {91, SubApplicationPause},
                       {92, SubApplicationResume},
                       {93, SubApplicationSetWidth},
                       {94, SubApplicationSetHeight}});
// One routine serves both forms.
const std::array<ConditionRoutine, 4> SubApplicationTriggerConditionRoutines = RoutinesByCondition<ConditionRoutine, 4>(
    kFirstOwnCondition, {{-81, SubApplicationFrameChanged},
                         {-82, SubApplicationEnded},
                         {-83, SubApplicationVisible},
                         {-84, SubApplicationPaused}});
// A copy is possible because the extension form uses one ConditionRoutine type for triggers and
// loops, unlike the engine's two signatures. An edit to the trigger table thus carries over to
// this one. What differs is the runner: TestObjectCondition adds a matching object to its
// selection, while TestObjectConditionLoop removes the objects that fail. The stored index is -81
// minus the number, so -84 gives 3 in either form.
const std::array<ConditionRoutine, 4> SubApplicationLoopConditionRoutines = SubApplicationTriggerConditionRoutines;
// These hand their result back to RunObjectExpression, which wraps it and writes the value slot of
// the current level; the engine's own expressions write that slot themselves. Numbers 80 to 82
// land at 0 to 2.
const std::array<ExpressionRoutine, 3> SubApplicationExpressionRoutines = RoutinesByNumber<ExpressionRoutine, 3>(
    kFirstOwnRoutine,
    {{80, SubApplicationFrameNumber}, {81, SubApplicationGlobalValue}, {82, SubApplicationGlobalString}});

}  // namespace qvx::player
