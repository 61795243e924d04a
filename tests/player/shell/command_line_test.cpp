/*
 * Checks how a command line becomes program options, a data offset and stamp flags.
 * ParseCommandLine handles runtime switches up to the last "/SF" with a quoted argument, and from
 * there on a source part that names the source program and the application file. SkipProgramName,
 * FindSourceSwitch and ReadSwitchArgument are also tested directly. Options and stamp are global,
 * so the fixture resets the first and restores the second around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "library/services/temp_file.h"
#include "shell/exe_stamp.h"
#include "shell/program_options.h"

namespace qvx::player {
namespace {

// Each test parses into fresh options and leaves the stamp as it found it.
class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Options() = ProgramOptions{};
    savedOffset_ = StampedDataOffset();
    savedFlags_ = StampFlags();
  }
  void TearDown() override {
    Options() = ProgramOptions{};
    SetStampedDataOffset(savedOffset_);
    SetStampFlags(savedFlags_);
  }

 private:
  std::uint32_t savedOffset_ = 0;
  std::uint32_t savedFlags_ = 0;
};

// A pointer to a member lets one table check different options with the same loop.
struct FlagCase {
  const wchar_t* line;
  bool ProgramOptions::*flag;
  bool set;
};

TEST_F(CommandLineTest, SwitchesMatchTheirFirstLetterCaselessTheSecondExactlyAndMustEndWhereTheyMust) {
  // The rows come in pairs that differ in one respect. "/NOF/NOK" loses the first switch, which
  // has to end at a blank or at the end of the line, but the search goes on at the next slash and
  // finds "/NOK". "x /NOF" sets nothing because the line does not begin with a switch, whereas the
  // argument of an unknown switch such as "/X" is skipped.
  const FlagCase cases[] = {
      {L"/NOF", &ProgramOptions::ignoreApplicationDisplayMode, true},
      {L"/nOF", &ProgramOptions::ignoreApplicationDisplayMode, true},
      {L"-NOf", &ProgramOptions::ignoreApplicationDisplayMode, true},
      {L"/NoF", &ProgramOptions::ignoreApplicationDisplayMode, false},
      {L"/NOFx", &ProgramOptions::ignoreApplicationDisplayMode, false},
      {L"/NOF/NOK", &ProgramOptions::ignoreApplicationDisplayMode, false},
      {L"/NOF/NOK", &ProgramOptions::ignoreFullScreenResolution, true},
      {L"/NOK /NOC", &ProgramOptions::imageBankOption, true},
      {L"/NOX", &ProgramOptions::noCloseCommand, true},
      {L"/NODS", &ProgramOptions::noHardwareSound, true},
      {L"/NODSX", &ProgramOptions::noHardwareSound, false},
      {L"/NOD", &ProgramOptions::noHardwareSound, false},
      {L"/MAC", &ProgramOptions::keepRunningWhileMoved, true},
      {L"/mAc", &ProgramOptions::keepRunningWhileMoved, true},
      {L"/Mac", &ProgramOptions::keepRunningWhileMoved, false},
      {L"/DEBUG", &ProgramOptions::debug, true},
      {L"/Debug", &ProgramOptions::debug, false},
      {L"/DEB", &ProgramOptions::debug, false},
      {L"x /NOF", &ProgramOptions::ignoreApplicationDisplayMode, false},
      {L"/X \"a b\" /NOX", &ProgramOptions::noCloseCommand, true},
      {L"/X unquoted /NOX", &ProgramOptions::noCloseCommand, true},
  };
  for (const FlagCase& c : cases) {
    // Options set by one row would stay set and hide a failure in the next.
    Options() = ProgramOptions{};
    ParseCommandLine(c.line);
    EXPECT_EQ(Options().*c.flag, c.set) << testing::PrintToString(std::wstring(c.line));
  }
}

TEST_F(CommandLineTest, DisplayModeSwitchesForceTheirMode) {
  const struct {
    const wchar_t* line;
    std::uint16_t mode;
  } cases[] = {
      {L"/D3D", 0x10}, {L"/d3d", 0x10}, {L"/D3D8", 0x90}, {L"/DIB3", 3}, {L"/DIB4", 4}, {L"/DIB6", 6},
      {L"/DIB7", 7},   {L"/DIB8", 8},   {L"/DIB5", 0},    {L"/DIB", 0},  {L"/DIBx", 0}, {L"/dIb8", 8},
  };
  // "/DIB" forces a mode whatever follows it: 3, 4, 6, 7 and 8 become the mode itself, while 5, a
  // letter or nothing force mode 0.
  for (const auto& c : cases) {
    Options() = ProgramOptions{};
    ParseCommandLine(c.line);
    EXPECT_TRUE(Options().displayModeForced) << testing::PrintToString(std::wstring(c.line));
    EXPECT_EQ(Options().displayMode, c.mode) << testing::PrintToString(std::wstring(c.line));
  }
  Options() = ProgramOptions{};
  // "/Dib3" fails on its small second letter and "/DX3D" is no known switch, so the mode stays
  // unforced.
  ParseCommandLine(L"/Dib3 /DX3D");
  EXPECT_FALSE(Options().displayModeForced);
}

TEST_F(CommandLineTest, FixedSpeedReportFlagsAndVerticalBlank) {
  ParseCommandLine(L"/MIS1");
  EXPECT_TRUE(Options().fixedSpeedOverridden);
  EXPECT_EQ(Options().fixedSpeed, 1u);
  // The options are not reset in between, so the 0 has to replace the 1 set by the line before.
  ParseCommandLine(L"/mIs0");
  EXPECT_EQ(Options().fixedSpeed, 0u);
  Options() = ProgramOptions{};
  ParseCommandLine(L"/MIS2");
  EXPECT_FALSE(Options().fixedSpeedOverridden);

  ParseCommandLine(L"/R0");
  EXPECT_FALSE(ReportsErrors());
  // A later "/R" undoes "/R0", and so does "/Rx": only a 0 after the letter turns reporting off.
  ParseCommandLine(L"/R0 /R");
  EXPECT_TRUE(ReportsErrors());
  ParseCommandLine(L"/R0 /Rx");
  EXPECT_TRUE(ReportsErrors());
  ParseCommandLine(L"/R0");
  ParseCommandLine(L"");
  EXPECT_TRUE(ReportsErrors()) << "every parse starts with the report bit set";

  // Starts from no flags, so the comparison also shows that "/VSYNC" sets no other bit.
  SetStampFlags(0);
  ParseCommandLine(L"/VSYNC");
  EXPECT_EQ(StampFlags(), kStampWaitForVerticalBlank);
}

TEST_F(CommandLineTest, TheProgramNameIsSkippedAsOneWordEvenWithBlanks) {
  const struct {
    const wchar_t* line;
    const wchar_t* tail;
  } cases[] = {
      {L"\"C:\\Program Files\\qvxplay.exe\" /R0", L" /R0"},
      {L"qvxplay.exe /R0", L"/R0"},
      {L"qvxplay.exe", L"qvxplay.exe"},
      {L"\"C:\\no closing quote /R0", L"\"C:\\no closing quote /R0"},
  };
  // After a quoted name the tail keeps its leading blank; after an unquoted one the blank is
  // dropped. Without a blank or a closing quote there is nothing to skip, and the whole line comes
  // back.
  for (const auto& c : cases) EXPECT_STREQ(SkipProgramName(c.line), c.tail);
  ParseCommandLine(SkipProgramName(L"\"C:\\Program Files\\qvxplay.exe\" /R0"));
  EXPECT_FALSE(ReportsErrors());
}

TEST_F(CommandLineTest, OnlyTheLastQuotedSourceSwitchStartsTheSourcePart) {
  const std::wstring line = L"/F \"first.dat\" /sf \"a\" /NOX /SF \"b\" /F \"app.dat\"";
  EXPECT_EQ(FindSourceSwitch(line), line.find(L"/SF \"b\""));
  // The result for "none found" is the length of the line, here 5, so the whole line counts as
  // runtime switches.
  EXPECT_EQ(FindSourceSwitch(L"/SF b"), 5u) << "an unquoted argument starts nothing";
  ParseCommandLine(line.c_str());
  // The "/F" with "first.dat" stands before the source part and is passed over; the one after the
  // last "/SF" names the application.
  EXPECT_EQ(Options().applicationFile, L"app.dat");
  EXPECT_EQ(Options().sourceProgram, L"b");
  EXPECT_TRUE(Options().sourceProgramNamed);
  EXPECT_EQ(Options().extensionFolder, ProgramFolder());
  EXPECT_FALSE(Options().temporaryExtensionFolder);

  // An "/F" before the source part is a runtime switch: skipped with its argument.
  Options() = ProgramOptions{};
  ParseCommandLine(L"/F \"x.dat\" /NOX");
  EXPECT_FALSE(Options().applicationFile);
  EXPECT_TRUE(Options().noCloseCommand);
}

// "/SO n" reads the stamp at byte n of the source program: a stored data
// offset d becomes d + n - 32, a stored 0 stays 0, and a file that cannot
// give 32 bytes there leaves the stamp alone.
TEST_F(CommandLineTest, StampOffsetOfTheSourceProgram) {
  const struct {
    std::uint32_t stored;
    std::size_t fileSize;
    std::uint32_t result;
  } cases[] = {{5000, 1032, 5968}, {0, 1032, 0}, {5000, 1031, 77}};
  // With n = 1000 the stored 5000 becomes 5000 + 1000 - 32 = 5968. A file of 1032 bytes just holds
  // the stamp, while one of 1031 is a byte short, so the offset stays at the 77 set beforehand.
  for (const auto& c : cases) {
    test::Bytes bytes(c.fileSize, 0xAB);
    ExeStampRecord stamp{kExeStampMarker, 0, kExeStampMarker2, 0, c.stored, 0, 0, {0, 0}};
    // Copies no more of the stamp than the file has room for, which cuts off its last byte in the
    // short case.
    std::memcpy(bytes.data() + 1000, &stamp, std::min<std::size_t>(sizeof stamp, c.fileSize - 1000));
    test::TempFile program(bytes);
    SetStampedDataOffset(77);
    Options() = ProgramOptions{};
    ParseCommandLine((L"/SF \"" + program.path() + L"\" /SO 1000").c_str());
    EXPECT_EQ(StampedDataOffset(), c.result) << c.stored << " " << c.fileSize;
  }
  SetStampedDataOffset(77);
  ParseCommandLine(L"/SF \"C:\\missing\\game.exe\" /SO 1000");
  EXPECT_EQ(StampedDataOffset(), 77u);
}

TEST_F(CommandLineTest, SwitchArgumentsAreAlwaysTerminatedAndCutToTheirRoom) {
  // Room for five characters and the terminator.
  wchar_t buffer[6];
  const wchar_t* quoted = L"  \"a b c d e f\" rest";
  // Leading blanks are skipped and the text is cut to "a b c", but reading goes on to the closing
  // quote, so the rest of a long argument is not taken for switches.
  EXPECT_STREQ(ReadSwitchArgument(quoted, buffer, 6), L" rest");
  EXPECT_STREQ(buffer, L"a b c");
  EXPECT_STREQ(ReadSwitchArgument(L"abcdefgh next", buffer, 6), L" next");
  EXPECT_STREQ(buffer, L"abcde");
  // An argument without a closing quote runs to the end of the line.
  EXPECT_STREQ(ReadSwitchArgument(L"\"open", buffer, 6), L"");
  EXPECT_STREQ(buffer, L"open");
  EXPECT_STREQ(ReadSwitchArgument(L"", buffer, 6), L"");
  EXPECT_STREQ(buffer, L"");
}

}  // namespace
}  // namespace qvx::player
