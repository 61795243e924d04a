// One open application: the runtime program's record of it, from the
// opening of its data to its closing. Plug-ins receive it and read the
// application header copy in place (the flags word at offset 20), so its
// head is a binary contract; the fields behind it are the program's own.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"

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
  std::uint16_t playerControls[36];  // the first four are the control types
  std::uint32_t fadeInColour;
  std::int32_t frameCount;
  std::uint32_t frameRate;
  std::uint8_t menuOption;
  std::uint8_t unread109[3];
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

namespace qvx {
// flags1
inline constexpr std::uint16_t kHeaderStretchedWindow = 0x0010;
inline constexpr std::uint16_t kHeaderSeveralSamples = 0x0400;
// flags2
inline constexpr std::uint16_t kHeaderMultipleDocument = 0x4000;
inline constexpr std::uint16_t kHeaderKeepRunningInModalLoops = 0x8000;
// flags3
inline constexpr std::uint16_t kHeaderRelocateIntoExtensionFolder = 0x0040;
// First word of the extended header: the frame-rate wait returns at the
// nominal frame time instead of 2 ms before it.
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
// subApplicationFlags
inline constexpr std::uint32_t kSubApplicationOwnFrameWait = 0x1000;
}  // namespace qvx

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

  HMENU menu;

  ApplicationRecord* parent;  // null at top level
  std::uint32_t subApplicationFlags;

  MediaApp* mediaApp;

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

  std::uint8_t* applicationKey;  // 256 bytes, masked

  // First word: flags; the loader keeps only blocks of 4 bytes or more.
  std::uint32_t* extendedHeader;
  std::uint8_t wideStrings;  // 1 for "PAMU" data
};
QVX_ASSERT_OFFSET_I686(ApplicationRecord, fileHeader, 0);
QVX_ASSERT_OFFSET_I686(ApplicationRecord, header, 16);
QVX_ASSERT_OFFSET_I686(ApplicationRecord, header.flags1, 20);
QVX_ASSERT_OFFSET_I686(ApplicationRecord, name, 128);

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
