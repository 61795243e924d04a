// The system objects' tables (kinds -1 to -7). The entries the trivial
// routines fill are here; each object's own routines join as they are
// built, and an object built whole keeps its tables beside its routines
// in events/system/.
#include "events/common/common_conditions.h"
#include "events/dispatch/routine_tables.h"
#include "events/dispatch/trivial_routines.h"
#include "events/expressions/operand_routines.h"
#include "events/special/special_object.h"

namespace qvx::player {

// Action numbers start at 0 and serve directly as indexes, so the 39 entries take numbers 0 to 38.
// Numbers left out of the list, such as 3 to 5 and 19, get no routine from it, while 0, 1, 23 and
// 24 get one that returns at once, so running them changes nothing.
const ActionTable<39> SpecialActionRoutines = RoutinesByNumber<EngineAction, 39>(
    0, {{0, DoNothing},
        {1, DoNothing},
        {2, ActionRunProgram},
        {6, ActionActivateGroup},
        {7, ActionDeactivateGroup},
        {8, ActionEnableMenuItem},
        {9, ActionDisableMenuItem},
        {10, ActionCheckMenuItem},
        {11, ActionUncheckMenuItem},
        {12, ActionShowMenuBar},
        {13, ActionHideMenuBar},
        {14, ActionStartLoop},
        {15, ActionStopLoop},
        {16, ActionSetLoopIndex},
        {17, ActionSetRandomSeed},
        {18, ActionSendMenuCommand},
        {20, ActionSetClipboardText},
        {21, ActionEmptyClipboard},
        {22, ActionRunProgramOfExpressions},
        {23, DoNothing},
        {24, DoNothing},
        {25, ActionMakeEmbeddedFileCopy},
        {26, ActionReleaseEmbeddedFileCopy}});
// Counting starts at -1 and goes down: condition -1 takes index 0, -12 index 11 and -40 index 39,
// the last of the 40. A routine from here answers for the first condition of a group that an event
// set off. EitherForm lets a loop-form routine stand in a table whose routines also take the
// trigger. Condition -15 needs no test in this form, because its event has already happened.
const TriggerConditionTable<40> SpecialTriggerConditionRoutines = RoutinesByCondition<EngineTriggerCondition, 40>(
    -1, {{-1, AlwaysTrue},
         {-2, AlwaysFalse},
         {-3, EitherForm<CompareTwoValues>},
         {-4, EitherForm<EveryInterval>},
         {-5, EitherForm<RepeatCount>},
         {-6, EitherForm<OnlyOnce>},
         {-7, EitherForm<FirstOfConsecutiveCycles>},
         {-9, AlwaysFalse},
         {-10, AlwaysFalse},
         {-11, AlwaysFalse},
         {-12, EitherForm<GroupIsActive>},
         {-13, AlwaysFalse},
         {-14, MenuCommandTriggered},
         {-15, AlwaysTrue},
         {-16, OnLoopTriggered},
         {-17, EitherForm<MenuItemChecked>},
         {-18, EitherForm<MenuItemEnabled>},
         {-19, EitherForm<MenuBarShown>},
         {-21, CloseRequestTriggered},
         {-22, EitherForm<ClipboardHoldsText>},
         {-23, EitherForm<OnlyOnce>},
         {-24, AlwaysFalse},
         {-25, AlwaysFalse},
         {-26, EitherForm<RandomChance>},
         {-27, AlwaysFalse},
         {-40, EitherForm<ValueIsZero>}});
// These answer when there is no trigger to go by: for a group's later conditions, and for its
// first when the list is evaluated with trigger 0. The table lists the same condition numbers as
// the trigger table, so a condition added to one needs its entry in the other. -16 is false here
// and so can hold only as the first condition of a triggered group, whereas -15 must ask whether
// files were dropped.
const LoopConditionTable<40> SpecialLoopConditionRoutines = RoutinesByCondition<EngineLoopCondition, 40>(
    -1, {{-1, AlwaysTrue},
         {-2, AlwaysFalse},
         {-3, CompareTwoValues},
         {-4, EveryInterval},
         {-5, RepeatCount},
         {-6, OnlyOnce},
         {-7, FirstOfConsecutiveCycles},
         {-9, AlwaysFalse},
         {-10, AlwaysFalse},
         {-11, AlwaysFalse},
         {-12, GroupIsActive},
         {-13, AlwaysFalse},
         {-14, MenuCommandHolds},
         {-15, FilesWereDropped},
         {-16, AlwaysFalse},
         {-17, MenuItemChecked},
         {-18, MenuItemEnabled},
         {-19, MenuBarShown},
         {-21, CloseRequestHolds},
         {-22, ClipboardHoldsText},
         {-23, OnlyOnce},
         {-24, AlwaysFalse},
         {-25, AlwaysFalse},
         {-26, RandomChance},
         {-27, AlwaysFalse},
         {-40, ValueIsZero}});
// The constants: integer, string, double.
const ExpressionTable<68> SpecialExpressionRoutines = RoutinesByNumber<EngineExpression, 68>(
    0, {{0, IntegerConstantOperand},
        {3, StringConstantOperand},
        {23, DoubleConstantOperand},
        {36, DroppedFileCountExpression},
        {37, DroppedFileNameExpression},
        {46, LoopIndexByNameExpression},
        {55, ClipboardTextExpression},
        {66, LoopIndexAtPositionExpression}});

// Both actions are accepted and have no effect; index equals number, so the last of the 37 entries
// is for number 36.
const ActionTable<37> StoryboardActionRoutines =
    RoutinesByNumber<EngineAction, 37>(0, {{10, DoNothing}, {11, DoNothing}});
// -4 holds here but fails in the loop table, so it is true only where its own event set the group
// off.
const TriggerConditionTable<10> StoryboardTriggerConditionRoutines = RoutinesByCondition<EngineTriggerCondition, 10>(
    -1, {{-2, AlwaysTrue}, {-3, AlwaysFalse}, {-4, AlwaysTrue}, {-8, AlwaysTrue}});
const LoopConditionTable<10> StoryboardLoopConditionRoutines =
    RoutinesByCondition<EngineLoopCondition, 10>(-1, {{-2, AlwaysTrue}, {-3, AlwaysFalse}, {-4, AlwaysFalse}});
// The empty braces value-initialize the table, so no entry is left indeterminate.
const ExpressionTable<19> StoryboardExpressionRoutines{};

// Indexed by number / 2.
const ExpressionTable<13> OperandRoutines =
    RoutinesByNumber<EngineExpression, 13>(0, {{4 / 2, UnaryMinusOperand}, {24 / 2, ParenthesisOperand}});

}  // namespace qvx::player
