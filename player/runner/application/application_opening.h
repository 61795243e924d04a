// The state of one application open while its chunk stream is walked, and
// the readers of the chunks. Internal to the application loader.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "qvx/application_record.h"
#include "runner/data/chunk_reader.h"
#include "runner/data/chunk_text.h"
#include "shell/palette_preparation.h"

namespace qvx::player {

struct ApplicationOpening {
  ApplicationOpening(ApplicationRecord& record, bool isTopLevel, DWORD style)
      : application(record), topLevel(isTopLevel), windowStyle(style) {}

  ApplicationRecord& application;
  HANDLE file = INVALID_HANDLE_VALUE;
  bool topLevel;
  DWORD windowStyle;

  bool headerRead = false;
  bool authoringFilePathRead = false;
  // The name and about line of an 8-bit application as read, until the
  // authoring file path chunk (or the end of the stream) makes them wide.
  std::optional<std::string> narrowName;
  std::optional<std::string> narrowAboutLine;
  // The integrity test: where the checked region starts, and whether the
  // data checksum failed to match it.
  std::optional<std::uint32_t> checkedRegionStart;
  bool checksumMismatch = false;
  // The first palette of a frame, prepared for the display.
  bool paletteFound = false;
  Palette256 firstPalette{};
  std::uint32_t passwordsStored = 0;
};

// Reads one application-level chunk; the file is at its body. 0 or an error.
std::int32_t ReadApplicationChunk(ApplicationOpening& opening, const ChunkHeader& header);

// Records a frame chunk's position and pre-scans it for its password and
// the first palette.
std::int32_t ReadFrameChunk(ApplicationOpening& opening, const ChunkHeader& header, std::uint32_t body);

// Reads the list of embedded files.
std::int32_t ReadEmbeddedFiles(ApplicationOpening& opening, const ChunkHeader& header, std::uint32_t body);

// Makes the name and about line wide once the key no longer needs their
// 8-bit bytes.
std::int32_t WidenPendingTexts(ApplicationOpening& opening);

// Switches the input method off for a thread (0 this one, -1 all).
void DisableInputMethod(DWORD thread);

}  // namespace qvx::player
