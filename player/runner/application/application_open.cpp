/*
 * Opens an application from a data file, or from the data stamped onto the program, and builds its
 * record, menu and windows. OpenApplication lists a new record and makes it current, then runs the
 * steps in turn: file header, chunk stream, pending texts, set-up. Each step returns 0 or an error
 * code, and the first other than 0 stops the rest. A single failure path then reports the error,
 * closes the record and brings back the previous application, so the steps leave their partial
 * results in the record for CloseApplication to free.
 */
#include "qvx/memory.h"
#include "qvx/media_app.h"
#include "runner/application/application_loader.h"
#include "runner/application/application_opening.h"
#include "runner/data/load_errors.h"
#include "shell/current_application.h"
#include "shell/display_mode.h"
#include "shell/error_messages.h"
#include "shell/exe_stamp.h"
#include "shell/frame_window.h"
#include "shell/main_window.h"
#include "shell/full_screen/full_screen.h"
#include "shell/menu/application_menu.h"
#include "shell/pending_steps.h"
#include "shell/play_windows.h"
#include "shell/program_options.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

constexpr std::uint32_t kDefaultTextFileEncoding = 3;
constexpr std::uint16_t kFirstNtInputMethodVersion = 0x0500;

void InitRecord(ApplicationRecord& application, ApplicationRecord* parent, SubApplicationDescriptor* descriptor) {
  HandleList_Init(&application.embeddedFiles);
  for (ApplicationBank& bank : application.banks) bank.file = INVALID_HANDLE_VALUE;
  application.currentFrameIndex = -1;
  application.parent = parent;
  application.codePage = 0;
  application.encodingOptionKept = 0;
  application.textFileEncoding = kDefaultTextFileEncoding;
  // CloseApplication closes any handle here other than INVALID_HANDLE_VALUE, so this must be set
  // before the first step that can fail.
  application.file = INVALID_HANDLE_VALUE;
  if (!descriptor) return;
  const std::uint32_t flags = descriptor->flags;
  application.descriptor = descriptor;
  application.subApplicationFlags = flags;
  application.grantedWidth = descriptor->width;
  application.grantedHeight = descriptor->height;
  application.sharesControls = (flags & kShareControls) != 0;
  application.sharesLives = (flags & kShareLives) != 0;
  application.sharesScores = (flags & kShareScores) != 0;
  application.sharesGlobalValues = application.sharesGlobalStrings = (flags & kShareGlobals) != 0;
  if ((Globals().displayMode & kModeDisplayDriver) && !(flags & kSubApplicationNoCountdown)) {
    application.refreshCountdown = 2;
  }
}

// Opens the data file and reads its file header.
std::int32_t OpenData(ApplicationRecord& application, const wchar_t* path, std::uint32_t offset) {
  // Set before the file is opened, so that the path is still there when OpenApplication shows an
  // error; it is cleared on both ways out.
  Program().fileBeingOpened = path;
  application.file = OpenExistingFileW(path, 0);
  if (application.file == INVALID_HANDLE_VALUE) return kErrorOpeningFile;
  if (offset) SeekFileFromStart(application.file, static_cast<std::int32_t>(offset));
  // The record keeps the caller's pointer, not a copy, so the string must live as long as the
  // record does.
  application.filePath = path;
  application.dataOffset = static_cast<std::int32_t>(offset);
  application.headerChecksum = 0;
  return ReadApplicationFileHeader(application.file, application, application.parent == nullptr);
}

// What follows the end chunk: the menu, the palette and the windows.
std::int32_t SetUpApplication(ApplicationOpening& opening, std::int32_t startValue, std::int32_t windowExtra) {
  ApplicationRecord& application = opening.application;
  RuntimeGlobals& globals = Globals();
  // TrimApplicationMenu below is told whether there are passwords by whether this table exists, so
  // a table without any is dropped first.
  if (opening.passwordsStored == 0) FreeBlock(application.framePasswords);
  application.startFrameIndex = startValue;
  CreateApplicationMenu(application);
  // This comes before the main window is created, because ImmDisableIME is meant to be called
  // before a thread's first top-level window.
  if ((ExtendedHeaderFlags(application) & kExtendedInputMethodOff) && System().ntFamily &&
      System().version >= kFirstNtInputMethodVersion) {
    DisableInputMethod(0);
  }
  // After a checksum mismatch the palette, the main window, the display mode and, further down,
  // the frame window are all passed over, though the set-up still runs on to its end.
  if (opening.topLevel && !opening.checksumMismatch) {
    if (opening.paletteFound) RealizeProgramPalette(*reinterpret_cast<const LOGPALETTE*>(&opening.firstPalette));
    // The main window is shared through the globals, so it is created only if no earlier open has
    // made it.
    if (!globals.mainWindow) {
      if (const std::int32_t code = CreateMainWindow(application)) return code;
    }
    if (const std::int32_t code = SetDisplayMode(application)) return code;
  }
  application.mediaApp = globals.mediaApp;
  if (!PrepareSurfacePrototype(application)) return kErrorSilent;
  TrimApplicationMenu(application, application.framePasswords != nullptr,
                      application.header.flags1 & kHeaderKeepFullScreenCommand);
  if (opening.topLevel && (application.header.flags2 & kHeaderSpritePoolOption)) {
    // The options are read first so that the new bit is added to those already set.
    const std::uint32_t options = PlayWindows().Control(globals.mainPlayWindow, kControlGetAppOptions, 0, 0);
    PlayWindows().Control(globals.mainPlayWindow, kControlSetAppOptions, options | kSpritePoolOption, 0);
  }
  if (!opening.checksumMismatch) {
    // A nested application's frame window goes inside its parent's frame window, a top-level one's
    // inside the main window.
    HWND parent = application.parent ? application.parent->frameWindow : globals.mainWindow;
    if (const std::int32_t code = CreateFrameWindow(parent, opening.windowStyle, static_cast<DWORD>(windowExtra))) {
      return code;
    }
    if (opening.topLevel && (application.header.flags1 & kHeaderStartFullScreen)) {
      EnterFullScreen(application, true);
      // The first preparation was done before the switch to full screen, so it is repeated for the
      // new mode.
      PrepareSurfacePrototype(application);
    }
  }
  // Copied last, since the main window may only have been created further up.
  application.mainWindow = globals.mainWindow;
  application.mainPlayWindow = globals.mainPlayWindow;
  return 0;
}

}  // namespace

ApplicationRecord* OpenApplication(const wchar_t* path, std::int32_t startValue, ApplicationRecord* parent,
                                   SubApplicationDescriptor* descriptor, DWORD windowStyle, std::int32_t windowExtra) {
  std::uint32_t offset = 0;
  if (!path) {
    const ProgramOptions& options = Options();
    offset = StampedDataOffset();
    // No record exists yet, so these early returns have nothing to undo.
    if (offset == 0 || !options.sourceProgram || options.sourceProgram->empty()) return nullptr;
    path = options.sourceProgram->c_str();
  }
  ApplicationRecord* application;
  if (!AllocateBlock(1, application)) return nullptr;
  ApplicationRecord* previous = CurrentApplication();
  // CloseApplication takes the record off this list and resets the current application, so both
  // are done before any step can fail.
  AddOpenApplication(application);
  SetCurrentApplication(application);
  InitRecord(*application, parent, descriptor);

  ApplicationOpening opening(*application, parent == nullptr, windowStyle);
  // The frame window asks whether this application's data has its block.
  Program().reservedBlockSeen = false;
  std::int32_t code = OpenData(*application, path, offset);
  opening.file = application->file;
  if (code == 0) {
    code = WalkChunkStream(opening.file, [&](const ChunkHeader& header) { return ReadApplicationChunk(opening, header); });
  }
  // Texts whose authoring file path never came are made wide all the same.
  if (code == 0) code = WidenPendingTexts(opening);
  if (code == 0) code = SetUpApplication(opening, startValue, windowExtra);
  if (code == 0) {
    Program().fileBeingOpened = nullptr;
    return application;
  }
  // Only positive codes are shown. The message comes before the record is closed and while
  // fileBeingOpened still names the file.
  if (code > 0 && ReportsErrors()) ShowErrorMessage(Globals().mainWindow, code);
  Program().fileBeingOpened = nullptr;
  CloseApplication(application);
  // CloseApplication found the failed record current and so left no application current; the
  // earlier one must be set again here.
  SetCurrentApplication(previous);
  return nullptr;
}

}  // namespace qvx::player
