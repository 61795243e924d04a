// Position files: the running frame saved whole and restored in the same
// frame, or at the start of the saved frame after a jump to it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/application_record.h"
#include "qvx/run_header.h"

namespace qvx::player {

// With INVALID_HANDLE_VALUE the file is asked for (and closed here); a
// given handle stays open. 1 when saved; 0 after the error message or
// when no file was chosen.
std::int32_t SavePosition(RunHeader& header, HANDLE file);

// The load's errors, shown as the program's string 129 + error.
enum PositionError : std::int32_t {
  kPositionFine = 0,
  kPositionReadError = 1,
  kPositionNotAPosition = 2,
  kPositionOtherApplication = 3,
  kPositionOtherRuntime = 4,
  kPositionOtherVersion = 5,
  kPositionOtherFrame = 6,
};

// Restores the current frame's run from the file (asked for with
// INVALID_HANDLE_VALUE). With `frameNumber` only the header is read and
// the saved frame's number stored there (0 is returned). Otherwise 1 when
// the load ran (also when an error stopped it after the frame was
// rebuilt, with the state read so far), 0 for a rejected file or none.
std::int32_t LoadPosition(ApplicationRecord& application, HANDLE file, std::int32_t* frameNumber);

// Asks for a file and checks its header: the saved frame's number, kept
// with the file's name and the position number for the next frame start;
// -1 when no file was chosen or it is not a position of this application.
std::int32_t LoadPositionAtFrameStart(ApplicationRecord& application);

}  // namespace qvx::player
