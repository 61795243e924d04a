// The players' input as the game cycle takes it: control bytes from the
// keyboard or the joysticks, the mouse position in frame coordinates, and
// the mode in which the mouse moves players' objects.
#pragma once

#include <cstdint>

#include "qvx/run_header.h"

namespace qvx::player {

// Control bits of a player's byte.
inline constexpr std::uint8_t kControlUp = 0x01;
inline constexpr std::uint8_t kControlDown = 0x02;
inline constexpr std::uint8_t kControlLeft = 0x04;
inline constexpr std::uint8_t kControlRight = 0x08;
inline constexpr std::uint8_t kControlFire1 = 0x10;
inline constexpr std::uint8_t kControlFire2 = 0x20;
inline constexpr std::uint32_t kFireBitsOfAllPlayers = 0xF0F0F0F0;

// The four control bytes from each player's keys or joystick; all 0 unless
// the frame window or the main window is active.
void ReadPlayerControls(RunHeader& header);

// True while the frame or main window is active and a player's joystick
// has a button down.
bool AnyJoystickButtonDown(const RunHeader& header);

// The cursor's place in the frame window and in frame coordinates, scaled
// to the play window when the window is stretched.
void UpdateMousePosition(RunHeader& header);

// In the mouse-controlled mode the mouse's movement since the last cycle
// replaces its position, and its buttons are fire 1 and 2 of the players
// it controls.
void ReadMouseControls(RunHeader& header);
// Both act only when players use the mouse.
void EnterMouseControlMode(RunHeader& header);
void LeaveMouseControlMode(RunHeader& header);

}  // namespace qvx::player
