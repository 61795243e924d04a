// The storyboard object's tables (kind -3).
#include "events/common/common_conditions.h"
#include "events/dispatch/routine_tables.h"
#include "events/dispatch/trivial_routines.h"
#include "events/system/storyboard_object.h"

namespace qvx::player {

// An action's number is its place counted from 0, so the 37 entries run from 0 to 36 and must
// agree with the numbers beside the declarations. Numbers 10 and 11 have no routine of the
// storyboard's own; DoNothing fills both, which leaves no gap in the numbering. As an example, 26
// and 27 both end in SetFrameSize, the first for the width and the second for the height.
const ActionTable<37> StoryboardActionRoutines = RoutinesByNumber<EngineAction, 37>(
    0, {{0, ActionNextFrame},
        {1, ActionPreviousFrame},
        {2, ActionJumpToFrame},
        {3, ActionPause},
        {4, ActionEndApplication},
        {5, ActionRestartApplication},
        {6, ActionRestartFrame},
        {7, ActionCentreOnPosition},
        {8, ActionCentreHorizontally},
        {9, ActionCentreVertically},
        {10, DoNothing},
        {11, DoNothing},
        {12, ActionFillWindow},
        {13, ActionFillWindowRectangle},
        {14, ActionFullScreen},
        {15, ActionWindowed},
        {16, ActionSetFrameRate},
        {17, ActionPauseUntilKey},
        {18, ActionPauseUntilAnyKey},
        {19, ActionVerticalBlankOn},
        {20, ActionVerticalBlankOff},
        {21, ActionSetVirtualWidth},
        {22, ActionSetVirtualHeight},
        {23, ActionSetBackgroundColour},
        {24, ActionRemoveBackdropsAtPoint},
        {25, ActionClearLayerBackdrops},
        {26, ActionSetFrameWidth},
        {27, ActionSetFrameHeight},
        {28, ActionSavePosition},
        {29, ActionLoadPositionHere},
        {30, ActionLoadPositionAndFrame},
        {31, ActionPlayRecording},
        {32, ActionSetFrameInkEffect},
        {33, ActionSetFrameEffectParameter},
        {34, ActionSetFrameEffectImage},
        {35, ActionSetFrameTransparency},
        {36, ActionSetFrameRgbCoefficient}});
// -2, -4 and -8 are raised by the frame cycle when the frame ends, the
// application ends and a pause ends.
const TriggerConditionTable<10> StoryboardTriggerConditionRoutines = RoutinesByCondition<EngineTriggerCondition, 10>(
    -1, {{-1, EitherForm<StartOfFrame>},
         {-2, AlwaysTrue},
         {-3, AlwaysFalse},
         {-4, AlwaysTrue},
         {-5, EitherForm<PointOnObstacle>},
         {-6, EitherForm<PointInLayerZone>},
         {-7, EitherForm<VerticalBlankWaitOn>},
         {-8, AlwaysTrue},
         {-9, EitherForm<PositionJustLoaded>},
         {-10, EitherForm<PositionJustSaved>}});
// Conditions are numbered downwards from -1, so ten entries end at -10. This form parts from the
// trigger form at two numbers: -4 holds when it is raised but never in a loop, and -8 is true when
// raised but has to be tested here by PauseJustEnded. The routines stand without EitherForm
// because they already take just the header and the record.
const LoopConditionTable<10> StoryboardLoopConditionRoutines = RoutinesByCondition<EngineLoopCondition, 10>(
    -1, {{-1, StartOfFrame},
         {-2, AlwaysTrue},
         {-3, AlwaysFalse},
         {-4, AlwaysFalse},
         {-5, PointOnObstacle},
         {-6, PointInLayerZone},
         {-7, VerticalBlankWaitOn},
         {-8, PauseJustEnded},
         {-9, PositionJustLoaded},
         {-10, PositionJustSaved}});
// Expressions have a numbering of their own, 0 to 18, unrelated to that of the actions: the
// frame's width is read by expression 6 but set by action 26. These routines get the header alone,
// with no record, so a result goes back through the header's state.
const ExpressionTable<19> StoryboardExpressionRoutines = RoutinesByNumber<EngineExpression, 19>(
    0, {{0, FrameIndexExpression},
        {1, PlayerCountExpression},
        {2, DisplayLeftExpression},
        {3, DisplayRightExpression},
        {4, DisplayTopExpression},
        {5, DisplayBottomExpression},
        {6, FrameWidthExpression},
        {7, FrameHeightExpression},
        {8, FrameNumberExpression},
        {9, CollisionKindExpression},
        {10, MeasuredFrameRateExpression},
        {11, VirtualWidthExpression},
        {12, VirtualHeightExpression},
        {13, BackgroundColourExpression},
        {14, DisplayModeExpression},
        {15, DriverVersionExpression},
        {16, FrameTransparencyExpression},
        {17, FrameRgbCoefficientExpression},
        {18, FrameEffectParameterExpression}});

}  // namespace qvx::player
