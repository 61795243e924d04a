/*
 * Checks how a file becomes a launch plan and what happens when the plan is run. The first tests
 * only plan: they compare program, command line and folder, and feed the line to the runtime's own
 * parser. The next tells stand-alone programs from other files, which decides how a file is
 * planned. The ProgramRun tests then start real processes under a watch and judge the outcome by
 * failure text, exit code, message count and whether quit was posted. They need the built programs
 * in the program folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appdata/application_builder.h"
#include "appdata/application_data_writer.h"
#include "appdata/program_stamp.h"
#include "library/services/temp_file.h"
#include "playcheck/program_launch.h"
#include "shell/program_options.h"

namespace qvx::tools {
namespace {

// Used for planning alone, so the expected command lines can be written out; tests that read or
// start the runtime take Runtime() instead.
const std::wstring kRuntime = L"C:\\qvx\\bin\\qvxplay.exe";

std::wstring Runtime() { return player::ProgramFolder() + L"\\qvxplay.exe"; }

// The smallest input these tests need: two frames with default settings, as the bytes of an
// application file.
std::vector<std::uint8_t> TwoFrames() {
  ApplicationSpec spec;
  spec.frames.resize(2);
  return WriteApplication(spec).bytes();
}

// A file handed to the runtime is read by the runtime's own parser as the
// application file, and as the source whose folder the run starts in.
TEST(ProgramLaunch, AFileIsHandedToTheRuntimeOnACommandLineItReadsBack) {
  const std::wstring file = L"D:\\my games\\two frames.kdn";
  std::wstring refusal;
  const auto plan = PlanLaunch(kRuntime, file, false, refusal);
  ASSERT_TRUE(plan) << testing::PrintToString(refusal);
  EXPECT_EQ(plan->program, kRuntime);
  EXPECT_EQ(plan->commandLine,
            L"\"C:\\qvx\\bin\\qvxplay.exe\" /SF \"D:\\my games\\two frames.kdn\" /F \"D:\\my games\\two frames.kdn\"");
  EXPECT_EQ(plan->folder, L"D:\\my games");

  // Parsing fills the options shared by the whole process. They are copied and reset before the
  // checks, so a failed check leaves nothing behind for later tests.
  player::ParseCommandLine(player::SkipProgramName(plan->commandLine.c_str()));
  const player::ProgramOptions options = player::Options();
  player::Options() = player::ProgramOptions{};
  EXPECT_EQ(options.applicationFile, file);
  EXPECT_EQ(options.sourceProgram, file);
}

TEST(ProgramLaunch, AStandAloneProgramRunsAsItIsInItsOwnFolder) {
  std::wstring refusal;
  const auto plan = PlanLaunch(kRuntime, L"D:\\game.exe", true, refusal);
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->program, L"D:\\game.exe");
  EXPECT_EQ(plan->commandLine, L"\"D:\\game.exe\"");
  EXPECT_EQ(plan->folder, L"D:\\") << "a drive root keeps its backslash";
}

// The program reads at most 259 characters of a path, between quotes.
TEST(ProgramLaunch, APathTheCommandLineCannotCarryWholeIsRefused) {
  // 3 characters of drive, 252 of name and 4 of extension make 259, the longest accepted; the next
  // case adds one more.
  const std::wstring longest = L"D:\\" + std::wstring(252, L'a') + L".kdn";
  ASSERT_EQ(longest.size(), 259u);
  // A quote in either path would end its quoted argument early, so both the runtime and the file
  // are tried with one. The last case has no folder to start in.
  const struct {
    std::wstring runtime;
    std::wstring file;
    bool accepted;
  } cases[] = {
      {kRuntime, longest, true},
      {kRuntime, longest + L"x", false},
      {kRuntime, L"D:\\say \"hi\".kdn", false},
      {L"C:\\q\"vx\\qvxplay.exe", L"D:\\a.kdn", false},
      {kRuntime, L"a.kdn", false},
  };
  for (const auto& c : cases) {
    std::wstring refusal;
    EXPECT_EQ(PlanLaunch(c.runtime, c.file, false, refusal).has_value(), c.accepted) << testing::PrintToString(c.file);
    // A plan and a refusal exclude each other: the text stays empty exactly when there is a plan.
    EXPECT_EQ(refusal.empty(), c.accepted) << testing::PrintToString(c.file);
  }
}

TEST(ProgramLaunch, OnlyAProgramWithDataAppendedIsStandAlone) {
  const std::vector<std::uint8_t> program = ReadWholeFile(Runtime());
  ASSERT_FALSE(program.empty());
  const std::vector<std::uint8_t> data = TwoFrames();
  // The same program bytes are tried with and without data, and the same data without a program,
  // so neither part alone can account for the result.
  const test::TempFile standAlone(*AppendToProgram(program, data));
  const test::TempFile plainProgram(program);
  const test::TempFile applicationData(data);
  const test::TempFile empty;
  EXPECT_TRUE(IsStandAloneProgram(standAlone.path()));
  EXPECT_FALSE(IsStandAloneProgram(plainProgram.path())) << "no data appended";
  EXPECT_FALSE(IsStandAloneProgram(applicationData.path()));
  EXPECT_FALSE(IsStandAloneProgram(empty.path()));
  EXPECT_FALSE(IsStandAloneProgram(empty.path() + L".missing"));
}

// The runtime itself, started on files: its message boxes reach the
// watch and are dismissed, and the quit command ends a shown application.
class ProgramRun : public ::testing::Test {
 protected:
  // Classifies the file, plans its launch and runs it. The refusal check is an EXPECT because
  // ASSERT cannot be used in a function that returns a value; a refused plan yields an empty
  // outcome. Without quitWithin, the program has to end by itself.
  RunOutcome Play(const std::wstring& file, std::optional<DWORD> quitWithin = std::nullopt) {
    std::wstring refusal;
    const auto plan = PlanLaunch(Runtime(), file, IsStandAloneProgram(file), refusal);
    EXPECT_TRUE(plan) << testing::PrintToString(refusal);
    if (!plan) return {};
    RunWatch watch;
    watch.onMessage = [this](const std::wstring& text) { messages.push_back(text); };
    watch.quitWithin = quitWithin;
    return RunProgram(*plan, player::ProgramFolder(), watch);
  }

  // Texts of the boxes seen by the watch, in order. They add up over several Play calls in one
  // test; each test starts with a new, empty fixture.
  std::vector<std::wstring> messages;
};

TEST_F(ProgramRun, AFileThatIsNoApplicationGivesTheProgramsMessageAndEnds) {
  const test::TempFile notAnApplication(test::Pattern(64));
  const RunOutcome outcome = Play(notAnApplication.path());
  EXPECT_TRUE(outcome.failure.empty()) << testing::PrintToString(outcome.failure);
  // With exit code 0 here too, the message is what tells this run from a successful one.
  EXPECT_EQ(outcome.exitCode, 0u) << "the program ends its start-up failures with 0";
  EXPECT_EQ(outcome.messages, 1);
  EXPECT_EQ(messages, std::vector<std::wstring>{L"This is not an application file!"});
}

TEST_F(ProgramRun, AnApplicationFileAndAStandAloneCopyEndOnTheQuitCommand) {
  const test::TempFile data(TwoFrames());
  const test::TempFile standAlone(*AppendToProgram(ReadWholeFile(Runtime()), TwoFrames()));
  for (const std::wstring& file : {data.path(), standAlone.path()}) {
    const RunOutcome outcome = Play(file, 30000);
    EXPECT_TRUE(outcome.failure.empty()) << testing::PrintToString(outcome.failure);
    EXPECT_TRUE(outcome.quitPosted);
    EXPECT_EQ(outcome.exitCode, 0u);
    EXPECT_EQ(outcome.messages, 0) << testing::PrintToString(messages);
  }
}

// A program that shows a window of another kind is ended once the time is out.
TEST_F(ProgramRun, AProgramWhoseWindowNeverShowsIsEndedByTheWatch) {
  const std::wstring other = player::ProgramFolder() + L"\\qvxplaycheck.exe";
  // Built by hand, since PlanLaunch would put the program's file, not these arguments, on the
  // line.
  const LaunchPlan plan{other, L"\"" + other + L"\" show 3070B0 64 48", player::ProgramFolder()};
  RunWatch watch;
  watch.quitWithin = 1000;
  const DWORD start = GetTickCount();
  const RunOutcome outcome = RunProgram(plan, player::ProgramFolder(), watch);
  EXPECT_EQ(outcome.failure, L"the program's window did not show within 1000 ms");
  EXPECT_FALSE(outcome.exitCode) << "ended by the watch";
  EXPECT_FALSE(outcome.quitPosted);
  // Unsigned subtraction stays right even if the tick count wraps during the run. The limit is
  // generous for slow machines yet shows that the watch did not wait on.
  EXPECT_LT(GetTickCount() - start, 20000u);
}

TEST_F(ProgramRun, AProgramThatCannotStartIsAFailure) {
  const std::wstring missing = player::ProgramFolder() + L"\\missing.exe";
  const RunOutcome outcome = RunProgram({missing, L"\"" + missing + L"\"", player::ProgramFolder()}, player::ProgramFolder(), {});
  // rfind from position 0 tests for a prefix, so whatever follows the path in the text is left
  // open.
  EXPECT_EQ(outcome.failure.rfind(L"cannot start " + missing, 0), 0u) << testing::PrintToString(outcome.failure);
  EXPECT_FALSE(outcome.exitCode);
}

}  // namespace
}  // namespace qvx::tools
