// Programs the events run through the shell (special actions 2 and 22,
// service slot 15): started with the verb "open", and when asked waited
// for while the frame is paused and the window's messages are served.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"
#include "qvx/object_header.h"
#include "qvx/run_header.h"

namespace qvx::player {

// Program flags: wait for the program to end; hide the main window while
// waiting.
inline constexpr std::uint16_t kProgramWait = 0x0001;
inline constexpr std::uint16_t kProgramHideWindow = 0x0002;

// True when the program was started. The wait pauses the header's frame
// (without a header nothing is paused) and ends once the process is gone,
// its exit code cannot be read, or it reads other than STILL_ACTIVE.
bool RunProgram(RunHeader* header, std::uint16_t flags, const wchar_t* path, const wchar_t* parameters);

// The program of a code-33 parameter's data (u16 flags, a 260-unit path,
// a 108-unit parameters text, 738 bytes), its strings cut at their fields'
// ends when no zero ends them.
bool RunProgramOfData(RunHeader* header, const std::byte* data);

// Slot 15: the third word points at code-33 data; the current frame is
// paused while it waits. 0 when the program was started, 1 when not.
Word QVX_STDCALL ExecuteProgram(ObjectHeader* unused, Word unused1, Word data);

}  // namespace qvx::player
