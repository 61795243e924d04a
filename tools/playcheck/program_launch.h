// Starting the runtime program on an application file with an exact
// command line, and watching the run: how scripts/play plays a file.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace qvx::tools {

struct LaunchPlan {
  std::wstring program;      // the file started
  std::wstring commandLine;  // exactly as the program reads it
  std::wstring folder;       // the application's folder: the run starts there
};

// The folder part of a full path; a drive root keeps its backslash. Empty
// for a path without a folder.
std::wstring FolderOf(const std::wstring& path);

// Whether the file is a program with application data appended to it.
bool IsStandAloneProgram(const std::wstring& path);

// What playing the file takes. A stand-alone program runs as it is. Any
// other file goes to the runtime, which reads an application file ("/F")
// only behind a source program ("/SF \"...\""); the file is its own source,
// so the run starts in the file's folder, the folder its stored paths are
// relocated into, and the runtime's own folder holds its plug-ins. Both
// paths must be full. Nothing, with the reason, for a path the program's
// command line cannot carry whole.
std::optional<LaunchPlan> PlanLaunch(const std::wstring& runtime, const std::wstring& file, bool standAlone,
                                     std::wstring& refusal);

struct RunWatch {
  // Called with each message box's text; the box is then dismissed.
  std::function<void(const std::wstring&)> onMessage;
  // When set, the program's window must show within this time, then gets
  // the quit command, and the program must end within it again.
  std::optional<DWORD> quitWithin;
};

struct RunOutcome {
  std::optional<DWORD> exitCode;  // nothing when it did not start or was ended
  int messages = 0;
  bool quitPosted = false;
  std::wstring failure;  // why the watch ended the run, or could not start it
};

// Starts the plan's program, with the folder of `libraryFolder` searched
// for the runtime library after the program's own, and watches it to the end.
RunOutcome RunProgram(const LaunchPlan& plan, const std::wstring& libraryFolder, const RunWatch& watch);

}  // namespace qvx::tools
