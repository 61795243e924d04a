// The parts of the application's path, an embedded file's temporary copy,
// and the program's command line.
#include <windows.h>

#include "events/special/command_line_switches.h"
#include "events/special/expression_arguments.h"
#include "events/special/expression_library.h"
#include "runner/application/application_loader.h"
#include "runner/data/paths.h"

namespace qvx::player {

namespace {

template <std::int32_t Part>
void PutPathPart(RunHeader& header) {
  wchar_t path[MAX_PATH];
  GetApplicationPathPart(Part, path);
  // The buffer is gone when this function returns, so its text goes out through PutNewText and not
  // PutLastingText.
  PutNewText(header, path);
}

// The process's whole command line, program name included; the empty text replaces a null, so the
// callers need no test of their own.
const wchar_t* CommandLine() {
  const wchar_t* line = GetCommandLineW();
  return line ? line : kEmptyText;
}

}  // namespace

void DriveExpression(RunHeader& header) { PutPathPart<kPathDrive>(header); }
void FolderExpression(RunHeader& header) { PutPathPart<kPathFolder>(header); }
void DriveAndFolderExpression(RunHeader& header) { PutPathPart<kPathDriveAndFolder>(header); }
void FileTitleExpression(RunHeader& header) { PutPathPart<kPathFileName>(header); }
void ExtensionFolderExpression(RunHeader& header) { PutPathPart<kPathExtensionFolder>(header); }

void EmbeddedFilePathExpression(RunHeader& header) {
  const wchar_t* name = NextString(header);
  const EmbeddedFile* file = header.application ? FindEmbeddedFile(*header.application, name) : nullptr;
  // The name itself is the answer when there is no application, no embedded file of that name or
  // no temporary copy of it, so the expression still yields a name that may stand for an ordinary
  // file.
  PutNewText(header, file && file->temporaryCopy ? file->temporaryCopy : name);
}

void CommandLineExpression(RunHeader& header) {
  PutNewText(header, CommandLineBeforeSourceSwitches(CommandLine()));
}

void CommandLineSwitchExpression(RunHeader& header) {
  const wchar_t* name = NextString(header);
  // Starts again from the whole line, not from the shortened one that CommandLineExpression gives.
  PutNewText(header, CommandLineSwitchValue(CommandLine(), name));
}

}  // namespace qvx::player
