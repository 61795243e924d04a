// The joysticks that players 1 to 4 may be given: the range of each
// joystick's axes, read when an application starts, and the control bits
// and buttons read from a joystick during the game cycle.
#pragma once

#include <cstdint>

#include "qvx/player_controls.h"

namespace qvx::player {

// Indexed by the joystick (0 to 3), not by the player.
struct JoystickRange {
  std::uint32_t xMinimum;
  std::uint32_t xMaximum;
  std::uint32_t yMinimum;
  std::uint32_t yMaximum;
};

// The process-wide range of joystick 0 to 3.
JoystickRange& JoystickRangeOf(int joystick);

// Reads the range of the player's joystick (0 to 3). A joystick that does
// not answer turns the player to the keyboard; one whose capabilities do
// not answer gets the full 16-bit range on both axes.
void ReadJoystickRange(PlayerControls& controls, int player, int joystick);

// The control byte of joystick 0 to 3 (bits 0-3 up, down, left, right;
// buttons 1 to 4 as bits 4-7); 0 when it does not answer.
std::uint8_t JoystickControlBits(int joystick);

// True when the joystick answers with a button down.
bool JoystickButtonDown(int joystick);

}  // namespace qvx::player
