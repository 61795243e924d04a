// The create object's tables (kind -5): one condition table serves both forms.
#include "events/dispatch/routine_tables.h"
#include "events/dispatch/trivial_routines.h"
#include "events/system/create_object.h"

namespace qvx::player {

// The argument 0 is the first action number and the template argument the number of entries; both
// must follow when an action is added.
const ActionTable<2> CreateActionRoutines =
    RoutinesByNumber<EngineAction, 2>(0, {{0, ActionCreateObject}, {1, ActionCreateObjectByName}});
// Each number from -1 down to -23 has an entry. -9 and -10 hold AlwaysFalse, so a condition with
// either number never passes, and -7 and -19 share one routine, as finding an object by fixed
// value does not depend on its kind.
const TriggerConditionTable<23> CreateConditionRoutines = RoutinesByCondition<EngineTriggerCondition, 23>(
    -1, {{-1, NoActiveInZone},         {-2, CompareActivesInZone},  {-3, CompareActiveCount},
         {-4, PickActiveInZone},       {-5, PickActive},            {-6, KeepActivesInZone},
         {-7, PickByFixedValue},       {-8, KeepActivesByValue},    {-9, AlwaysFalse},
         {-10, AlwaysFalse},           {-11, KeepActivesWithFlagOn}, {-12, KeepActivesWithFlagOff},
         {-13, NoObjectInZone},        {-14, CompareObjectsInZone}, {-15, CompareLiveObjects},
         {-16, PickObjectInZone},      {-17, PickObject},           {-18, KeepObjectsInZone},
         {-19, PickByFixedValue},      {-20, KeepObjectsByValue},   {-21, KeepObjectsWithFlagOn},
         {-22, KeepObjectsWithFlagOff}, {-23, KeepObjectsOnLine}});
// A single expression, number 0.
const ExpressionTable<1> CreateExpressionRoutines =
    RoutinesByNumber<EngineExpression, 1>(0, {{0, LiveObjectCountExpression}});

}  // namespace qvx::player
