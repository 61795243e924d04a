// The tables every object kind from 2 on shares (numbers below 80) and
// the built-in kinds' own (from 80). Each routine joins as its kind is
// built.
#include "events/dispatch/routine_tables.h"

namespace qvx::player {

const ActionTable<80> CommonActionRoutines{};
const TriggerConditionTable<43> CommonTriggerConditionRoutines{};
const LoopConditionTable<43> CommonLoopConditionRoutines{};
const ExpressionTable<45> CommonExpressionRoutines{};

const ActionTable<10> ActiveActionRoutines{};
const TriggerConditionTable<1> ActiveTriggerConditionRoutines{};
const LoopConditionTable<1> ActiveLoopConditionRoutines{};
const ExpressionTable<4> ActiveExpressionRoutines{};
const ActionTable<9> TextActionRoutines{};
const ExpressionTable<5> TextExpressionRoutines{};
const ActionTable<1> QuestionActionRoutines{};
const TriggerConditionTable<3> QuestionTriggerConditionRoutines{};
const LoopConditionTable<3> QuestionLoopConditionRoutines{};
const ActionTable<7> CounterActionRoutines{};
const TriggerConditionTable<1> CounterTriggerConditionRoutines{};
const LoopConditionTable<1> CounterLoopConditionRoutines{};
const ExpressionTable<5> CounterExpressionRoutines{};

const std::array<ActionRoutine, 15> SubApplicationActionRoutines{};
const std::array<ConditionRoutine, 4> SubApplicationTriggerConditionRoutines{};
const std::array<ConditionRoutine, 4> SubApplicationLoopConditionRoutines{};
const std::array<ExpressionRoutine, 3> SubApplicationExpressionRoutines{};

}  // namespace qvx::player
