// Which file a save or load of a position goes to: the one the storyboard
// action named, the one kept for the next frame start, or the user's
// choice in the system's dialog, with the frame paused meanwhile.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "qvx/application_record.h"

namespace qvx::player {

struct ChosenPositionFile {
  std::wstring name;
  std::int32_t number = 0;  // the position number the file must hold
  bool kept = false;        // the name kept for the next frame start
};

// False when no file was chosen. A name without extension gets ".zpp".
bool AskPositionFileToSave(ApplicationRecord& application, ChosenPositionFile& chosen);
bool AskPositionFileToLoad(ApplicationRecord& application, ChosenPositionFile& chosen);

// The chosen file opened for reading (shared for reading), or
// INVALID_HANDLE_VALUE.
HANDLE OpenPositionFile(const std::wstring& name);

// A save goes to a new file beside the chosen one, which replaces it only
// once the whole position is written: a failed save leaves the old one.
class PositionFileReplacement {
 public:
  explicit PositionFileReplacement(std::wstring name);
  ~PositionFileReplacement();  // a file not committed is removed
  PositionFileReplacement(const PositionFileReplacement&) = delete;
  PositionFileReplacement& operator=(const PositionFileReplacement&) = delete;

  HANDLE File() const { return file_; }
  bool Commit();

 private:
  std::wstring name_;
  std::wstring temporary_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
};

}  // namespace qvx::player
