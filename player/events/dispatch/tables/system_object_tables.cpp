// The system objects' tables (kinds -1 to -7). The entries the trivial
// routines fill are here; each object's own routines join as they are
// built, and an object built whole keeps its tables beside its routines
// in events/system/.
#include "events/dispatch/routine_tables.h"
#include "events/dispatch/trivial_routines.h"
#include "events/expressions/operand_routines.h"

namespace qvx::player {

const ActionTable<39> SpecialActionRoutines =
    RoutinesByNumber<EngineAction, 39>(0, {{0, DoNothing}, {1, DoNothing}, {23, DoNothing}, {24, DoNothing}});
const TriggerConditionTable<40> SpecialTriggerConditionRoutines = RoutinesByCondition<EngineTriggerCondition, 40>(
    -1, {{-1, AlwaysTrue}, {-2, AlwaysFalse}, {-9, AlwaysFalse}, {-10, AlwaysFalse}, {-11, AlwaysFalse},
         {-13, AlwaysFalse}, {-15, AlwaysTrue}, {-24, AlwaysFalse}, {-25, AlwaysFalse}, {-27, AlwaysFalse}});
const LoopConditionTable<40> SpecialLoopConditionRoutines = RoutinesByCondition<EngineLoopCondition, 40>(
    -1, {{-1, AlwaysTrue}, {-2, AlwaysFalse}, {-9, AlwaysFalse}, {-10, AlwaysFalse}, {-11, AlwaysFalse},
         {-13, AlwaysFalse}, {-16, AlwaysFalse}, {-24, AlwaysFalse}, {-25, AlwaysFalse}, {-27, AlwaysFalse}});
// The constants: integer, string, double.
const ExpressionTable<68> SpecialExpressionRoutines = RoutinesByNumber<EngineExpression, 68>(
    0, {{0, IntegerConstantOperand}, {3, StringConstantOperand}, {23, DoubleConstantOperand}});

// Indexed by number / 2.
const ExpressionTable<13> OperandRoutines =
    RoutinesByNumber<EngineExpression, 13>(0, {{4 / 2, UnaryMinusOperand}, {24 / 2, ParenthesisOperand}});

}  // namespace qvx::player
