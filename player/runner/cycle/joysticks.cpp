/*
 * Turns Windows joystick readings into control bits. ReadJoystickRange stores each joystick's axis
 * range in a process-wide table, and JoystickControlBits later compares fresh positions with it,
 * so the range has to be read first. Positions and buttons come through ReadPosition, which uses
 * the replaceable calls of SystemCalls.
 */
#include "runner/cycle/joysticks.h"

#include <array>

#include "runner/cycle/platform.h"

namespace qvx::player {

namespace {

constexpr std::uint32_t kFullAxis = 0xFFFF;

std::array<JoystickRange, kPlayerCount> g_ranges{};

bool ReadPosition(int joystick, DWORD flags, JOYINFOEX& info) {
  info = JOYINFOEX{};
  // joyGetPosEx needs the structure's size filled in before the call.
  info.dwSize = sizeof info;
  info.dwFlags = flags;
  return SystemCalls().joyGetPosEx(static_cast<UINT>(joystick), &info) == JOYERR_NOERROR;
}

// Two bits from a position on an axis: the low one in its first quarter,
// the high one in its last. Unsigned, as the device reports.
std::uint8_t AxisBits(std::uint32_t position, std::uint32_t minimum, std::uint32_t maximum, std::uint8_t low,
                      std::uint8_t high) {
  const std::uint32_t range = maximum - minimum;
  const std::uint32_t offset = position - minimum;
  if (offset <= range / 4) return low;
  // The product is 64-bit because three times a large range can overflow 32 bits. For a range of 0
  // to 65535, offsets up to 16383 give the low bit and those from 49151 the high one.
  if (offset >= std::uint64_t{range} * 3 / 4) return high;
  return 0;
}

}  // namespace

// The remainder keeps the index inside the table whatever number comes in.
JoystickRange& JoystickRangeOf(int joystick) { return g_ranges[static_cast<std::size_t>(joystick) % kPlayerCount]; }

void ReadJoystickRange(PlayerControls& controls, int player, int joystick) {
  JOYINFOEX info;
  if (!ReadPosition(joystick, JOY_RETURNX | JOY_RETURNY | JOY_RETURNBUTTONS, info)) {
    controls.types[player] = kControlKeyboard;
    return;
  }
  JOYCAPSW caps{};
  JoystickRange& range = JoystickRangeOf(joystick);
  if (SystemCalls().joyGetDevCaps(static_cast<UINT_PTR>(joystick), &caps, sizeof caps) != JOYERR_NOERROR) {
    range = {0, kFullAxis, 0, kFullAxis};
    return;
  }
  range = {caps.wXmin, caps.wXmax, caps.wYmin, caps.wYmax};
}

std::uint8_t JoystickControlBits(int joystick) {
  JOYINFOEX info;
  if (!ReadPosition(joystick, JOY_RETURNX | JOY_RETURNY | JOY_RETURNBUTTONS, info)) return 0;
  const JoystickRange& range = JoystickRangeOf(joystick);
  const auto bits = static_cast<std::uint8_t>(AxisBits(info.dwYpos, range.yMinimum, range.yMaximum, 0x01, 0x02) |
                                              AxisBits(info.dwXpos, range.xMinimum, range.xMaximum, 0x04, 0x08));
  // The cast drops the buttons above the fourth: 0x13 shifted is 0x130, of which 0x30 is kept.
  return static_cast<std::uint8_t>(bits | info.dwButtons << 4);
}

bool JoystickButtonDown(int joystick) {
  JOYINFOEX info;
  return ReadPosition(joystick, JOY_RETURNBUTTONS, info) && info.dwButtons != 0;
}

}  // namespace qvx::player
