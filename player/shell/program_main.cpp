/*
 * Takes the program from its command line to its exit code. Options and folders are settled first,
 * since the translation files and the choice of application depend on them. Start-up then builds
 * the library's application object, opens the application, steps it until it ends and closes it.
 * Each failure there simply returns, and the entry point goes on to the one shared teardown.
 */
#include "shell/program_main.h"

#include <cstdint>
#include <string>

#include "objects/packed_modules.h"
#include "qvx/media_app.h"
#include "qvx/surface_library.h"
#include "qvx/text.h"
#include "runner/application/application_loader.h"
#include "runner/transitions/transition_libraries.h"
#include "shell/application_run.h"
#include "shell/current_application.h"
#include "shell/dialog_font.h"
#include "shell/error_messages.h"
#include "shell/exe_stamp.h"
#include "shell/help_program.h"
#include "shell/main_window.h"
#include "shell/pending_steps.h"
#include "shell/program_options.h"
#include "shell/program_state.h"
#include "shell/resource_ids.h"
#include "shell/sound/filter_managers.h"
#include "shell/sound/sound_player.h"
#include "shell/translation/resource_translator.h"
#include "shell/window_classes.h"

// The library's empty routine, called once at shutdown.
QVXS2_API void SharedNothing();

namespace qvx::player {

namespace {

// The window of the top-level application: a visible child, extra value 4.
constexpr DWORD kApplicationWindowStyle = 0x42000000;
constexpr std::int32_t kApplicationWindowExtra = 4;
// The library's application object: results up to 32 are failures, 1 a
// refusal of its own.
constexpr std::uintptr_t kLastMediaAppFailure = 32;
constexpr std::uintptr_t kMediaAppRefused = 1;

void AttachTranslationFiles(HINSTANCE instance) {
  const std::wstring& folder = Options().programFolder;
  if (folder.empty()) return;
  AttachTranslationFile(instance, folder + L"\\qvxplay.txt");
  // Looks up a library that is already loaded and takes no reference, so nothing has to be
  // released.
  if (HMODULE library = GetModuleHandleW(L"qvxs2.dll")) AttachTranslationFile(library, folder + L"\\qvxs2.txt");
}

void ReportStartupError(std::int32_t error) {
  if (ReportsErrors()) ShowErrorMessage(Globals().mainWindow, error);
}

void RunApplication(ApplicationRecord& application) {
  // A run that did not begin is not ended either; the caller still closes the application.
  if (!BeginApplicationRun(application)) return;
  while (StepApplication(application, false)) {
  }
  EndApplicationRun(application);
}

// From the window classes to the closing of the application; a failure
// returns at once, to the teardown.
void StartAndRun(HINSTANCE instance) {
  if (const std::int32_t error = RegisterWindowClasses()) return ReportStartupError(error);
  CreateGlobalAtoms();
  if (!ExtractEmbeddedModules()) return;
  MediaApp* mediaApp = CreateMediaApp(instance, nullptr);
  if (const std::int32_t error = MediaAppStartError(reinterpret_cast<std::uintptr_t>(mediaApp))) {
    // The result is a failure code, not an address, so it must not stay behind as a pointer.
    Globals().mediaApp = nullptr;
    return ReportStartupError(error);
  }
  Globals().mediaApp = mediaApp;
  // Data appended to the program wins over a file named on the command line.
  const wchar_t* file = StampedDataOffset() ? nullptr : Options().applicationFile->c_str();
  // The file pointer is null when data is appended to the program. Otherwise it borrows the text
  // held in the options, which stays there until the teardown.
  ApplicationRecord* application =
      OpenApplication(file, 0, nullptr, nullptr, kApplicationWindowStyle, kApplicationWindowExtra);
  if (!application) return;
  LoadFilterManagers();
  GetSoundPlayer();
  RunApplication(*application);
  CloseApplication(application);
}

}  // namespace

int ProgramMain(HINSTANCE instance, HINSTANCE, const wchar_t* commandLine, int) {
  Globals().instance = instance;
  InitSystemInfo();
  // Parsed ahead of the start-up test below, because a source switch can overwrite the stamp that
  // test consults.
  ParseCommandLine(SkipProgramName(commandLine));
  DetectUnicodeApi();
  Options().programFolder = ProgramFolder();
  // Needs the program folder set on the line above; an empty one attaches nothing.
  AttachTranslationFiles(instance);
  // With no appended data this guarantees a file name, which lets StartAndRun read the optional
  // without testing it.
  if (StampedDataOffset() != 0 || Options().applicationFile) StartAndRun(instance);
  ShutdownRuntime();
  return 0;
}

std::int32_t MediaAppStartError(std::uintptr_t result) {
  // An address such as 33 or above gives 0, meaning no error; 1 is the refusal; 0 and 2 to 32
  // share the general error.
  if (result > kLastMediaAppFailure) return 0;
  return result == kMediaAppRefused ? IDS_LIBRARY_REFUSED : IDS_CANNOT_INITIALIZE;
}

// Runs after every start-up, even one that opened nothing, so its steps meet resources that may
// never have been created.
void ShutdownRuntime() {
  FreeTransitionLibraries();
  DeleteExtractedFiles();
  // Sounds are stopped while the player that plays them still exists.
  StopProgramSounds();
  ReleaseSoundPlayer();
  FreeImageFilterManager();
  DestroyMainWindow();
  ReleaseHelpProgram();
  ClearOpenApplications();
  DeleteGlobalAtoms();
  Options().applicationFile.reset();
  FreeProgramPaths();
  Options().programFolder = std::wstring();
  SharedNothing();
  UnloadDisplayDrivers();
}

void FreeProgramPaths() {
  ProgramOptions& options = Options();
  // Must precede the reset that drops the path. RemoveDirectoryW only removes an empty folder,
  // which is why the extracted files are deleted earlier in the teardown. A folder not marked
  // temporary, such as the program's own, is left in place.
  if (options.extensionFolder && options.temporaryExtensionFolder) RemoveDirectoryW(options.extensionFolder->c_str());
  options.extensionFolder.reset();
  options.temporaryExtensionFolder = false;
  options.sourceProgram.reset();
  options.sourceProgramNamed = false;
  DeleteDialogFonts();
}

}  // namespace qvx::player
