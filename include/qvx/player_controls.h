// How each of the four players controls the game: a control type and the
// eight keys of the keyboard form. The application header holds the
// authored settings; a running application keeps its own copy (or its
// parent's).
#pragma once

#include <cstdint>

#include "qvx/abi.h"

namespace qvx {

inline constexpr int kPlayerCount = 4;
// Up, down, left, right, then fire buttons 1 to 4: also the bit order of
// a player's control byte.
inline constexpr int kControlKeyCount = 8;

// PlayerControls::types. 1 to 4 name joysticks 1 to 4; any other value
// acts as kControlNone.
inline constexpr std::uint16_t kControlNone = 0;
inline constexpr std::uint16_t kControlJoystick1 = 1;
inline constexpr std::uint16_t kControlJoystick4 = 4;
inline constexpr std::uint16_t kControlKeyboard = 5;

// The joystick (0 to 3) of a control type, or -1 for any other type.
constexpr int JoystickOfControlType(std::uint16_t type) {
  return type >= kControlJoystick1 && type <= kControlJoystick4 ? type - kControlJoystick1 : -1;
}

}  // namespace qvx

struct PlayerControls {
  std::uint16_t types[qvx::kPlayerCount];
  std::uint16_t keys[qvx::kPlayerCount][qvx::kControlKeyCount];  // virtual-key codes
};
QVX_ASSERT_SIZE(PlayerControls, 72);
QVX_ASSERT_OFFSET(PlayerControls, keys, 8);
