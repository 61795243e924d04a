/*
 * Runs a packed copy of the player as a child process and checks its plug-in calls, its exit code
 * and what it leaves on disk. The copy is built in two steps, application data first and modules
 * after it. The log variable and a private TMP folder must be set before the child starts, because
 * it inherits the environment. Both the log and the folder are examined once the process has
 * ended.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "appdata/application_builder.h"
#include "appdata/packed_modules.h"
#include "appdata/program_stamp.h"
#include "player/objects/probe_log.h"
#include "shell/program_options.h"
#include "support/quit_when_shown.h"

namespace qvx::player {
namespace {

// The calls without the addresses they name.
std::vector<std::string> WithoutAddresses(std::vector<std::string> lines) {
  for (std::string& line : lines) {
    for (const char* call : {"StartApp ", "EndApp ", "StartFrame ", "EndFrame "}) {
      const std::size_t at = line.find(call);
      if (at == std::string::npos) continue;
      const std::size_t address = at + std::string(call).size();
      const std::size_t end = line.find(' ', address);
      // Erases the space before the address together with the address, so "full StartFrame 1234 0"
      // becomes "full StartFrame 0". When nothing follows the address, the rest of the line goes:
      // "full StartApp 1234" becomes "full StartApp".
      line.erase(address - 1, end == std::string::npos ? std::string::npos : end - address + 1);
    }
  }
  return lines;
}

// What a folder holds, its sub-folders' contents included.
std::vector<std::wstring> FolderContents(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
  // A folder that cannot be listed gives the same empty result as an empty one.
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    // Following these two entries would make the recursion revisit the same folders.
    if (name == L"." || name == L"..") continue;
    names.push_back(name);
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      for (const std::wstring& inner : FolderContents(folder + L"\\" + name)) names.push_back(name + L"\\" + inner);
    }
  } while (FindNextFileW(find, &found));
  FindClose(find);
  return names;
}

// A copy of the program carrying an application that lists a plug-in and
// the plug-in itself, as the authoring tool builds a stand-alone game: the
// plug-in is written into a temporary folder, loaded from there, called
// through the application's run and removed with the folder at exit.
TEST(PackedProgram, RunsTheApplicationWithThePlugInPackedBesideIt) {
  const std::vector<std::uint8_t> program = tools::ReadWholeFile(ProgramFolder() + L"\\qvxplay.exe");
  const std::vector<std::uint8_t> plugin = tools::ReadWholeFile(test::ProbeFolder() + L"\\probe_full.zpx");
  ASSERT_FALSE(program.empty());
  ASSERT_FALSE(plugin.empty());
  tools::ApplicationSpec spec;
  spec.extensionSlots = 1;
  spec.extensions = {{0, L"probe_full", L"two"}};
  const auto withData = tools::AppendToProgram(program, tools::WriteApplication(spec).bytes());
  ASSERT_TRUE(withData);
  const auto packed = tools::PackModules(*withData, {{L"probe_full.zpx", plugin, tools::kCompressedBody}});
  ASSERT_TRUE(packed);
  // Beside the runtime library it imports.
  const std::wstring copy = ProgramFolder() + L"\\packed-" + std::to_wstring(GetCurrentProcessId()) + L".exe";
  ASSERT_TRUE(tools::WriteWholeFile(copy, *packed));

  test::ProbeLog log;
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  // The process id keeps test processes running at the same time out of each other's folder.
  const std::wstring tmp = std::wstring(temp) + L"qvx-packed-" + std::to_wstring(GetCurrentProcessId());
  CreateDirectoryW(tmp.c_str(), nullptr);
  // Zeroed so that an unset TMP leaves an empty string, which later tells the restore to remove
  // the variable instead of setting it.
  wchar_t savedTmp[MAX_PATH] = {};
  GetEnvironmentVariableW(L"TMP", savedTmp, MAX_PATH);
  SetEnvironmentVariableW(L"TMP", tmp.c_str());

  // CreateProcessW may write to its command line, so it needs a modifiable buffer. The quotes keep
  // a path with spaces in one piece.
  std::wstring line = L"\"" + copy + L"\" /R0";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const bool started =
      CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
  // The child already has its own copy of the environment, so this process can restore its TMP at
  // once, even if the start failed.
  SetEnvironmentVariableW(L"TMP", savedTmp[0] ? savedTmp : nullptr);
  ASSERT_TRUE(started);
  {
    test::QuitWhenShown quit(process.dwProcessId);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
    EXPECT_TRUE(quit.Posted());
  }
  // Starts as a failure, so an exit code that cannot be read does not pass for 0.
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // Windows refuses to delete the image of a running program, so this comes after the wait.
  DeleteFileW(copy.c_str());

  EXPECT_EQ(code, 0u);
  EXPECT_EQ(WithoutAddresses(log.Take()),
            (std::vector<std::string>{"full Initialize 0", "full GetInfos 8", "full GetRunObjectInfos two",
                                      "full StartApp", "full StartFrame 0", "full EndFrame 0", "full EndApp",
                                      "full Free"}));
  EXPECT_EQ(FolderContents(tmp), std::vector<std::wstring>{}) << "the extracted plug-in and its folder are gone";
  RemoveDirectoryW(tmp.c_str());
}

}  // namespace
}  // namespace qvx::player
