// The routine tables of the system objects, of the operators of
// expressions, of the routines every object kind shares and of the
// built-in kinds. Actions and expressions are indexed by their number,
// conditions by -1 - number (condition -1 at index 0); for the kinds from 2
// on, the numbers below 80 (conditions -1 to -80) are the common tables'
// and the kind's own table starts at number 80 (condition -81). The
// routines of kinds 8 and 9 have the calling form of extension routines.
//
// An entry no routine fills yet is null and reaches nothing: an action
// does nothing, a condition is false, an expression gives integer 0. The
// tables are defined under tables/, entry by entry with RoutinesByNumber
// and RoutinesByCondition, so that a routine's issue adds one line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "events/dispatch/routine_forms.h"
#include "qvx/run_object_infos.h"

namespace qvx::player {

// The number of a kind's first own routine (its condition is -81).
inline constexpr std::int16_t kFirstOwnRoutine = 80;
inline constexpr std::int16_t kFirstOwnCondition = -81;

template <typename Routine>
struct RoutineEntry {
  std::int32_t number;  // of the action or expression, or the condition (negative)
  Routine routine;
};

// A table of N entries whose first is number `first` and whose numbers
// run by `step` (1, or -1 for conditions); entries outside it are left out.
template <typename Routine, std::size_t N>
constexpr std::array<Routine, N> RoutinesFrom(std::int32_t first, std::int32_t step,
                                              std::initializer_list<RoutineEntry<Routine>> entries) {
  std::array<Routine, N> table{};
  for (const auto& entry : entries) {
    const std::int64_t index = (std::int64_t{entry.number} - first) * step;
    if (index >= 0 && index < static_cast<std::int64_t>(N)) table[static_cast<std::size_t>(index)] = entry.routine;
  }
  return table;
}
// Actions and expressions: number `first` on.
template <typename Routine, std::size_t N>
constexpr std::array<Routine, N> RoutinesByNumber(std::int32_t first, std::initializer_list<RoutineEntry<Routine>> entries) {
  return RoutinesFrom<Routine, N>(first, 1, entries);
}
// Conditions: the table's first entry is condition `first` (-1 or -81),
// the next one `first` - 1.
template <typename Routine, std::size_t N>
constexpr std::array<Routine, N> RoutinesByCondition(std::int32_t first,
                                                     std::initializer_list<RoutineEntry<Routine>> entries) {
  return RoutinesFrom<Routine, N>(first, -1, entries);
}

template <std::size_t N>
using ActionTable = std::array<EngineAction, N>;
template <std::size_t N>
using TriggerConditionTable = std::array<EngineTriggerCondition, N>;
template <std::size_t N>
using LoopConditionTable = std::array<EngineLoopCondition, N>;
template <std::size_t N>
using ExpressionTable = std::array<EngineExpression, N>;

// Kind -1, the special object.
extern const ActionTable<39> SpecialActionRoutines;                     // 0 to 38
extern const TriggerConditionTable<40> SpecialTriggerConditionRoutines;  // -1 to -40
extern const LoopConditionTable<40> SpecialLoopConditionRoutines;
extern const ExpressionTable<68> SpecialExpressionRoutines;  // 0 to 67
// Kind -2, the speaker: one condition table serves both forms (the loop
// form is called with a trigger of 0).
extern const ActionTable<34> SpeakerActionRoutines;             // 0 to 33
extern const TriggerConditionTable<9> SpeakerConditionRoutines;  // -1 to -9
extern const ExpressionTable<12> SpeakerExpressionRoutines;      // 0 to 11
// Kind -3, the storyboard.
extern const ActionTable<37> StoryboardActionRoutines;                     // 0 to 36
extern const TriggerConditionTable<10> StoryboardTriggerConditionRoutines;  // -1 to -10
extern const LoopConditionTable<10> StoryboardLoopConditionRoutines;
extern const ExpressionTable<19> StoryboardExpressionRoutines;  // 0 to 18
// Kind -4, the timer.
extern const ActionTable<3> TimerActionRoutines;                     // 0 to 2
extern const TriggerConditionTable<8> TimerTriggerConditionRoutines;  // -1 to -8
extern const LoopConditionTable<8> TimerLoopConditionRoutines;
extern const ExpressionTable<6> TimerExpressionRoutines;  // 0 to 5
// Kind -5, the create object: one condition table serves both forms.
extern const ActionTable<2> CreateActionRoutines;               // 0 and 1
extern const TriggerConditionTable<23> CreateConditionRoutines;  // -1 to -23
extern const ExpressionTable<1> CreateExpressionRoutines;        // 0
// Kind -6, the keyboard and the mouse.
extern const ActionTable<2> KeyboardMouseActionRoutines;                     // 0 and 1
extern const TriggerConditionTable<12> KeyboardMouseTriggerConditionRoutines;  // -1 to -12
extern const LoopConditionTable<12> KeyboardMouseLoopConditionRoutines;
extern const ExpressionTable<3> KeyboardMouseExpressionRoutines;  // 0 to 2
// Kind -7, the player object.
extern const ActionTable<11> PlayerActionRoutines;                     // 0 to 10
extern const TriggerConditionTable<6> PlayerTriggerConditionRoutines;  // -1 to -6
extern const LoopConditionTable<6> PlayerLoopConditionRoutines;
extern const ExpressionTable<5> PlayerExpressionRoutines;  // 0 to 4

// Kind 0, the operands of expressions, indexed by number / 2: 4 the unary
// minus, 24 the parenthesis.
extern const ExpressionTable<13> OperandRoutines;

// Every object kind from 2 on, numbers below 80.
extern const ActionTable<80> CommonActionRoutines;                     // 0 to 79
extern const TriggerConditionTable<43> CommonTriggerConditionRoutines;  // -1 to -43
extern const LoopConditionTable<43> CommonLoopConditionRoutines;
extern const ExpressionTable<45> CommonExpressionRoutines;  // 1 to 44, entry 0 empty

// The built-in kinds' own, from number 80 (condition -81) on. Score (5)
// and lives (6) have none; text (3) no conditions, question (4) no
// expressions.
extern const ActionTable<10> ActiveActionRoutines;                     // 80 to 89
extern const TriggerConditionTable<1> ActiveTriggerConditionRoutines;  // -81
extern const LoopConditionTable<1> ActiveLoopConditionRoutines;
extern const ExpressionTable<4> ActiveExpressionRoutines;  // 80 to 83
extern const ActionTable<9> TextActionRoutines;            // 80 to 88
extern const ExpressionTable<5> TextExpressionRoutines;    // 80 to 84
extern const ActionTable<1> QuestionActionRoutines;        // 80
extern const TriggerConditionTable<3> QuestionTriggerConditionRoutines;  // -81 to -83
extern const LoopConditionTable<3> QuestionLoopConditionRoutines;
extern const ActionTable<7> CounterActionRoutines;                      // 80 to 86
extern const TriggerConditionTable<1> CounterTriggerConditionRoutines;  // -81
extern const LoopConditionTable<1> CounterLoopConditionRoutines;
extern const ExpressionTable<5> CounterExpressionRoutines;  // 80 to 84
// Kind 8, rich text, has its tables in objects/rtf/rich_text_routines.h.
// Kind 9, the sub-application, in the extension routines' form.
extern const std::array<ActionRoutine, 15> SubApplicationActionRoutines;              // 80 to 94
extern const std::array<ConditionRoutine, 4> SubApplicationTriggerConditionRoutines;  // -81 to -84
extern const std::array<ConditionRoutine, 4> SubApplicationLoopConditionRoutines;
extern const std::array<ExpressionRoutine, 3> SubApplicationExpressionRoutines;  // 80 to 82

}  // namespace qvx::player
