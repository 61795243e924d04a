/*
 * Fills the run header with the players' control bytes and the mouse state. ReadPlayerControls
 * rebuilds the bytes from keys and joysticks, and ReadMouseControls then overlays the mouse
 * buttons, so it has to run second. UpdateMousePosition and ReadMouseControls both write
 * mouseFrame, the first as a position and the second as a movement. While a recording plays back,
 * mouse data comes from the recorder. EnterMouseControlMode and LeaveMouseControlMode form a pair
 * around the saved cursor position.
 */
#include "runner/cycle/player_input.h"

#include <algorithm>

#include "qvx/application_record.h"
#include "qvx/play_windows.h"
#include "runner/cycle/cursor_display.h"
#include "runner/cycle/joysticks.h"
#include "runner/cycle/platform.h"
#include "runner/header/run_header_state.h"
#include "runner/persistence/input_recorder.h"

namespace qvx::player {

namespace {

constexpr std::int64_t kUnitScale = 65536;

bool InputWindowActive(const RunHeader& header) {
  // GetActiveWindow sees only the calling thread's windows, so it gives null while another program
  // is in front.
  const HWND active = GetActiveWindow();
  return active && (active == header.frameWindow || active == header.mainWindow);
}

const PlayerControls* ControlsOf(const RunHeader& header) {
  return header.application ? header.application->controls : nullptr;
}

std::uint8_t KeyboardBits(const std::uint16_t (&keys)[kControlKeyCount]) {
  const Platform& system = SystemCalls();
  std::uint8_t bits = 0;
  for (int k = 0; k < kControlKeyCount; ++k) {
    // The top bit means the key is down now; the other bits of the result are ignored. Key k of
    // the player's list sets bit k, so the order of the list decides the meaning of each bit.
    if (system.getAsyncKeyState(keys[k]) & 0x8000) bits |= static_cast<std::uint8_t>(1u << k);
  }
  return bits;
}

// The recording being played back, or null.
InputRecorder* Playback(const RunHeaderState& state) {
  return state.recorderMode == kRecorderPlayingBack ? state.recorder : nullptr;
}

// The play window's size over the frame window's client size, in 1/65536;
// 1.0 where either is 0.
std::int64_t Scale(std::int32_t playSize, std::int32_t clientSize) {
  // Widened to 64 bits before multiplying, since a size times 65536 can overflow 32 bits. A play
  // size of 640 over a client size of 1280 gives 32768, one half.
  const std::int64_t scale = clientSize ? std::int64_t{playSize} * kUnitScale / clientSize : 0;
  return scale ? scale : kUnitScale;
}

}  // namespace

void ReadPlayerControls(RunHeader& header) {
  // Cleared before the early return, so that no key stays held when the window loses activity or
  // there are no controls.
  std::fill_n(header.controls, kPlayerCount, std::uint8_t{0});
  const PlayerControls* controls = ControlsOf(header);
  if (!controls || !InputWindowActive(header)) return;
  for (int player = 0; player < kPlayerCount; ++player) {
    const std::uint16_t type = controls->types[player];
    if (type == kControlKeyboard) {
      header.controls[player] = KeyboardBits(controls->keys[player]);
    } else if (const int joystick = JoystickOfControlType(type); joystick >= 0) {
      header.controls[player] = JoystickControlBits(joystick);
    }
  }
}

bool AnyJoystickButtonDown(const RunHeader& header) {
  const PlayerControls* controls = ControlsOf(header);
  if (!controls || !InputWindowActive(header)) return false;
  for (std::uint16_t type : controls->types) {
    if (const int joystick = JoystickOfControlType(type); joystick >= 0 && JoystickButtonDown(joystick)) return true;
  }
  return false;
}

void UpdateMousePosition(RunHeader& header) {
  RunHeaderState& state = *header.state;
  POINT position{};
  if (const InputRecorder* playback = Playback(state)) {
    // The recorded position is used as window coordinates, without the conversion a live cursor
    // needs.
    position = {playback->mouseX, playback->mouseY};
  } else {
    SystemCalls().getCursorPos(&position);
    ScreenToClient(header.frameWindow, &position);
  }
  // Stored before scaling, so this one stays in the frame window's own pixels.
  state.mouseWindow = position;
  const bool stretched = header.application && (header.application->header.flags1 & kHeaderStretchedWindow);
  if ((state.flags & kRunScaleMouse) && stretched) {
    RECT play{};
    GetWindowClientRect(header.framePlayWindow, &play);
    RECT client{};
    GetClientRect(header.frameWindow, &client);
    // The position is scaled as a 64-bit product: 100 at a scale of 32768 becomes 50.
    position.x = static_cast<LONG>(position.x * Scale(play.right, client.right) / kUnitScale);
    position.y = static_cast<LONG>(position.y * Scale(play.bottom, client.bottom) / kUnitScale);
  }
  // Adding the display origin turns a place in the window into a place in the scrolled frame.
  state.mouseFrame = {position.x + header.displayOriginX, position.y + header.displayOriginY};
}

void ReadMouseControls(RunHeader& header) {
  RunHeaderState& state = *header.state;
  const Platform& system = SystemCalls();
  InputRecorder* playback = Playback(state);
  if (playback) ReplayCursor(*playback);
  POINT cursor{};
  system.getCursorPos(&cursor);
  // Movement is the distance from the centre: a cursor at 410, 300 with the centre at 400, 300
  // gives 10, 0.
  state.mouseFrame = {cursor.x - state.mouseCentre.x, cursor.y - state.mouseCentre.y};
  // Back to the centre, so that the next call measures only new movement. A cursor that has not
  // moved is there already.
  if (state.mouseFrame.x || state.mouseFrame.y) system.setCursorPos(state.mouseCentre.x, state.mouseCentre.y);
  const bool left = playback ? playback->keys[VK_LBUTTON] != 0 : (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
  const bool right = playback ? playback->keys[VK_RBUTTON] != 0 : (GetKeyState(VK_RBUTTON) & 0x8000) != 0;
  state.mouseButtons = static_cast<std::uint8_t>((left ? kControlFire1 : 0) | (right ? kControlFire2 : 0));
  for (int player = 0; player < state.players && player < kPlayerCount; ++player) {
    if (!(state.mouseControlledPlayers & (1u << player))) continue;
    std::uint8_t& bits = header.controls[player];
    // The mouse replaces fire 1 and 2 and leaves the other bits: 0x11 with only the right button
    // down becomes 0x21.
    bits = static_cast<std::uint8_t>((bits & ~(kControlFire1 | kControlFire2)) | state.mouseButtons);
  }
}

void EnterMouseControlMode(RunHeader& header) {
  RunHeaderState& state = *header.state;
  if (!state.mouseControlledPlayers) return;
  SystemCalls().getCursorPos(&state.savedCursor);
  SetCapture(header.frameWindow);
  // Windows hides the cursor while its display count is below zero.
  SetCursorDisplayCount(header, -1);
}

void LeaveMouseControlMode(RunHeader& header) {
  RunHeaderState& state = *header.state;
  // Without the mode there is no capture and no saved position to go back to.
  if (!state.mouseControlledPlayers) return;
  // Undoes the steps of EnterMouseControlMode, ending with the cursor back where it was saved.
  SetCursorDisplayCount(header, 0);
  ReleaseCapture();
  SystemCalls().setCursorPos(state.savedCursor.x, state.savedCursor.y);
}

}  // namespace qvx::player
