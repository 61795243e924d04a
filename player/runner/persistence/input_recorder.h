// The input recorder: a frame's player input written cycle by cycle into a
// file, and such a file played back into a frame so that its run repeats
// (the random seed first, then per cycle the key changes, the players'
// control bits, the mouse position and the clicks).
//
// File: u16 seed, then entries of a code byte and its payload, ended by 0:
// 1 end of a cycle; 2 and 3 a virtual key (1 byte) went down or up; 4 the
// control bytes of players 1 to 4; 5 the mouse x and y in the frame
// window's client area, each 16-bit big-endian; 6 a mouse button message's
// low byte (0x01 WM_LBUTTONDOWN to 0x09 WM_MBUTTONDBLCLK).
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/player_controls.h"
#include "qvx/run_header.h"

namespace qvx::player {

struct InputRecorder {
  RunHeader* header;
  // Recording: the thread's key states; playback: 1 down, 0 up.
  std::uint8_t keys[256];
  std::uint8_t previousKeys[256];
  std::uint8_t* data;
  std::uint32_t capacity;  // bytes allocated; playback: the bytes read
  std::uint32_t position;  // recording: bytes written; playback: read position
  std::uint8_t controls[kPlayerCount];
  std::int32_t mouseX;  // frame window client coordinates
  std::int32_t mouseY;
  std::uint16_t startSeed;
  wchar_t* fileName;
  std::int32_t recording;
};

// Entry codes.
inline constexpr std::uint8_t kRecordEnd = 0;
inline constexpr std::uint8_t kRecordCycleEnd = 1;
inline constexpr std::uint8_t kRecordKeyDown = 2;
inline constexpr std::uint8_t kRecordKeyUp = 3;
inline constexpr std::uint8_t kRecordControls = 4;
inline constexpr std::uint8_t kRecordMouse = 5;
inline constexpr std::uint8_t kRecordClick = 6;

// A zeroed recorder of the run header, or null.
InputRecorder* CreateInputRecorder(RunHeader& header);
// Saves a recording first (SaveRecording), then frees everything.
void FreeInputRecorder(InputRecorder*& recorder);

void StartRecording(InputRecorder& recorder);
// One cycle's entries; nothing before the run's second cycle.
void RecordCycle(InputRecorder& recorder);
void RecordMouseClick(InputRecorder& recorder, UINT message);
// The final 0 appended, the file written when a name is set, the data and
// name freed.
void SaveRecording(InputRecorder& recorder);

// Copies the name and selects playback; false when the copy fails.
bool SetRecorderFile(InputRecorder& recorder, const wchar_t* name);
bool LoadRecording(InputRecorder& recorder);
// One cycle's entries; nothing before the run's second cycle. The end of
// the data, code 0 and a code above 6 end the playback.
void ReplayCycle(InputRecorder& recorder);
// Moves the cursor to the replayed position (screen coordinates).
void ReplayCursor(InputRecorder& recorder);

// The frame's recorder at run start (frames that record their input):
// true when it exists, recording or not.
bool StartInputRecorder(RunHeader& header);
// Playback of a file into a run that has no recorder yet: true when it
// plays (the run header's mode is then kRecorderPlayingBack).
bool StartInputPlayback(RunHeader& header, const wchar_t* name);

}  // namespace qvx::player
