// The special object's conditions and actions outside the event flow:
// comparisons, random chance and seed, the menu of the application or of
// the topmost one, the window triggers' conditions, dropped files, the
// clipboard, and programs run through the shell (the shell and the
// process faked), also through service slot 15.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "events/special/program_runs.h"
#include "player/events/special/special_flow_fixture.h"
#include "qvx/memory.h"
#include "qvx/runtime_globals.h"
#include "shell/program_state.h"

namespace qvx::test {
namespace {

using tools::ComparisonParameter;
using tools::ExpressionParameter;
using tools::Record;
using tools::RecordSpec;
using tools::Tokens;
using tools::WordParameter;

// An empty subclass gives these tests a suite name of their own. GoogleTest builds a new fixture
// object for each test, so a seed or an event field set in one does not reach the next.
class SpecialServices : public SystemFixture {};

// Code 0 holds for 2 against 1 + 1 and also for equal texts, so the operands need not be numbers.
// Code 9 does not hold even for 1 against 1.
TEST_F(SpecialServices, CompareTwoValuesByEachCode) {
  struct Case {
    const wchar_t* left;
    std::int16_t code;
    const wchar_t* right;
    bool holds;
  } cases[] = {
      {L"2", 0, L"1 + 1", true}, {L"2", 1, L"2", false},   {L"2.5", 3, L"3", true},
      {L"3", 5, L"2.5", true},   {L"\"ab\"", 0, L"\"ab\"", true},
      {L"1", 9, L"1", false},
  };
  for (const Case& c : cases) {
    // The comparison code travels with the right operand in the second parameter; the left operand
    // is a plain expression parameter.
    const RecordSpec record = Record(kSpecial, -3, {ExpressionParameter(kExpressionCode, Tokens(c.left)),
                                                    ComparisonParameter(23, c.code, Tokens(c.right))});
    EXPECT_EQ(Holds(record), c.holds) << c.left << " " << c.code << " " << c.right;
    // The same record must give the same answer whether it is evaluated as a condition or as the
    // trigger of its group.
    EXPECT_EQ(Triggered(record), c.holds) << c.left << " " << c.code << " " << c.right;
  }
}

TEST_F(SpecialServices, RandomChanceAndSeed) {
  // Asks for a chance of a in b; both numbers are expressions.
  auto chance = [&](std::int32_t a, std::int32_t b) {
    return Holds(Record(kSpecial, -26, {ExpressionParameter(kExpressionCode, Tokens().Integer(a)),
                                        ExpressionParameter(kExpressionCode, Tokens().Integer(b))}));
  };
  int ones = 0;
  int never = 0;
  int outOfTwo = 0;
  for (int i = 0; i < 200; ++i) {
    ones += chance(1, 1);
    never += chance(0, 10);
    // A negative numerator counts as no chance at all, like zero.
    never += chance(-3, 5);
    outOfTwo += chance(1, 2);
  }
  EXPECT_EQ(ones, 200);
  EXPECT_EQ(never, 0);
  // With even odds the mean is 100 and the standard deviation about 7, so bounds 60 away from the
  // mean do not fail by bad luck, yet they catch a condition stuck on one answer.
  EXPECT_GT(outOfTwo, 40);
  EXPECT_LT(outOfTwo, 160);
  // A chance at least the whole holds without drawing.
  header.randomSeed = 777;
  EXPECT_TRUE(chance(9, 5));
  EXPECT_EQ(header.randomSeed, 777);
  // The seed keeps the low 16 bits.
  Act(Record(kSpecial, 17, {ExpressionParameter(kExpressionCode, Tokens().Integer(0x12345))}));
  // 0x12345 is 74565; taking away 65536 leaves 9029, which is 0x2345.
  EXPECT_EQ(header.randomSeed, 0x2345);
}

// The parameter comes in two forms: code 67 with a raw two-byte value, or an expression. The
// expression 0.5 holds because its fraction is lost before the test against zero. A code 67
// parameter without bytes does not hold, as there is no value to read.
TEST_F(SpecialServices, ValueIsZeroReadsAShortValueOrAnExpression) {
  struct Case {
    tools::ParameterSpec parameter;
    bool negated;
    bool holds;
  } cases[] = {
      {tools::RawParameter(67, {0, 0}), false, true},
      {tools::RawParameter(67, {1, 0}), false, false},
      {tools::RawParameter(67, {0, 0}), true, false},
      {ExpressionParameter(kExpressionCode, Tokens(L"0.5")), false, true},
      {ExpressionParameter(kExpressionCode, Tokens(L"3 - 3")), false, true},
      {ExpressionParameter(kExpressionCode, Tokens(L"-2")), true, true},
      {tools::RawParameter(67, {}), false, false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    RecordSpec record = Record(kSpecial, -40, {cases[i].parameter});
    record.negated = cases[i].negated;
    EXPECT_EQ(Holds(record), cases[i].holds) << "case " << i;
  }
}

// Holds a real Windows menu with one item, so that the actions and conditions work on true menu
// state.
class SpecialMenu : public SystemFixture {
 protected:
  // The menu is not attached to the application here; each test decides which application record
  // owns it, or first checks what happens without one.
  SpecialMenu() {
    header.application = &application;
    menu = CreateMenu();
    AppendMenuW(menu, MF_STRING, kItem, L"Item");
  }
  // The menu belongs to the fixture, and application records merely borrow its handle. It was
  // never given to a window, so nothing else would destroy it.
  ~SpecialMenu() override { DestroyMenu(menu); }

  static RecordSpec OnItem(std::int16_t number, std::uint32_t id = kItem) {
    return Record(kSpecial, number, {WordParameter(2, static_cast<std::int32_t>(id))});
  }
  static constexpr UINT kItem = 4100;
  ApplicationRecord application{};
  HMENU menu = nullptr;
};

TEST_F(SpecialMenu, ItemStatesOfTheApplicationsMenu) {
  // Without any menu: not checked, enabled; the actions do nothing.
  Act(OnItem(10));
  EXPECT_FALSE(Holds(OnItem(-17)));
  EXPECT_TRUE(Holds(OnItem(-18)));
  application.menu = menu;
  // The steps build on each other and their order matters: 10 checks the item, 9 disables it while
  // the check stays, 11 removes the check while it stays disabled, and 8 enables it again.
  struct Step {
    std::int16_t action;
    bool checked;
    bool enabled;
  } steps[] = {{10, true, true}, {9, true, false}, {11, false, false}, {8, false, true}};
  for (const Step& step : steps) {
    Act(OnItem(step.action));
    EXPECT_EQ(Holds(OnItem(-17)), step.checked) << step.action;
    EXPECT_EQ(Holds(OnItem(-18)), step.enabled) << step.action;
    RecordSpec negated = OnItem(-17);
    negated.negated = true;
    EXPECT_EQ(Holds(negated), !step.checked) << step.action;
  }
  // A command the menu does not hold: every state bit reads set.
  EXPECT_TRUE(Holds(OnItem(-17, 999)));
  // The disabled bit is among those set, so the enabled condition fails for an unknown command.
  EXPECT_FALSE(Holds(OnItem(-18, 999)));
}

// Two levels of parents, with no menu in the middle one, make the lookup climb to the top instead
// of stopping at the direct parent.
TEST_F(SpecialMenu, ASubApplicationWithoutMenuUsesTheTopmostApplications) {
  ApplicationRecord middle{};
  ApplicationRecord top{};
  application.parent = &middle;
  middle.parent = &top;
  top.menu = menu;
  Act(OnItem(10));
  // Reads the menu through Windows itself, so the action and the condition cannot agree by both
  // using a wrong menu.
  EXPECT_EQ(GetMenuState(menu, kItem, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  EXPECT_TRUE(Holds(OnItem(-17)));
}

TEST_F(SpecialMenu, WindowTriggersCancelTheDefaultHandling) {
  // As a trigger, the condition compares its item with the command in the first trigger parameter.
  Events().triggerParameters[0] = kItem;
  Events().cancelRequest = 0;
  EXPECT_FALSE(Triggered(OnItem(-14, kItem + 1)));
  // A command that does not match must leave the request alone, or the default handling would be
  // cancelled for unrelated items.
  EXPECT_EQ(Events().cancelRequest, 0);
  EXPECT_TRUE(Triggered(OnItem(-14)));
  EXPECT_EQ(Events().cancelRequest, 1);
  // The loop form reads the menu value, which the window triggers leave 0.
  Events().menuValue = 0;
  EXPECT_FALSE(Holds(OnItem(-14)));
  Events().cancelRequest = 0;
  EXPECT_TRUE(Triggered(Record(kSpecial, -21)));
  EXPECT_EQ(Events().cancelRequest, 1);
  State().cycleCount = 12;
  // Outside the trigger, the close condition holds just in the cycle that was recorded: 11 against
  // cycle 12 fails, 12 against 12 holds.
  Events().closeRequestCycle = 11;
  EXPECT_FALSE(Holds(Record(kSpecial, -21)));
  Events().closeRequestCycle = 12;
  EXPECT_TRUE(Holds(Record(kSpecial, -21)));
  State().filesDropped = 0;
  EXPECT_FALSE(Holds(Record(kSpecial, -15)));
  State().filesDropped = 1;
  EXPECT_TRUE(Holds(Record(kSpecial, -15)));
}

TEST_F(SpecialServices, DroppedFileNamesByNumber) {
  // The names lie back to back, each ended by a zero. The escape \0 stops at the C after it; a
  // name starting with an octal digit would be swallowed into the escape.
  static const wchar_t kNames[] = L"C:\\a.txt\0C:\\bb.png\0C:\\ccc";
  // The allocation is given the number of characters, while the copy below needs bytes, hence
  // std::size here and sizeof there.
  ASSERT_TRUE(AllocateBlock(std::size(kNames), Events().droppedFiles));
  std::memcpy(Events().droppedFiles, kNames, sizeof kNames);
  // No extra zero closes the list, so this count is what tells where the names end.
  Events().droppedFileCount = 3;
  EXPECT_EQ(IntegerExpression(kSpecial, 36), 3);
  struct Case {
    // Numbers start at 0. A negative one gives the first name, and one at or past the count gives
    // an empty text, not another type.
    std::int32_t n;
    const wchar_t* name;
  } cases[] = {{0, L"C:\\a.txt"}, {2, L"C:\\ccc"}, {-4, L"C:\\a.txt"}, {3, L""}, {1000, L""}};
  for (const Case& c : cases) {
    Tokens tokens;
    tokens.System(kSpecial, 37).Integer(c.n).Close();
    const RunValue value = Evaluate(tokens, player::kNoObjectList);
    ASSERT_EQ(value.type, kRunValueText) << c.n;
    EXPECT_STREQ(value.text, c.name) << c.n;
  }
}

// The clipboard is shared with the whole desktop session, so the test first probes whether it can
// be opened and skips if not. It closes it again at once so that the action can open it.
TEST_F(SpecialServices, ClipboardTextGoesAndComesBack) {
  if (!OpenClipboard(nullptr)) GTEST_SKIP() << "no clipboard here";
  CloseClipboard();
  Act(Record(kSpecial, 20, {ExpressionParameter(kStringExpressionCode, Tokens(L"\"copied \" + \"text\""))}));
  EXPECT_TRUE(Holds(Record(kSpecial, -22)));
  const RunValue text = Expression(kSpecial, 55);
  ASSERT_EQ(text.type, kRunValueText);
  EXPECT_STREQ(text.text, L"copied text");
  Act(Record(kSpecial, 21));
  EXPECT_FALSE(Holds(Record(kSpecial, -22)));
  const RunValue empty = Expression(kSpecial, 55);
  ASSERT_EQ(empty.type, kRunValueText);
  EXPECT_STREQ(empty.text, L"");
}

// Runs programs against a faked shell and clock, so no real program starts and waits take no real
// time.
class ProgramRuns : public SystemFixture {
 protected:
  ProgramRuns() {
    State().runStartTime = 1000;
    platform.now = 5000;
  }
  // The 742 bytes of a code-33 parameter, head first.
  static std::vector<std::byte> ProgramBytes(std::uint16_t flags, const std::wstring& path, const std::wstring& text) {
    const std::vector<std::uint8_t> bytes =
        tools::EncodeParameter(tools::ProgramParameter(flags, path, text), tools::StringWidth::Wide);
    std::vector<std::byte> parameter(bytes.size());
    std::memcpy(parameter.data(), bytes.data(), bytes.size());
    return parameter;
  }
  // Windows refuses information on a closed handle, which shows that the runner released the
  // process. Ask right after the run, since a handle opened later may reuse the value.
  bool ProcessClosed() const {
    DWORD flags = 0;
    return !GetHandleInformation(platform.lastProcess, &flags);
  }
};

TEST_F(ProgramRuns, TheCode33ParameterHoldsFlagsPathAndText) {
  const std::vector<std::byte> parameter = ProgramBytes(0, L"C:\\Tools\\edit.exe", L"-x notes.txt");
  ASSERT_EQ(parameter.size(), 742u);
  // Size, code and flags take two bytes each, so the path starts at byte 6. Its 260 characters end
  // at 526, and the text's 108 characters end at 742.
  EXPECT_EQ(player::Load<std::int16_t>(parameter.data()), 742);
  EXPECT_EQ(player::Load<std::int16_t>(parameter.data() + 2), 33);
  EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(parameter.data() + 6)), L"C:\\Tools\\edit.exe");
  EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(parameter.data() + 526)), L"-x notes.txt");
  Act(Record(kSpecial, 2, {tools::ProgramParameter(0, L"C:\\Tools\\edit.exe", L"-x notes.txt")}));
  ASSERT_EQ(platform.programStarts.size(), 1u);
  const FakePlatform::ProgramStart& start = platform.programStarts[0];
  EXPECT_EQ(start.verb, L"open");
  EXPECT_EQ(start.file, L"C:\\Tools\\edit.exe");
  EXPECT_EQ(start.parameters, L"-x notes.txt");
  // The first flag keeps the shell from showing its own error box; the second makes it return a
  // process handle, which the caller then has to close even if it does not wait.
  EXPECT_EQ(start.mask, static_cast<ULONG>(SEE_MASK_FLAG_NO_UI | SEE_MASK_NOCLOSEPROCESS));
  EXPECT_EQ(start.show, SW_SHOW);
  EXPECT_FALSE(start.hadDirectory);
  EXPECT_TRUE(platform.processWaits.empty()) << "no wait was asked for";
  EXPECT_TRUE(ProcessClosed());
}

TEST_F(ProgramRuns, FieldsWithoutTheirZeroAreCutAtTheirEnds) {
  std::vector<std::byte> parameter = ProgramBytes(0, L"", L"");
  // Overwrites everything after the flags, so neither field has a terminator. A reader that looked
  // for one would run from the path into the text, and from the text past the parameter.
  for (std::size_t at = 6; at < 742; at += 2) player::Store<wchar_t>(parameter.data() + at, L'z');
  // The routine expects the address of the flags, past the size and code words.
  EXPECT_TRUE(player::RunProgramOfData(&header, parameter.data() + 4));
  ASSERT_EQ(platform.programStarts.size(), 1u);
  EXPECT_EQ(platform.programStarts[0].file, std::wstring(260, L'z'));
  EXPECT_EQ(platform.programStarts[0].parameters, std::wstring(108, L'z'));
}

TEST_F(ProgramRuns, TheWaitEndsWhenTheProgramDoesAndTheFrameResumes) {
  struct Case {
    std::vector<DWORD> exitCodes;
    // The wait at which the fake process ends; 1000 is far beyond the waits expected, so in those
    // cases the exit code has to finish the loop.
    int endsAtWait;
    std::size_t waits;
  } cases[] = {
      // Still running twice, then its exit code.
      {{STILL_ACTIVE, STILL_ACTIVE, 0}, 1000, 2},
      // Ended with STILL_ACTIVE as its own code: the handle tells.
      {{STILL_ACTIVE}, 3, 3},
      // The exit code cannot be read.
      {{}, 1000, 0},
  };
  for (const Case& c : cases) {
    platform.exitCodes = c.exitCodes;
    platform.processEndsAtWait = c.endsAtWait;
    const std::uint32_t base = State().runStartTime;
    Act(Record(kSpecial, 22, {ExpressionParameter(kStringExpressionCode, Tokens(L"\"tool.exe\"")),
                              ExpressionParameter(kStringExpressionCode, Tokens(L"\"-a\" + \" b\"")),
                              WordParameter(26, player::kProgramWait)}));
    // The count is for this run alone: the last case expects 0 although the runs before it waited
    // 2 and 3 times.
    ASSERT_EQ(platform.processWaits.size(), c.waits) << c.exitCodes.size();
    for (const DWORD wait : platform.processWaits) EXPECT_EQ(wait, 200u);
    EXPECT_EQ(platform.programStarts.back().file, L"tool.exe");
    EXPECT_EQ(platform.programStarts.back().parameters, L"-a b");
    // Pauses must be balanced however the wait ended, or the frame would stay stopped.
    EXPECT_EQ(State().pauseCount, 0);
    // The paused span does not count as run time.
    EXPECT_EQ(State().runStartTime - base, 200u * c.waits) << c.exitCodes.size();
    EXPECT_TRUE(ProcessClosed());
  }
}

TEST_F(ProgramRuns, ServiceSlot15AnswersWhetherTheProgramStarted) {
  // The service is called without a run header of its own and takes the global one, so the test
  // installs its header and puts the old one back before the fixture goes away. The checks in
  // between are EXPECT, not ASSERT, so a failure still reaches the restore.
  RunHeader* const previous = player::Globals().runHeader;
  player::Globals().runHeader = &header;
  const std::vector<std::byte> parameter = ProgramBytes(0, L"viewer.exe", L"");
  const Word data = reinterpret_cast<Word>(parameter.data() + 4);
  // The answer is 0 for a started program and 1 for a failure.
  EXPECT_EQ(player::ExecuteProgram(nullptr, 0, data), 0);
  EXPECT_EQ(platform.programStarts.back().file, L"viewer.exe");
  platform.programStartFails = true;
  EXPECT_EQ(player::ExecuteProgram(nullptr, 0, data), 1);
  EXPECT_EQ(player::ExecuteProgram(nullptr, 0, 0), 1) << "no request";
  // The failed start was still handed to the shell and counts; the null request never got that
  // far.
  EXPECT_EQ(platform.programStarts.size(), 2u);
  // A failed start in an action: nothing else happens.
  Act(Record(kSpecial, 2, {tools::ProgramParameter(player::kProgramWait, L"missing.exe", L"")}));
  // The record asks for a wait, but a failed start leaves no process to wait for, so the frame
  // must not be paused either.
  EXPECT_TRUE(platform.processWaits.empty());
  EXPECT_EQ(State().pauseCount, 0);
  player::Globals().runHeader = previous;
}

}  // namespace
}  // namespace qvx::test
