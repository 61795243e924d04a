// The application's accelerator table: 8-byte entries of a flag word, a
// virtual key and a command, the last flagged 0x80.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace qvx::player {

struct AcceleratorEntry {
  std::uint16_t flags;
  std::uint16_t key;
  std::uint16_t command;
  std::uint16_t padding;
};
static_assert(sizeof(AcceleratorEntry) == 8);

inline constexpr std::uint16_t kAcceleratorShift = 0x04;
inline constexpr std::uint16_t kAcceleratorControl = 0x08;
inline constexpr std::uint16_t kAcceleratorAlt = 0x10;
// Commands from 2000 on must be enabled items of the menu unless this is
// set; commands below 2000 must be when it is.
inline constexpr std::uint16_t kAcceleratorInvertMenuCheck = 0x40;
inline constexpr std::uint16_t kAcceleratorLast = 0x80;
inline constexpr std::uint16_t kFirstMenuCheckedCommand = 2000;

// Posts WM_COMMAND (the command, 1) to the window for the first entry of
// the table that matches the key, the Alt flag and the current state of
// Control and Shift and has a command; true when it posted. The walk ends
// at the last entry or at the table's end.
bool TranslateMenuAccelerator(HWND window, bool alt, UINT key, const void* table, std::size_t tableSize);

}  // namespace qvx::player
