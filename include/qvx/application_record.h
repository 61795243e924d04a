// One open application: the runtime program's record of it, from the
// opening of its data to its closing. Plug-ins receive it and read the
// application header copy in place (the flags word at offset 20), so its
// head is a binary contract; the fields behind it are the program's own.
#pragma once

#include <windows.h>

#include <locale.h>

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"
#include "qvx/containers.h"
#include "qvx/player_controls.h"

struct MediaApp;
struct FrameRecord;

// The 16 bytes at the start of application data, stored as they were read.
struct ApplicationFileHeader {
  char magic[4];  // "PAME": 8-bit strings; "PAMU": UTF-16LE strings
  std::uint16_t runtimeVersion;
  std::uint16_t unread;
  std::uint32_t kind;
  std::uint32_t authoringBuild;
};
QVX_ASSERT_SIZE(ApplicationFileHeader, 16);

namespace qvx {
inline constexpr std::uint16_t kApplicationRuntimeVersion = 0x0302;
// The only kind a top-level application may have.
inline constexpr std::uint32_t kTopLevelApplicationKind = 3;
}  // namespace qvx

// The body of the application header chunk (at most 112 bytes are kept).
struct ApplicationHeader {
  std::uint8_t unread0[4];
  std::uint16_t flags1;
  std::uint16_t flags2;
  std::uint16_t graphicMode;  // the application's DepthMode
  std::uint16_t flags3;
  std::int16_t windowWidth;
  std::int16_t windowHeight;
  std::int32_t initialScore;
  std::int32_t initialLives;
  PlayerControls playerControls;
  std::uint32_t fadeInColour;
  std::int32_t frameCount;
  std::uint32_t frameRate;
  std::uint8_t menuOption;
  std::uint8_t presentValue;  // with vertical-blank waits: present mode value x 16 + 5
  std::uint8_t unread110[2];
};
QVX_ASSERT_SIZE(ApplicationHeader, 112);
QVX_ASSERT_OFFSET(ApplicationHeader, flags1, 4);
QVX_ASSERT_OFFSET(ApplicationHeader, flags2, 6);
QVX_ASSERT_OFFSET(ApplicationHeader, graphicMode, 8);
QVX_ASSERT_OFFSET(ApplicationHeader, flags3, 10);
QVX_ASSERT_OFFSET(ApplicationHeader, windowWidth, 12);
QVX_ASSERT_OFFSET(ApplicationHeader, initialScore, 16);
QVX_ASSERT_OFFSET(ApplicationHeader, initialLives, 20);
QVX_ASSERT_OFFSET(ApplicationHeader, playerControls, 24);
QVX_ASSERT_OFFSET(ApplicationHeader, fadeInColour, 96);
QVX_ASSERT_OFFSET(ApplicationHeader, frameCount, 100);
QVX_ASSERT_OFFSET(ApplicationHeader, frameRate, 104);
QVX_ASSERT_OFFSET(ApplicationHeader, menuOption, 108);
QVX_ASSERT_OFFSET(ApplicationHeader, presentValue, 109);

namespace qvx {
// flags1 (header offset 4)
inline constexpr std::uint16_t kHeaderCaptionTakesHeight = 0x0001;
inline constexpr std::uint16_t kHeaderNoBorder = 0x0002;
inline constexpr std::uint16_t kHeaderKeepAspectRatio = 0x0004;  // with kHeaderStretchedWindow
inline constexpr std::uint16_t kHeaderFixedSpeed = 0x0008;
inline constexpr std::uint16_t kHeaderStretchedWindow = 0x0010;
inline constexpr std::uint16_t kHeaderMenuBarHidden = 0x0080;
inline constexpr std::uint16_t kHeaderHasMenuBar = 0x0100;
inline constexpr std::uint16_t kHeaderStartMaximised = 0x0200;
inline constexpr std::uint16_t kHeaderSeveralSamples = 0x0400;
inline constexpr std::uint16_t kHeaderStartFullScreen = 0x0800;
inline constexpr std::uint16_t kHeaderKeepFullScreenCommand = 0x1000;
inline constexpr std::uint16_t kHeaderCompressedBankItems = 0x8000;
// flags2 (header offset 6)
inline constexpr std::uint16_t kHeaderSoundsSurviveLoading = 0x0001;
// The application ends after its first frame, whatever the frame asks for;
// having no other frame to go to, it reads no frame passwords.
inline constexpr std::uint16_t kHeaderOneFrameOnly = 0x0004;
inline constexpr std::uint16_t kHeaderSpritePoolOption = 0x0008;
inline constexpr std::uint16_t kHeaderNoMinimiseBox = 0x0010;
inline constexpr std::uint16_t kHeaderNoMaximiseBox = 0x0020;
inline constexpr std::uint16_t kHeaderNoSizingBorder = 0x0040;
inline constexpr std::uint16_t kHeaderFrameNotCentred = 0x0080;
inline constexpr std::uint16_t kHeaderCloseDoesNotQuit = 0x0200;
inline constexpr std::uint16_t kHeaderMainWindowHidden = 0x0400;
inline constexpr std::uint16_t kHeaderUnrestrictedVisualStyles = 0x0800;
inline constexpr std::uint16_t kHeaderWaitForVerticalBlank = 0x1000;
inline constexpr std::uint16_t kHeaderRunWhileMinimised = 0x2000;
inline constexpr std::uint16_t kHeaderMultipleDocument = 0x4000;
inline constexpr std::uint16_t kHeaderKeepRunningInModalLoops = 0x8000;
// flags3 (header offset 10)
inline constexpr std::uint16_t kHeaderNeverShareDefinitions = 0x0008;
inline constexpr std::uint16_t kHeaderRelocateIntoExtensionFolder = 0x0040;
inline constexpr std::uint16_t kHeaderDisplayDriver = 0x4000;    // Direct3D 9 first
inline constexpr std::uint16_t kHeaderDisplayDriver8 = 0x8000;   // Direct3D 8
// First word of the extended header.
inline constexpr std::uint32_t kExtendedRightToLeftReading = 0x20;
inline constexpr std::uint32_t kExtendedRightToLeftLayout = 0x80;
inline constexpr std::uint32_t kExtendedInputMethodOff = 0x08000000;
// The frame-rate wait returns at the nominal frame time instead of 2 ms
// before it.
inline constexpr std::uint32_t kExtendedWaitForNominalTime = 0x10000000;
}  // namespace qvx

// The states of an application run.
enum ApplicationState : std::uint32_t {
  ApplicationStarting = 0,
  ApplicationEnteringFrame = 1,
  ApplicationFadingIn = 2,
  ApplicationFrameRunning = 3,
  ApplicationFadingOut = 4,
  ApplicationExitingFrame = 5,
  ApplicationQuitting = 6,
};

namespace qvx {
// runFlags
inline constexpr std::uint16_t kRunInGameCycle = 0x0004;
inline constexpr std::uint16_t kRunPausedBeforeModalLoop = 0x0008;
// subApplicationFlags (the descriptor's flags word)
inline constexpr std::uint32_t kSubApplicationClientSize = 0x20;  // the granted size is a client size
inline constexpr std::uint32_t kSubApplicationOwnFrameWait = 0x1000;
inline constexpr std::uint32_t kSubApplicationRenderSurface = 0x4000000;  // drawn into the parent's frame surface
inline constexpr std::uint32_t kSubApplicationFixedSize = 0x200000;       // docked when laid out by the parent
inline constexpr std::uint32_t kSubApplicationKeepSize = 0x10000;
// Keeps sharing lives, scores and global values and strings with the
// parent where the application or its frames would stop it.
inline constexpr std::uint32_t kSubApplicationKeepsSharing = 0x4000;
inline constexpr std::uint32_t kSubApplicationMdiChild = 0x100000;
inline constexpr std::uint32_t kSubApplicationDockSide = 0xC00000;  // 0 left, then top, right, bottom
inline constexpr std::uint32_t kSubApplicationDockTop = 0x400000;
inline constexpr std::uint32_t kSubApplicationDockRight = 0x800000;
inline constexpr std::uint32_t kSubApplicationDockBottom = 0xC00000;
inline constexpr std::uint32_t kSubApplicationOuterSizeOnce = 0x1000000;
inline constexpr std::uint32_t kSubApplicationStartsHidden = 0x4000000;
// Runs and takes menu commands whether or not its MDI child window is active.
inline constexpr std::uint32_t kSubApplicationIgnoresActivation = 0x2000000;
// Sharing flags that a descriptor's flags word grants.
inline constexpr std::uint32_t kShareGlobals = 0x1;  // values and strings
inline constexpr std::uint32_t kShareLives = 0x2;
inline constexpr std::uint32_t kShareScores = 0x4;
inline constexpr std::uint32_t kShareControls = 0x80000;
inline constexpr std::uint32_t kSubApplicationNoCountdown = 0x4100020;
}  // namespace qvx

// What the object running a sub-application hands the loader and keeps in
// step with the child's window: its flags and the window's place and size.
struct SubApplicationDescriptor {
  std::uint32_t flags;
  std::int32_t x;
  std::int32_t y;
  std::int16_t width;
  std::int16_t height;
};

class cSurfaceHandle;
struct ExtensionSlot;
struct ExtensionRunRoutines;
struct GlobalObjectStore;
struct MovementPluginSlot;
struct ObjectDefinition;
struct ObjectHeader;
struct PlayWindow;
struct RunValue;

// Where one bank's items lie in the data, and its maps between the data's
// item numbers and the library's handles.
struct ApplicationBank {
  HANDLE file;  // INVALID_HANDLE_VALUE until the bank chunk is seen
  std::uint16_t entryCount;
  std::uint16_t handleMapSize;
  std::uint32_t* offsets;  // absolute file positions, 0 = no item
  std::uint16_t* handleToIndex;
  std::uint16_t* indexToHandle;
  std::uint16_t loadEntryCount;  // during a frame load
  std::int32_t* loadWork;
  void* extraBlock;
};
QVX_ASSERT_SIZE_I686(ApplicationBank, 32);

// The record's part that full-screen switching alone reads and writes.
struct FullScreenState {
  std::uint16_t savedHeaderFlags;
  std::uint8_t menuWasShown;
  std::int32_t depth;  // -1 while none was chosen
  WINDOWPLACEMENT savedPlacement;
  std::int32_t savedPlayWindowWidth;
  std::int32_t savedPlayWindowHeight;
  cSurfaceHandle* surface;  // only while full screen is on
};
QVX_ASSERT_SIZE_I686(FullScreenState, 64);

// One file embedded in the application data, read from the data on request.
struct EmbeddedFile {
  wchar_t name[MAX_PATH];
  wchar_t* temporaryCopy;
  std::uint32_t dataSize;
  std::uint32_t dataPosition;
  std::int32_t temporaryCopyUses;
};

inline constexpr int kApplicationBankCount = 4;
inline constexpr int kChannelFileNameCount = 32;

// Allocated zero-filled; strings are heap copies owned by the record unless
// noted. Fields follow the record's order; only the head's offsets are fixed
// for outside readers.
struct ApplicationRecord {
  ApplicationFileHeader fileHeader;
  ApplicationHeader header;

  wchar_t* name;
  const wchar_t* filePath;  // the path opened, or the program's own; not owned
  wchar_t* authoringFilePath;
  wchar_t* aboutLine;
  wchar_t* aboutText;
  wchar_t* authoringFolderPath;
  wchar_t* tempFolder;  // created on demand, removed at close

  HANDLE file;  // INVALID_HANDLE_VALUE when none
  std::int32_t dataOffset;

  wchar_t* helpFile;
  void* iconDib;
  HICON icon;

  HMENU menu;
  void* accelerators;
  wchar_t* menuItemTexts;
  void* menuImages;  // the menu images chunk's block
  void* menuBlock;   // the menu chunk's block: template and accelerators
  std::uint16_t menuFlags;

  std::uint32_t frameChunkCount;
  std::uint32_t frameHandleCount;
  std::uint16_t* frameHandles;
  std::uint32_t* frameOffsets;  // one per frame, file positions of the frames' bodies
  wchar_t** framePasswords;     // null entries for frames without; null when none at all
  std::uint32_t frameTableSize;  // entries of frameOffsets and framePasswords

  std::int32_t extensionCount;
  ExtensionSlot* extensions;
  ExtensionRunRoutines* extensionRoutines;
  std::int32_t movementPluginCount;
  MovementPluginSlot* movementPlugins;

  ApplicationBank banks[kApplicationBankCount];
  std::uint8_t* replacedImages;  // a byte per image handle
  std::uint32_t replacedImageCount;
  std::uint8_t* backdropImages;
  std::uint32_t backdropImageCount;

  HandleList embeddedFiles;  // of EmbeddedFile

  std::int32_t definitionCount;
  std::int32_t definitionHandleMapSize;
  std::uint16_t* definitionHandleMap;
  ObjectDefinition** definitions;
  std::int32_t definitionIterator;

  ApplicationRecord* parent;  // null at top level
  std::uint32_t subApplicationFlags;
  std::int32_t grantedWidth;  // the display size the parent grants
  std::int32_t grantedHeight;
  SubApplicationDescriptor* descriptor;

  MediaApp* mediaApp;
  HWND mainWindow;
  PlayWindow* mainPlayWindow;
  HWND frameWindow;
  PlayWindow* framePlayWindow;
  COLORREF borderColour;

  FrameRecord* currentFrame;
  std::uint32_t frameStartTime;
  std::uint32_t state;  // ApplicationState
  std::int32_t startFrameIndex;
  std::int32_t nextFrameIndex;
  std::int32_t currentFrameIndex;  // -1 before the first frame
  std::uint16_t runFlags;
  std::uint32_t modalStep;     // a window message is stepping the application
  std::uint32_t timerRunning;  // the modal-loop stepping timer is set
  std::uint32_t modalCount;
  void* runStateBlock;

  qvx::Bool32 sharesControls;
  qvx::Bool32 sharesLives;
  qvx::Bool32 sharesScores;
  qvx::Bool32 sharesGlobalValues;
  qvx::Bool32 sharesGlobalStrings;
  PlayerControls* controls;
  wchar_t* playerNames;     // 4 x 100 characters
  std::int32_t* lives;
  std::int32_t* scores;

  void* globalValuesBlock;
  std::int32_t globalValueCount;
  RunValue* globalValues;
  std::uint8_t* applicationKey;  // 256 bytes, masked
  void* globalStringsBlock;
  std::int32_t globalStringCount;
  wchar_t** globalStrings;

  GlobalObjectStore* globalObjects;
  wchar_t* musicName;
  wchar_t* channelFileNames[kChannelFileNameCount];

  std::uint32_t headerChecksum;

  wchar_t* positionFile;  // to load at the next frame start
  std::int32_t positionNumber;
  qvx::Bool32 loadingPosition;
  FullScreenState fullScreen;

  // First word: flags; the loader keeps only blocks of 4 bytes or more.
  std::uint32_t* extendedHeader;
  std::uint32_t codePage;    // for extensions that take 8-bit strings
  std::uint8_t wideStrings;  // 1 for "PAMU" data
  void* effectBank;
  cSurfaceHandle* frameSurface;
  std::uint8_t frameSurfaceWanted;  // frames draw into a surface of their own
  std::int32_t refreshCountdown;
  std::uint32_t encodingOptionKept;
  std::uint32_t textFileEncoding;  // default of text files, 3 until the data says
  std::uint32_t localeId;
  std::uint8_t localeMade;
  _locale_t locale;
  std::uint8_t effectParameters;

  // Set up when the application opens.
  std::int32_t bitsPerPixel;       // of the display: 8, 15, 16, 24 or 32
  cSurfaceHandle* surfacePrototype;  // the library's; not owned
  HPALETTE palette;               // made from the first frame palette
  std::uint8_t menuImagesConverted;  // the menu images name library handles
  // A sub-application whose frame window its close box hid.
  std::uint8_t subApplicationHidden;
  // The object that runs this application as its child; null at top level.
  ObjectHeader* subApplicationObject;
};
QVX_ASSERT_OFFSET_I686(ApplicationRecord, fileHeader, 0);
QVX_ASSERT_OFFSET_I686(ApplicationRecord, header, 16);
QVX_ASSERT_OFFSET_I686(ApplicationRecord, header.flags1, 20);
QVX_ASSERT_OFFSET_I686(ApplicationRecord, name, 128);
QVX_ASSERT_OFFSET_I686(ApplicationRecord, file, 156);
QVX_ASSERT_OFFSET_I686(ApplicationRecord, helpFile, 164);
QVX_ASSERT_OFFSET_I686(ApplicationRecord, menu, 176);
QVX_ASSERT_OFFSET_I686(ApplicationRecord, frameChunkCount, 200);
QVX_ASSERT_OFFSET_I686(ApplicationRecord, extensionCount, 224);
QVX_ASSERT_OFFSET_I686(ApplicationRecord, banks, 244);
QVX_ASSERT_OFFSET_I686(ApplicationRecord, embeddedFiles, 388);
QVX_ASSERT_OFFSET_I686(ApplicationRecord, parent, 440);
QVX_ASSERT_OFFSET_I686(ApplicationRecord, mediaApp, 460);
QVX_ASSERT_OFFSET_I686(ApplicationRecord, currentFrame, 484);
QVX_ASSERT_OFFSET_I686(ApplicationRecord, sharesControls, 528);
QVX_ASSERT_OFFSET_I686(ApplicationRecord, globalValuesBlock, 564);
QVX_ASSERT_OFFSET_I686(ApplicationRecord, globalObjects, 592);
QVX_ASSERT_OFFSET_I686(ApplicationRecord, headerChecksum, 728);
QVX_ASSERT_OFFSET_I686(ApplicationRecord, fullScreen, 744);
QVX_ASSERT_OFFSET_I686(ApplicationRecord, extendedHeader, 808);
QVX_ASSERT_SIZE_I686(ApplicationRecord, 880);

namespace qvx {

// The application at the top of a chain of sub-applications.
inline ApplicationRecord* TopLevelApplication(ApplicationRecord* application) {
  while (application && application->parent) application = application->parent;
  return application;
}

inline std::uint32_t ExtendedHeaderFlags(const ApplicationRecord& application) {
  return application.extendedHeader ? application.extendedHeader[0] : 0;
}

}  // namespace qvx
