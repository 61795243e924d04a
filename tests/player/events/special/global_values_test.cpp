// The special object's routines on global values and strings: the index
// forms (expressions count from 1, constant indexes from 0), each
// operation's type rules, the fast forms that read their constant in
// place, and the copies of texts that the tables own.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "events/expressions/temporary_strings.h"
#include "player/events/special/special_fixture.h"

namespace qvx::test {
namespace {

using tools::ComparisonParameter;
using tools::ExpressionParameter;
using tools::ParameterSpec;
using tools::RawParameter;
using tools::Record;
using tools::RecordSpec;
using tools::Tokens;
using tools::WordParameter;

// The inner braces fill the first member of the value's payload, so this form suits the integer
// only; the double and text builders below assign their member by name.
RunValue IntegerRunValue(std::int32_t i) { return RunValue{kRunValueInteger, 0, {i}}; }
RunValue Double(double d) {
  RunValue value{kRunValueDouble, 0, {}};
  value.real = d;
  return value;
}
// Only the pointer is kept, so the characters must outlive the value. The callers here pass
// literals, which last for the whole run.
RunValue Text(const wchar_t* text) {
  RunValue value{kRunValueText, 0, {}};
  value.text = text;
  return value;
}

// The index forms: code 52 counts from 1, a constant (code 5 here) from 0.
ParameterSpec IndexFromOne(std::int32_t index) { return ExpressionParameter(52, Tokens().Integer(index)); }
ParameterSpec IndexFromZero(std::int16_t index) { return WordParameter(5, index); }
// Global strings have their own code for an index expression, 59 where global values use 52; both
// count from 1. The constant form, code 5, serves both tables.
ParameterSpec StringIndexFromOne(std::int32_t index) { return ExpressionParameter(59, Tokens().Integer(index)); }
ParameterSpec Operand(Tokens tokens) { return ExpressionParameter(22, std::move(tokens)); }

// The type has to match before the content is looked at: integer 5 and double 5.0 are different
// here. The type rules below depend on this, since many cases change only the type of the result.
bool SameValue(const RunValue& a, const RunValue& b) {
  if (a.type != b.type) return false;
  switch (a.type) {
    case kRunValueInteger:
      return a.integer == b.integer;
    case kRunValueDouble:
      // The bits are compared, not the numbers, so there is no tolerance and 0.0 differs from
      // -0.0. New cases need results that are exact in binary, such as 3 - 0.5 = 2.5.
      return std::memcmp(&a.real, &b.real, sizeof a.real) == 0;
    default:
      // Any type other than integer and double is compared as text. A null pointer on either side
      // counts as different, even null against null, so a lost text cannot pass as equal.
      return a.text && b.text && std::wcscmp(a.text, b.text) == 0;
  }
}
std::string Show(const RunValue& v) {
  if (v.type == kRunValueInteger) return "integer " + std::to_string(v.integer);
  if (v.type == kRunValueDouble) return "double " + std::to_string(v.real);
  if (v.type == kRunValueText && v.text) {
    std::string s = "text ";
    // Each wide character is cut to one byte, which is enough for the ASCII texts of these cases;
    // the result only goes into failure messages.
    for (const wchar_t* p = v.text; *p; ++p) s += static_cast<char>(*p);
    return s;
  }
  // A text whose pointer is null also ends here and shows as its type number, so printing a failed
  // case never follows the null.
  return "type " + std::to_string(v.type);
}

class GlobalValues : public SpecialFixture {};

TEST_F(GlobalValues, IndexFormsCountFromOneOrFromZero) {
  // Each case writes 77 through one index form, and the growth of the emptied table tells which
  // slot was meant: expression 3 gives slot 2 and a count of 3. The double 2.9 is cut to 2 and so
  // reaches slot 1. For INT32_MIN, taking off 1 would leave the 32-bit range, and a wrapped result
  // would be a huge positive index, so nothing may be stored.
  struct Case {
    const char* what;
    ParameterSpec index;
    std::int32_t stored;  // -1: nothing stored
  } cases[] = {
      {"expression 1", IndexFromOne(1), 0},
      {"expression 3", IndexFromOne(3), 2},
      {"expression 0", IndexFromOne(0), -1},
      {"expression -5", ExpressionParameter(52, Tokens(L"-5")), -1},
      {"expression of a string", ExpressionParameter(52, Tokens().String(L"2")), -1},
      {"expression of a double", ExpressionParameter(52, Tokens().Double(2.9)), 1},
      {"expression at the lowest integer", ExpressionParameter(52, Tokens().Integer(INT32_MIN)), -1},
      {"constant 0", IndexFromZero(0), 0},
      {"constant 2", IndexFromZero(2), 2},
      {"constant -1", IndexFromZero(-1), -1},
      {"parameter too short", RawParameter(5, {7}), -1},
  };
  for (const Case& c : cases) {
    // Without emptying the tables, the count left by an earlier case would hide this one: after
    // expression 3 it would stay at 3 whatever slot a smaller index reached.
    player::FreeRunStateTables(application, false);
    Act(Record(kSpecial, 3, {c.index, Operand(Tokens().Integer(77))}));
    // A refused index must leave the table empty, not just unchanged in the slots that exist, so
    // the count is checked and no slot is read.
    if (c.stored < 0) {
      EXPECT_EQ(application.globalValueCount, 0) << c.what;
      continue;
    }
    EXPECT_EQ(application.globalValueCount, c.stored + 1) << c.what;
    EXPECT_EQ(Global(c.stored).integer, 77) << c.what;
  }
}

TEST_F(GlobalValues, SettingBeyondTheCountGrowsTheTableWithIntegerZeros) {
  // The first three slots get doubles so that they differ in both type and number from the integer
  // zeros expected in the gap.
  for (std::int32_t i = 0; i < 3; ++i) SetGlobal(i, Double(1.5));
  Act(Record(kSpecial, 3, {IndexFromZero(10), Operand(Tokens().Double(-4.25))}));
  // Writing slot 10 makes the count 11, the highest slot plus one. Slots 3 to 9 were never set and
  // must still be readable values.
  ASSERT_EQ(application.globalValueCount, 11);
  for (std::int32_t i = 3; i < 10; ++i) {
    EXPECT_EQ(application.globalValues[i].type, kRunValueInteger) << i;
    EXPECT_EQ(application.globalValues[i].integer, 0) << i;
  }
  EXPECT_TRUE(SameValue(Global(10), Double(-4.25)));
  EXPECT_TRUE(SameValue(Global(2), Double(1.5))) << "values already there stay";
}

TEST_F(GlobalValues, NoApplicationTakesNothing) {
  header.application = nullptr;
  // The three actions cover the general set, the fast set and the string set, as each has to cope
  // with the null application itself.
  Act(Record(kSpecial, 3, {IndexFromZero(0), Operand(Tokens().Integer(5))}));
  Act(Record(kSpecial, 27, {IndexFromZero(0), Operand(Tokens().Integer(5))}));
  Act(Record(kSpecial, 19, {IndexFromZero(0), ExpressionParameter(45, Tokens().String(L"x"))}));
  EXPECT_TRUE(Holds(Record(kSpecial, -28, {IndexFromZero(0), Operand(Tokens().Integer(0))})))
      << "read as the empty value, integer 0";
  header.application = &application;
  // The counts come from the fixture's own application, which was only detached from the header,
  // so zero shows that none of the three actions reached it.
  EXPECT_EQ(application.globalValueCount, 0);
  EXPECT_EQ(application.globalStringCount, 0);
}

// Actions 3 to 5 with every pair of types.
TEST_F(GlobalValues, GeneralOperationsFollowTheTypeRules) {
  // Setting takes over the operand's type. Adding and subtracting keep two integers an integer,
  // which wraps: INT32_MIN - 1 gives INT32_MAX. One double on either side makes the result a
  // double, so 3 - 0.5 is 2.5. Two texts are joined by adding, and a text mixed with a number
  // leaves the value as it was.
  struct Case {
    std::int16_t action;
    RunValue before;
    Tokens operand;
    RunValue after;
  } cases[] = {
      {3, IntegerRunValue(1), Tokens().Double(2.5), Double(2.5)},
      {3, Double(1.5), Tokens().Integer(-3), IntegerRunValue(-3)},
      {3, IntegerRunValue(1), Tokens().String(L"set"), Text(L"set")},
      {3, Text(L"old"), Tokens().Integer(4), IntegerRunValue(4)},
      {4, IntegerRunValue(3), Tokens().Double(0.5), Double(2.5)},
      {4, IntegerRunValue(3), Tokens().Integer(5), IntegerRunValue(-2)},
      {4, IntegerRunValue(INT32_MIN), Tokens().Integer(1), IntegerRunValue(INT32_MAX)},
      {4, Double(3.5), Tokens().Integer(1), Double(2.5)},
      {4, Double(3.5), Tokens().Double(0.25), Double(3.25)},
      {4, IntegerRunValue(3), Tokens().String(L"a"), IntegerRunValue(3)},
      {4, Text(L"kept"), Tokens().Integer(1), Text(L"kept")},
      {5, IntegerRunValue(3), Tokens().Integer(4), IntegerRunValue(7)},
      {5, IntegerRunValue(INT32_MAX), Tokens().Integer(1), IntegerRunValue(INT32_MIN)},
      {5, IntegerRunValue(3), Tokens().Double(0.5), Double(3.5)},
      {5, Double(0.5), Tokens().Integer(2), Double(2.5)},
      {5, IntegerRunValue(3), Tokens().String(L"a"), IntegerRunValue(3)},
      {5, Text(L"kept"), Tokens().Integer(1), Text(L"kept")},
      {5, Text(L"ab"), Tokens().String(L"cd"), Text(L"abcd")},
  };
  for (const Case& c : cases) {
    // Slot 4 is prepared by its index from 0 and then changed through the expression 5, which
    // counts from 1, so both name the same slot.
    SetGlobal(4, c.before);
    Act(Record(kSpecial, c.action, {IndexFromOne(5), Operand(c.operand)}));
    EXPECT_TRUE(SameValue(Global(4), c.after))
        << "action " << c.action << " on " << Show(c.before) << " gave " << Show(Global(4));
  }
}

// The texts a value takes come from the event data or the per-cycle pool;
// the table keeps copies of its own, which outlive both.
TEST_F(GlobalValues, TextsAreCopiesTheTableOwns) {
  // The joined text is computed and so comes from the pool, while the next action's text is a
  // plain constant in the event data. Both sources are needed to show that neither pointer is
  // kept.
  Act(Record(kSpecial, 3, {IndexFromZero(0), Operand(Tokens(L"\"pooled \" + \"text\""))}));
  Act(Record(kSpecial, 3, {IndexFromZero(1), Operand(Tokens().String(L"constant"))}));
  SetGlobal(2, Text(L"left "));
  Act(Record(kSpecial, 5, {IndexFromZero(2), Operand(Tokens().String(L"right"))}));
  // The pool's pointers are noted while its strings are still alive; after the release below, the
  // list could no longer be read.
  const std::vector<const wchar_t*> pooled(State().events.temporaryStrings,
                                           State().events.temporaryStrings + State().events.temporaryCount);
  for (std::int32_t i = 0; i < 3; ++i) {
    // This compares addresses, not characters: equal text is expected, a shared buffer is not.
    for (const wchar_t* text : pooled) EXPECT_NE(Global(i).text, text) << i;
  }
  // With the pool released, a slot that still pointed into it would dangle. The texts are
  // therefore read only after this call.
  player::FreeTemporaryStrings(State().events);
  EXPECT_EQ(TextOf(Global(0)), L"pooled text");
  EXPECT_EQ(TextOf(Global(1)), L"constant");
  EXPECT_EQ(TextOf(Global(2)), L"left right");
  // A value set from itself keeps its text.
  Act(Record(kSpecial, 3, {IndexFromZero(3), Operand(Tokens().System(kSpecial, 2).Integer(1).Close())}));
  // Expression 2 with index 1 reads slot 0, which is also the slot being set. The old text must
  // not be released before the new copy is made, or the source would be gone.
  Act(Record(kSpecial, 3, {IndexFromZero(0), Operand(Tokens().System(kSpecial, 2).Integer(1).Close())}));
  EXPECT_EQ(TextOf(Global(0)), L"pooled text");
  EXPECT_EQ(TextOf(Global(3)), L"pooled text");
  // Two slots that shared one buffer would both lose their text when either of them was set again.
  EXPECT_NE(Global(0).text, Global(3).text);
}

TEST_F(GlobalValues, GlobalStringsTakeCopiesByEitherIndexForm) {
  // The slots are filled out of order, 1 before 0, and through both index forms. The index 0 from
  // 1 two lines below names no slot, so "lost" must not turn up anywhere.
  Act(Record(kSpecial, 19, {StringIndexFromOne(2), ExpressionParameter(45, Tokens(L"\"a\" + \"b\""))}));
  Act(Record(kSpecial, 19, {IndexFromZero(0), ExpressionParameter(45, Tokens().String(L"zero"))}));
  Act(Record(kSpecial, 19, {StringIndexFromOne(0), ExpressionParameter(45, Tokens().String(L"lost"))}));
  Act(Record(kSpecial, 19, {IndexFromZero(2), ExpressionParameter(45, Tokens().Integer(5))}));
  player::FreeTemporaryStrings(State().events);
  ASSERT_EQ(application.globalStringCount, 3);
  EXPECT_STREQ(player::GetGlobalString(&application, 0), L"zero");
  EXPECT_STREQ(player::GetGlobalString(&application, 1), L"ab");
  // EXPECT_STREQ tells a null pointer from an empty string, so the slot has to give a real empty
  // text.
  EXPECT_STREQ(player::GetGlobalString(&application, 2), L"") << "a number is the empty string";
}

TEST_F(GlobalValues, GeneralComparisons) {
  SetGlobal(0, IntegerRunValue(5));
  SetGlobal(1, Double(2.5));
  SetGlobal(2, Text(L"abc"));
  player::SetGlobalString(&application, 0, L"abc");
  // The second argument of ComparisonParameter selects the comparison. The double 2.5 against the
  // integer 2 holds for 5 and fails for 2, which shows that 2.5 is not cut to 2 first. Text
  // against number fails even for 1, the "different" test, and the unknown selector 9 fails
  // although 5 equals 5.
  struct Case {
    std::int16_t condition;
    ParameterSpec index;
    ParameterSpec comparison;
    bool holds;
  } cases[] = {
      {-8, IndexFromOne(1), ComparisonParameter(23, 0, Tokens().Integer(5)), true},
      {-8, IndexFromOne(1), ComparisonParameter(23, 3, Tokens().Double(5.5)), true},
      {-8, IndexFromZero(1), ComparisonParameter(23, 5, Tokens().Integer(2)), true},
      {-8, IndexFromZero(1), ComparisonParameter(23, 2, Tokens().Integer(2)), false},
      {-8, IndexFromZero(2), ComparisonParameter(23, 0, Tokens().String(L"abc")), true},
      {-8, IndexFromZero(2), ComparisonParameter(23, 1, Tokens().Integer(0)), false},
      {-8, IndexFromOne(0), ComparisonParameter(23, 0, Tokens().Integer(0)), true},  // the empty value
      {-8, IndexFromOne(1), ComparisonParameter(23, 9, Tokens().Integer(5)), false},
      {-20, IndexFromZero(0), ComparisonParameter(46, 0, Tokens().String(L"abc")), true},
      {-20, StringIndexFromOne(1), ComparisonParameter(46, 4, Tokens().String(L"abb")), true},
      {-20, StringIndexFromOne(1), ComparisonParameter(46, 3, Tokens().String(L"abb")), false},
      {-20, StringIndexFromOne(2), ComparisonParameter(46, 0, Tokens().String(L"")), true},
      {-20, IndexFromZero(0), ComparisonParameter(46, 0, Tokens().Integer(0)), false},  // abc against ""
  };
  for (const Case& c : cases) {
    // One record is put through both ways of running a condition, since they must agree on every
    // case.
    const RecordSpec spec = Record(kSpecial, c.condition, {c.index, c.comparison});
    EXPECT_EQ(Holds(spec), c.holds) << c.condition << " loop form";
    EXPECT_EQ(Triggered(spec), c.holds) << c.condition << " trigger form";
  }
  // Negation is the evaluator's business, not the routine's.
  RecordSpec negated = Record(kSpecial, -8, {IndexFromOne(1), ComparisonParameter(23, 0, Tokens().Integer(5))});
  // 5 equals 5, and the answer stays true with the flag set. A routine that applied the flag too
  // would have it applied twice once the evaluator did its part.
  negated.negated = true;
  EXPECT_TRUE(Holds(negated));
}

TEST_F(GlobalValues, FastComparisonsTypeTheirConstant) {
  SetGlobal(0, IntegerRunValue(5));
  SetGlobal(1, Double(5.0));
  SetGlobal(2, Double(5.5));
  SetGlobal(3, Text(L"5"));
  // Conditions -28 to -33 read an integer constant and -34 to -39 a double, each group in the same
  // order of comparisons. If either side is a double, both are compared as doubles: 5.5 is greater
  // than 5 under -33. The lowest integer is written as a subtraction because 2147483648 does not
  // fit an int before the minus is applied.
  struct Case {
    std::int16_t condition;
    std::int16_t index;
    Tokens constant;
    bool holds;
  } cases[] = {
      {-28, 0, Tokens().Integer(5), true},
      {-28, 1, Tokens().Integer(5), true},  // the constant as a double
      {-28, 2, Tokens().Integer(5), false},
      {-29, 2, Tokens().Integer(5), true},
      {-30, 0, Tokens().Integer(5), true},
      {-31, 0, Tokens().Integer(5), false},
      {-31, 0, Tokens().Integer(6), true},
      {-32, 2, Tokens().Integer(6), false},
      {-33, 2, Tokens().Integer(5), true},
      {-33, 0, Tokens().Integer(-2147483647 - 1), true},
      {-34, 0, Tokens().Double(5.0), true},  // the value as a double
      {-34, 0, Tokens().Double(5.25), false},
      {-35, 0, Tokens().Double(5.25), true},
      {-36, 2, Tokens().Double(5.5), true},
      {-37, 2, Tokens().Double(5.5), false},
      {-38, 0, Tokens().Double(4.99), true},
      {-39, 0, Tokens().Double(4.99), true},
      {-39, 2, Tokens().Double(5.5), false},
      // A text never compares, different included.
      {-28, 3, Tokens().Integer(5), false},
      {-29, 3, Tokens().Integer(5), false},
      {-35, 3, Tokens().Double(5.0), false},
      {-32, 3, Tokens().Integer(0), false},
      // The constant is the first token, whatever follows it.
      {-28, 0, Tokens(L"5 + 1"), true},
      {-28, 0, Tokens(L"4 + 1"), false},
  };
  for (const Case& c : cases) {
    const RecordSpec spec = Record(kSpecial, c.condition, {IndexFromZero(c.index), Operand(c.constant)});
    EXPECT_EQ(Holds(spec), c.holds) << c.condition << " on value " << c.index;
    EXPECT_EQ(Triggered(spec), c.holds) << c.condition << " on value " << c.index << ", trigger form";
  }
  // A parameter too short for its constant never holds.
  EXPECT_FALSE(Holds(Record(kSpecial, -30, {IndexFromZero(0), RawParameter(22, {0, 0, 0xFF, 0xFF, 0, 0})})));
  // Slot 0 holds 5, so this "less or equal" would hold if the 9 were accepted. The wrong token
  // type alone has to make it fail.
  EXPECT_FALSE(Holds(Record(kSpecial, -36, {IndexFromZero(0), Operand(Tokens().Integer(9))})))
      << "an integer token is not the double form's constant";
  // Here too the numbers are equal, so only the type of the token can make the condition fail.
  EXPECT_FALSE(Holds(Record(kSpecial, -28, {IndexFromZero(0), Operand(Tokens().Double(5.0))})))
      << "nor a double token the integer form's";
}

TEST_F(GlobalValues, FastActionsFollowTheTypeRules) {
  // Actions 27 to 30 set, 31 to 34 add and 35 to 38 subtract; in each four the first two read an
  // integer constant and the last two a double. Setting replaces even a text, while adding and
  // subtracting a number leave a text alone.
  struct Case {
    std::int16_t action;
    RunValue before;
    Tokens constant;
    RunValue after;
  } cases[] = {
      {27, Double(2.5), Tokens().Integer(-7), IntegerRunValue(-7)},
      {28, Text(L"gone"), Tokens().Integer(3), IntegerRunValue(3)},
      {29, IntegerRunValue(1), Tokens().Double(0.125), Double(0.125)},
      {30, IntegerRunValue(1), Tokens().Double(-2.0), Double(-2.0)},
      {31, IntegerRunValue(3), Tokens().Integer(4), IntegerRunValue(7)},
      {32, IntegerRunValue(INT32_MAX), Tokens().Integer(1), IntegerRunValue(INT32_MIN)},
      {31, Double(0.5), Tokens().Integer(1), Double(1.5)},
      {31, Text(L"kept"), Tokens().Integer(1), Text(L"kept")},
      {33, IntegerRunValue(3), Tokens().Double(0.5), Double(3.5)},
      {34, Double(3.5), Tokens().Double(0.25), Double(3.75)},
      {33, Text(L"kept"), Tokens().Double(1), Text(L"kept")},
      {35, IntegerRunValue(3), Tokens().Integer(5), IntegerRunValue(-2)},
      {36, IntegerRunValue(INT32_MIN), Tokens().Integer(1), IntegerRunValue(INT32_MAX)},
      {35, Double(3.5), Tokens().Integer(1), Double(2.5)},
      {37, IntegerRunValue(3), Tokens().Double(0.5), Double(2.5)},
      {38, Double(1.0), Tokens().Double(0.25), Double(0.75)},
      {37, Text(L"kept"), Tokens().Double(1), Text(L"kept")},
      // The constant is read in place, not evaluated.
      {27, IntegerRunValue(0), Tokens(L"5 * 2"), IntegerRunValue(5)},
      {31, IntegerRunValue(1), Tokens(L"5 * 2"), IntegerRunValue(6)},
  };
  for (const Case& c : cases) {
    SetGlobal(6, c.before);
    // Odd actions take an i16 index, even ones an expression.
    const ParameterSpec index = c.action % 2 ? IndexFromZero(6) : IndexFromOne(7);
    // The constant 6 from 0 and the expression 7 from 1 both mean slot 6, so one check serves the
    // odd and the even actions.
    Act(Record(kSpecial, c.action, {index, Operand(c.constant)}));
    EXPECT_TRUE(SameValue(Global(6), c.after))
        << "action " << c.action << " on " << Show(c.before) << " gave " << Show(Global(6));
  }
}

TEST_F(GlobalValues, FastActionsRefuseAShortParameterAndABadIndex) {
  SetGlobal(0, IntegerRunValue(1));
  // The parameter ends before its constant, so the action has to notice the size and leave the
  // slot alone.
  Act(Record(kSpecial, 27, {IndexFromZero(0), RawParameter(22, {0, 0, 0xFF, 0xFF, 0, 0})}));
  Act(Record(kSpecial, 33, {IndexFromZero(0), Operand(Tokens().Integer(4))}));  // not the double form's constant
  Act(Record(kSpecial, 31, {IndexFromZero(0), Operand(Tokens().Double(4))}));
  Act(Record(kSpecial, 27, {IndexFromZero(0), Operand(Tokens(L"-4"))}));  // the unary minus first
  Act(Record(kSpecial, 31, {IndexFromZero(-1), Operand(Tokens().Integer(4))}));
  // The expression 0 counts from 1 and so means slot -1, the same bad index that the line above
  // gives as a constant.
  Act(Record(kSpecial, 32, {IndexFromOne(0), Operand(Tokens().Integer(4))}));
  // The record has no parameters at all, so the action has neither an index nor a constant to
  // read.
  Act(Record(kSpecial, 31));
  // One check covers all the refused actions, as each would have left a trace: adding 4.0, for
  // example, would have made the value the double 5.0. The count below shows that the bad indexes
  // did not grow the table either.
  EXPECT_TRUE(SameValue(Global(0), IntegerRunValue(1)));
  EXPECT_EQ(application.globalValueCount, 1);
}

TEST_F(GlobalValues, ExpressionsReadByIndexFromOneOrByTheirToken) {
  SetGlobal(0, IntegerRunValue(11));
  SetGlobal(1, Double(2.5));
  SetGlobal(2, Text(L"two"));
  player::SetGlobalString(&application, 0, L"first");
  player::SetGlobalString(&application, 1, L"second");
  // Expressions 2 and 49 take a computed index from 1 and need Close, while 24 and 50 carry an
  // index from 0 inside their token. An index that names nothing gives integer 0 for a value and
  // an empty text for a string. The two sums show that the result goes on into the calculation: 11
  // * 2 is 22.
  struct Case {
    const char* what;
    Tokens tokens;
    RunValue value;
  } cases[] = {
      {"value 1", Tokens().System(kSpecial, 2).Integer(1).Close(), IntegerRunValue(11)},
      {"value 2", Tokens().System(kSpecial, 2).Integer(2).Close(), Double(2.5)},
      {"value 3", Tokens().System(kSpecial, 2).Integer(3).Close(), Text(L"two")},
      {"value 0", Tokens().System(kSpecial, 2).Integer(0).Close(), IntegerRunValue(0)},
      {"value of a string", Tokens().System(kSpecial, 2).String(L"1").Close(), IntegerRunValue(0)},
      {"value at 0", Tokens().SystemAtIndex(kSpecial, 24, 0), IntegerRunValue(11)},
      {"value at 1", Tokens().SystemAtIndex(kSpecial, 24, 1), Double(2.5)},
      {"value at -1", Tokens().SystemAtIndex(kSpecial, 24, -1), IntegerRunValue(0)},
      {"value, short token", Tokens().System(kSpecial, 24, {0, 0}), IntegerRunValue(0)},
      {"string 1", Tokens().System(kSpecial, 49).Integer(1).Close(), Text(L"first")},
      {"string 2", Tokens().System(kSpecial, 49).Integer(2).Close(), Text(L"second")},
      {"string 0", Tokens().System(kSpecial, 49).Integer(0).Close(), Text(L"")},
      {"string 9", Tokens().System(kSpecial, 49).Integer(9).Close(), Text(L"")},
      {"string at 1", Tokens().SystemAtIndex(kSpecial, 50, 1), Text(L"second")},
      {"string at 0 in a sum", Tokens().SystemAtIndex(kSpecial, 50, 0).Operator(player::kOperatorAdd).String(L"!"),
       Text(L"first!")},
      {"value in a sum", Tokens().System(kSpecial, 2).Integer(1).Close().Operator(player::kOperatorMultiply).Integer(2),
       IntegerRunValue(22)},
  };
  for (const Case& c : cases) {
    const RunValue value = Evaluate(c.tokens, player::kNoObjectList);
    EXPECT_TRUE(SameValue(value, c.value)) << c.what << " gave " << Show(value);
  }
  // The addresses are compared, so reading a global string hands out the table's own text. Whoever
  // keeps the pointer depends on that entry staying as it is.
  EXPECT_EQ(player::GetGlobalString(&application, 1), Evaluate(Tokens().SystemAtIndex(kSpecial, 50, 1), -1).text)
      << "the stored string, not a copy";
}

}  // namespace
}  // namespace qvx::test
