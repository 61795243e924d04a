// The system objects' tables (kinds -1 to -7). The entries the trivial
// routines fill are here; each object's own routines join as they are
// built, and an object built whole keeps its tables beside its routines
// in events/system/.
#include "events/dispatch/routine_tables.h"
#include "events/dispatch/trivial_routines.h"
#include "events/common/common_conditions.h"
#include "events/expressions/operand_routines.h"
#include "events/expressions/value_comparisons.h"
#include "events/special/expression_library.h"
#include "events/special/global_value_routines.h"

namespace qvx::player {

const ActionTable<39> SpecialActionRoutines = RoutinesByNumber<EngineAction, 39>(
    0, {{0, DoNothing},
        {1, DoNothing},
        {3, SetGlobalValueAction},
        {4, SubtractFromGlobalValue},
        {5, AddToGlobalValue},
        {19, SetGlobalStringAction},
        {23, DoNothing},
        {24, DoNothing},
        {27, SetGlobalValueToInteger},
        {28, SetGlobalValueToInteger},
        {29, SetGlobalValueToDouble},
        {30, SetGlobalValueToDouble},
        {31, AddIntegerToGlobalValue},
        {32, AddIntegerToGlobalValue},
        {33, AddDoubleToGlobalValue},
        {34, AddDoubleToGlobalValue},
        {35, SubtractIntegerFromGlobalValue},
        {36, SubtractIntegerFromGlobalValue},
        {37, SubtractDoubleFromGlobalValue},
        {38, SubtractDoubleFromGlobalValue}});
const TriggerConditionTable<40> SpecialTriggerConditionRoutines = RoutinesByCondition<EngineTriggerCondition, 40>(
    -1, {{-1, AlwaysTrue},
         {-2, AlwaysFalse},
         {-8, EitherForm<CompareGlobalValue>},
         {-9, AlwaysFalse},
         {-10, AlwaysFalse},
         {-11, AlwaysFalse},
         {-13, AlwaysFalse},
         {-15, AlwaysTrue},
         {-20, EitherForm<CompareGlobalString>},
         {-24, AlwaysFalse},
         {-25, AlwaysFalse},
         {-27, AlwaysFalse},
         {-28, EitherForm<GlobalValueIntegerIs<kCompareEqual>>},
         {-29, EitherForm<GlobalValueIntegerIs<kCompareDifferent>>},
         {-30, EitherForm<GlobalValueIntegerIs<kCompareLessOrEqual>>},
         {-31, EitherForm<GlobalValueIntegerIs<kCompareLess>>},
         {-32, EitherForm<GlobalValueIntegerIs<kCompareGreaterOrEqual>>},
         {-33, EitherForm<GlobalValueIntegerIs<kCompareGreater>>},
         {-34, EitherForm<GlobalValueDoubleIs<kCompareEqual>>},
         {-35, EitherForm<GlobalValueDoubleIs<kCompareDifferent>>},
         {-36, EitherForm<GlobalValueDoubleIs<kCompareLessOrEqual>>},
         {-37, EitherForm<GlobalValueDoubleIs<kCompareLess>>},
         {-38, EitherForm<GlobalValueDoubleIs<kCompareGreaterOrEqual>>},
         {-39, EitherForm<GlobalValueDoubleIs<kCompareGreater>>}});
const LoopConditionTable<40> SpecialLoopConditionRoutines = RoutinesByCondition<EngineLoopCondition, 40>(
    -1, {{-1, AlwaysTrue},
         {-2, AlwaysFalse},
         {-8, CompareGlobalValue},
         {-9, AlwaysFalse},
         {-10, AlwaysFalse},
         {-11, AlwaysFalse},
         {-13, AlwaysFalse},
         {-16, AlwaysFalse},
         {-20, CompareGlobalString},
         {-24, AlwaysFalse},
         {-25, AlwaysFalse},
         {-27, AlwaysFalse},
         {-28, GlobalValueIntegerIs<kCompareEqual>},
         {-29, GlobalValueIntegerIs<kCompareDifferent>},
         {-30, GlobalValueIntegerIs<kCompareLessOrEqual>},
         {-31, GlobalValueIntegerIs<kCompareLess>},
         {-32, GlobalValueIntegerIs<kCompareGreaterOrEqual>},
         {-33, GlobalValueIntegerIs<kCompareGreater>},
         {-34, GlobalValueDoubleIs<kCompareEqual>},
         {-35, GlobalValueDoubleIs<kCompareDifferent>},
         {-36, GlobalValueDoubleIs<kCompareLessOrEqual>},
         {-37, GlobalValueDoubleIs<kCompareLess>},
         {-38, GlobalValueDoubleIs<kCompareGreaterOrEqual>},
         {-39, GlobalValueDoubleIs<kCompareGreater>}});
// The constants (integer 0, string 3, double 23) are the evaluator's.
const ExpressionTable<68> SpecialExpressionRoutines = RoutinesByNumber<EngineExpression, 68>(
    0, {{0, IntegerConstantOperand},
        {1, RandomExpression},
        {2, GlobalValueExpression},
        {3, StringConstantOperand},
        {4, NumberToTextExpression},
        {5, TextToNumberExpression},
        {6, DriveExpression},
        {7, FolderExpression},
        {8, DriveAndFolderExpression},
        {9, FileTitleExpression},
        {10, SineExpression},
        {11, CosineExpression},
        {12, TangentExpression},
        {13, SquareRootExpression},
        {14, Log10Expression},
        {15, NaturalLogExpression},
        {16, HexadecimalExpression},
        {17, BinaryExpression},
        {18, ExponentialExpression},
        {19, LeftPartExpression},
        {20, RightPartExpression},
        {21, MiddlePartExpression},
        {22, TextLengthExpression},
        {23, DoubleConstantOperand},
        {24, GlobalValueAtExpression},
        {25, ZeroExpression},
        {26, ZeroExpression},
        {27, ZeroExpression},
        {28, IntegerPartExpression},
        {29, AbsoluteExpression},
        {30, CeilingExpression},
        {31, FloorExpression},
        {32, ArcCosineExpression},
        {33, ArcSineExpression},
        {34, ArcTangentExpression},
        {35, BitwiseNotExpression},
        {38, CommandLineExpression},
        {39, CommandLineSwitchExpression},
        {40, MinimumExpression},
        {41, MaximumExpression},
        {42, ColourExpression},
        {43, RedPartExpression},
        {44, GreenPartExpression},
        {45, BluePartExpression},
        {47, NewLineExpression},
        {48, RoundExpression},
        {49, GlobalStringExpression},
        {50, GlobalStringAtExpression},
        {51, LowerCaseExpression},
        {52, UpperCaseExpression},
        {53, FindExpression},
        {54, FindLastExpression},
        {56, ExtensionFolderExpression},
        {57, EmbeddedFilePathExpression},
        {58, FormatDigitsExpression},
        {59, ArcTangent2Expression},
        {60, ZeroExpression},
        {61, EmptyTextExpression},
        {62, DistanceExpression},
        {63, VectorAngleExpression},
        {64, LimitExpression},
        {65, RandomBetweenExpression},
        {67, SystemNameExpression}});

const ActionTable<37> StoryboardActionRoutines =
    RoutinesByNumber<EngineAction, 37>(0, {{10, DoNothing}, {11, DoNothing}});
const TriggerConditionTable<10> StoryboardTriggerConditionRoutines = RoutinesByCondition<EngineTriggerCondition, 10>(
    -1, {{-2, AlwaysTrue}, {-3, AlwaysFalse}, {-4, AlwaysTrue}, {-8, AlwaysTrue}});
const LoopConditionTable<10> StoryboardLoopConditionRoutines =
    RoutinesByCondition<EngineLoopCondition, 10>(-1, {{-2, AlwaysTrue}, {-3, AlwaysFalse}, {-4, AlwaysFalse}});
const ExpressionTable<19> StoryboardExpressionRoutines{};

// Indexed by number / 2.
const ExpressionTable<13> OperandRoutines =
    RoutinesByNumber<EngineExpression, 13>(0, {{4 / 2, UnaryMinusOperand}, {24 / 2, ParenthesisOperand}});

}  // namespace qvx::player
