/*
 * Runs start-up and teardown inside the test process, then starts and loads the built program
 * itself. ProgramMain gets a command line, and the tests look at what it leaves behind: windows,
 * window classes, message boxes, atoms and globals. That state belongs to the whole process, so
 * the fixture resets the options, the program state and the display modes after each test. The
 * window classes outlast ProgramMain and have to be unregistered before they can be registered
 * again.
 */
#include <gtest/gtest.h>

#include <string>

#include "appdata/application_builder.h"
#include "library/services/temp_file.h"
#include "player/shell/test_application.h"
#include "player/shell/test_window.h"
#include "shell/current_application.h"
#include "shell/exe_stamp.h"
#include "shell/program_main.h"
#include "shell/program_options.h"
#include "shell/program_state.h"
#include "shell/window_classes.h"
#include "support/quit_when_shown.h"

namespace qvx::player {
namespace {

BOOL CALLBACK CountWindow(HWND, LPARAM counter) {
  // The counter travels through the LPARAM, and returning TRUE keeps the enumeration going.
  ++*reinterpret_cast<int*>(counter);
  return TRUE;
}

// Counts the top-level windows of this thread, so 0 after ProgramMain means that it left none
// open.
int ThreadWindows() {
  int count = 0;
  EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&count));
  return count;
}

bool ClassInfo(const wchar_t* name, WNDCLASSEXW& info) {
  info = WNDCLASSEXW{};
  info.cbSize = sizeof info;
  return GetClassInfoExW(GetModuleHandleW(nullptr), name, &info);
}

bool ClassRegistered(const wchar_t* name) {
  WNDCLASSEXW info;
  return ClassInfo(name, info);
}

// Start-up in this process, with the purge of earlier runs pointed at a
// folder of the test's own.
class ProgramMainTest : public ::testing::Test {
 protected:
  ProgramMainTest() {
    GetEnvironmentVariableW(L"TMP", savedTmp_, MAX_PATH);
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    // The process id keeps test runs that go on at the same time out of each other's folder.
    tmp_ = std::wstring(folder) + L"qvx-main-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(tmp_.c_str(), nullptr);
    SetEnvironmentVariableW(L"TMP", tmp_.c_str());
  }
  ~ProgramMainTest() override {
    // The saved value stays empty when TMP was not set, and passing null then removes the variable
    // again.
    SetEnvironmentVariableW(L"TMP", savedTmp_[0] ? savedTmp_ : nullptr);
    RemoveDirectoryW(tmp_.c_str());
    // The results are ignored, since a test need not have registered the classes.
    UnregisterClassW(kMainWindowClass, GetModuleHandleW(nullptr));
    UnregisterClassW(kFrameWindowClass, GetModuleHandleW(nullptr));
    Options() = ProgramOptions{};
    Program() = ProgramState{};
    Globals().displayMode = 0;
    Globals().displayModePrivate = 0;
  }

  test::FakePlatform platform;

 private:
  wchar_t savedTmp_[MAX_PATH] = {};
  std::wstring tmp_;
};

TEST_F(ProgramMainTest, WithoutApplicationDataTheProgramEndsAtOnceWithoutAWindow) {
  // The test program must carry no stamped data: with an offset set, start-up would go on past the
  // point checked here.
  ASSERT_EQ(StampedDataOffset(), 0u);
  EXPECT_EQ(ProgramMain(GetModuleHandleW(nullptr), nullptr, L"\"C:\\Program Files\\qvxplay.exe\" /NOX", SW_SHOW), 0);
  EXPECT_EQ(ThreadWindows(), 0);
  EXPECT_FALSE(ClassRegistered(kMainWindowClass)) << "nothing past the check for data";
  EXPECT_TRUE(platform.messageBoxes.empty());
  EXPECT_TRUE(Options().programFolder.empty()) << "the teardown freed the program folder";
}

// With a file named, or data appended to the program, start-up goes on
// until the application opens; the failure is shown only while the report
// flags ask for it, and the teardown undoes the rest.
TEST_F(ProgramMainTest, AStartUpFailureIsReportedUnlessSilencedAndTornDown) {
  // The second line differs from the first only in /R0, which takes the message away. The third
  // names no file but claims data at offset 0x1000 of the running program, where no application is
  // found, so its message is a different one.
  const struct {
    const wchar_t* line;
    std::uint32_t stampedOffset;
    std::size_t boxes;
    const wchar_t* message;
  } cases[] = {
      {L"qvxplay.exe /SF \"C:\\games\\game.exe\" /F \"C:\\games\\game.dat\"", 0, 1,
       L"C:\\games\\game.dat : Error while opening file."},
      {L"qvxplay.exe /R0 /SF \"C:\\games\\game.exe\" /F \"C:\\games\\game.dat\"", 0, 0, L""},
      {L"qvxplay.exe", 0x1000, 1, L"This is not an application file!"},
  };
  for (const auto& c : cases) {
    platform.messageBoxes.clear();
    SetStampedDataOffset(c.stampedOffset);
    EXPECT_EQ(ProgramMain(GetModuleHandleW(nullptr), nullptr, c.line, SW_SHOW), 0);
    // Put back at once, so that the next case and the later tests see a program without data.
    SetStampedDataOffset(0);
    ASSERT_EQ(platform.messageBoxes.size(), c.boxes);
    if (c.boxes) {
      EXPECT_EQ(platform.messageBoxes[0], c.message);
    }
    EXPECT_EQ(ThreadWindows(), 0);
    EXPECT_EQ(Globals().mediaApp, nullptr) << "destroyed at teardown";
    EXPECT_TRUE(ClassRegistered(kMainWindowClass));
    EXPECT_TRUE(ClassRegistered(kFrameWindowClass));
    EXPECT_EQ(Globals().soundFlags, kSoundSamplesOn | kSoundMusicOn);
    EXPECT_EQ(Atoms().krdp, 0) << "atoms are deleted at teardown";
    EXPECT_EQ(Atoms().knum, 0);
    EXPECT_FALSE(Options().applicationFile);
    EXPECT_FALSE(Options().sourceProgram);
    EXPECT_FALSE(Options().extensionFolder);
    // The classes are still registered at this point. Registering them again in the next pass
    // would be refused with error 23, and start-up would fail for a reason other than the one
    // under test.
    UnregisterClassW(kMainWindowClass, GetModuleHandleW(nullptr));
    UnregisterClassW(kFrameWindowClass, GetModuleHandleW(nullptr));
  }
}

TEST_F(ProgramMainTest, AnApplicationOpensRunsToItsEndAndIsTornDownWithNothingLeft) {
  // An application built from the default specification is enough to open and run.
  const test::TempFile file(tools::WriteApplication(tools::ApplicationSpec{}).bytes());
  const std::wstring line = L"qvxplay.exe /SF \"" + ProgramFileName() + L"\" /F \"" + file.path() + L"\"";
  // Has to be in place before ProgramMain, which returns only when the run has ended.
  test::QuitWhenShown quit;
  EXPECT_EQ(ProgramMain(GetModuleHandleW(nullptr), nullptr, line.c_str(), SW_SHOW), 0);
  EXPECT_TRUE(quit.Posted()) << "the frame ran until its window was shown and quit";
  EXPECT_TRUE(platform.messageBoxes.empty()) << testing::PrintToString(platform.messageBoxes);
  EXPECT_EQ(ThreadWindows(), 0);
  EXPECT_EQ(OpenApplicationCount(), 0);
  EXPECT_EQ(CurrentApplication(), nullptr);
  EXPECT_EQ(Globals().mediaApp, nullptr);
  EXPECT_EQ(Globals().mainWindow, nullptr);
}

// The library answers the creation of its application object with the
// object, or with a failure code of 32 or less: 1 is error 15, the others
// error 23.
TEST(MediaAppStart, ResultsUpTo32AreFailuresAndOneIsItsOwn) {
  const struct {
    std::uintptr_t result;
    std::int32_t error;
  } cases[] = {{0, 23}, {1, 15}, {2, 23}, {31, 23}, {32, 23}, {33, 0}, {0x10000, 0}};
  for (const auto& c : cases) EXPECT_EQ(MediaAppStartError(c.result), c.error) << c.result;
}

TEST_F(ProgramMainTest, WindowClassesHaveTheirStylesAndExtraBytes) {
  ASSERT_EQ(RegisterWindowClasses(), 0);
  for (const wchar_t* name : {kMainWindowClass, kFrameWindowClass}) {
    WNDCLASSEXW info;
    ASSERT_TRUE(ClassInfo(name, info));
    EXPECT_EQ(info.style, static_cast<UINT>(CS_OWNDC | CS_DBLCLKS));
    EXPECT_EQ(info.cbWndExtra, kWindowExtraBytes);
    EXPECT_EQ(info.cbClsExtra, 0);
    EXPECT_EQ(info.hbrBackground, nullptr);
    EXPECT_EQ(info.hCursor, nullptr);
    // Only the main window's class has an icon. Comparing the pointers is enough, because the
    // loop's list holds the very constants.
    EXPECT_EQ(info.hIcon != nullptr, name == kMainWindowClass);
  }
  EXPECT_EQ(Options().sourceProgram, ProgramFileName()) << "the program itself when no source was named";
  // The source program is filled in by default, but it is not recorded as one the user named.
  EXPECT_FALSE(Options().sourceProgramNamed);
  // The classes from the first call are still there; the destructor removes them.
  EXPECT_EQ(RegisterWindowClasses(), 23) << "a class registered twice is refused";
}

TEST_F(ProgramMainTest, AScreenSaverWindowIsSeenAsAnotherRuntime) {
  // The window's class name alone is what makes it count as a screen saver, and the window exists
  // only for this test.
  const test::TestWindow saver(L"windowsscreensaverclass");
  EXPECT_TRUE(AnotherRuntimeOrScreenSaverRuns());
}

// The program itself, as a user starts it.
TEST(Program, StartedWithNothingItExitsWithZero) {
  // The second run names a missing file. With /R0 the failure stays silent; a message box would
  // wait for a user and hold up the process.
  for (std::wstring arguments : {L"", L" /R0 /F \"missing.dat\""}) {
    // The string is a changeable copy because CreateProcessW may write to its command line. The
    // quotes keep a folder with spaces in one piece.
    std::wstring line = L"\"" + ProgramFolder() + L"\\qvxplay.exe\"" + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
    // Starting from 1 means that a failed query cannot pass for an exit code of 0.
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    EXPECT_EQ(code, 0u) << testing::PrintToString(line);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}

TEST(Program, ExportsTheRequestsForTheHighPerformanceGraphicsProcessor) {
  // This flag maps the program without running its entry point or loading the libraries it needs,
  // which is enough to look up exports and read their values.
  HMODULE program = LoadLibraryExW((ProgramFolder() + L"\\qvxplay.exe").c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
  ASSERT_NE(program, nullptr);
  for (const char* name : {"NvOptimusEnablement", "AmdPowerXpressRequestHighPerformance"}) {
    // The exports are variables, not functions, so the address found is read as a DWORD.
    const auto* value = reinterpret_cast<const DWORD*>(GetProcAddress(program, name));
    ASSERT_NE(value, nullptr) << name;
    EXPECT_EQ(*value, 1u) << name;
  }
  FreeLibrary(program);
}

}  // namespace
}  // namespace qvx::player
