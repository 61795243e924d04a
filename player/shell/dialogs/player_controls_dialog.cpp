/*
 * Lets the user pick a control type for each player by clicking a grid of types against players.
 * The procedure works on EditPlayerControls' local copy, reached through DWLP_USER, which both
 * ChooseCell and the painting use. A click on a joystick row first checks that the device answers,
 * while the keyboard row goes on to the key setup box. Nothing reaches the caller's record until
 * OK.
 */
#include <algorithm>

#include "runner/cycle/joysticks.h"
#include "runner/cycle/platform.h"
#include "shell/current_application.h"
#include "shell/dialogs/dialog_setup.h"
#include "shell/dialogs/dialogs.h"
#include "shell/resource_ids.h"

namespace qvx::player {

namespace {

constexpr int kGridRows = 5;  // joysticks 1 to 4, then the keyboard
constexpr int kGridColumns = kPlayerCount;
// The size in bytes of JOYINFOEX, thirteen 4-byte members, which joyGetPosEx expects in dwSize.
constexpr DWORD kJoystickInfoSize = 52;
constexpr DWORD kJoystickPositionAndButtons = JOY_RETURNX | JOY_RETURNY | JOY_RETURNBUTTONS;
constexpr DWORD kFullAxisRange = 65535;

PlayerControls& ControlsOf(HWND dialog) {
  return *reinterpret_cast<PlayerControls*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

// The grid's static in the dialog's client coordinates, its sides ordered.
RECT GridRect(HWND dialog) {
  RECT grid{};
  GetWindowRect(GetDlgItem(dialog, IDC_CONTROLS_GRID), &grid);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&grid), 2);
  // In a right-to-left layout, which StartDialog can set, client x runs the other way, so the
  // mapped sides can come out reversed.
  if (grid.left > grid.right) std::swap(grid.left, grid.right);
  return grid;
}

// A joystick that answers has its axes' ranges read for the run; one
// that does not is refused with the warning box.
bool ReadJoystickForGrid(HWND dialog, int joystick) {
  const Platform& system = SystemCalls();
  JOYINFOEX position{};
  position.dwSize = kJoystickInfoSize;
  position.dwFlags = kJoystickPositionAndButtons;
  if (system.joyGetPosEx(static_cast<UINT>(joystick), &position) != JOYERR_NOERROR) {
    wchar_t text[256] = {};
    LoadStringW(ProgramInstance(), IDS_JOYSTICK_NOT_CONNECTED, text, 256);
    const ApplicationRecord* application = CurrentApplication();
    system.messageBox(dialog, text, application && application->name ? application->name : L"", MB_OK | MB_ICONWARNING);
    return false;
  }
  JOYCAPSW capabilities{};
  // The range goes straight into the joystick's shared entry, not into the dialog's copy, so
  // Cancel does not take it back.
  JoystickRange& range = JoystickRangeOf(joystick);
  if (system.joyGetDevCaps(static_cast<UINT_PTR>(joystick), &capabilities, sizeof capabilities) == JOYERR_NOERROR) {
    range = JoystickRange{capabilities.wXmin, capabilities.wXmax, capabilities.wYmin, capabilities.wYmax};
  } else {
    // A joystick that answers but reports no capabilities is still accepted, with the full 0 to
    // 65535 range on both axes.
    range = JoystickRange{0, kFullAxisRange, 0, kFullAxisRange};
  }
  return true;
}

void ChooseCell(HWND dialog, POINT point) {
  RECT grid;
  GetWindowRect(GetDlgItem(dialog, IDC_CONTROLS_GRID), &grid);
  ClientToScreen(dialog, &point);
  if (!PtInRect(&grid, point)) return;
  const int cellWidth = (grid.right - grid.left) / kGridColumns;
  const int cellHeight = (grid.bottom - grid.top) / kGridRows;
  // A grid narrower than 4 pixels or lower than 5 would give a zero cell size and a division by
  // zero below.
  if (cellWidth <= 0 || cellHeight <= 0) return;
  // The strips left over when the size is no multiple are no cell.
  const int column = (point.x - grid.left) / cellWidth;
  const int row = (point.y - grid.top) / cellHeight;
  // With a grid 203 pixels wide a cell is 50 wide: offset 199 is in column 3, while offset 201
  // gives column 4 and is ignored.
  if (column >= kGridColumns || row >= kGridRows) return;
  // Types count from 1 and joystick numbers from 0: the third row stores type 3 but asks for
  // joystick 2.
  const auto type = static_cast<std::uint16_t>(row + 1);
  // Checked before the record changes, so a joystick that does not answer leaves the player's
  // former type in place.
  if (type != kControlKeyboard && !ReadJoystickForGrid(dialog, row)) return;
  PlayerControls& controls = ControlsOf(dialog);
  controls.types[column] = type;
  InvalidateRect(dialog, nullptr, TRUE);
  // The keys go into the same working copy, so Cancel in the outer box drops them too. Cancel in
  // the key box keeps the old keys, but the keyboard stays chosen.
  if (type == kControlKeyboard) EditPlayerKeys(dialog, controls.keys[column]);
}

}  // namespace

void DrawControlsGrid(HDC dc, const RECT& grid, const PlayerControls& controls) {
  const int width = grid.right - grid.left;
  const int height = grid.bottom - grid.top;
  HPEN cross = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
  for (int row = 1; row <= kGridRows; ++row) {
    for (int column = 0; column < kGridColumns; ++column) {
      // Multiplying before dividing spreads the remainder over the cells: a width of 203 gives
      // edges at 0, 50, 101, 152 and 203, with no strip left at the right.
      const RECT cell{grid.left + width * column / kGridColumns, grid.top + (row - 1) * height / kGridRows,
                      grid.left + (column + 1) * width / kGridColumns, grid.top + height * row / kGridRows};
      Rectangle(dc, cell.left, cell.top, cell.right, cell.bottom);
      if (controls.types[column] != row) continue;
      HGDIOBJ previous = SelectObject(dc, cross);
      MoveToEx(dc, cell.left + 4, cell.top + 4, nullptr);
      LineTo(dc, cell.right - 4, cell.bottom - 4);
      MoveToEx(dc, cell.right - 4, cell.top + 4, nullptr);
      LineTo(dc, cell.left + 4, cell.bottom - 4);
      // GDI does not delete a pen that is still selected, so the former one goes back before the
      // DeleteObject at the end.
      SelectObject(dc, previous);
    }
  }
  DeleteObject(cross);
}

INT_PTR CALLBACK PlayerControlsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      StartDialog(dialog);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(dialog, &paint);
      DrawControlsGrid(dc, GridRect(dialog), ControlsOf(dialog));
      EndPaint(dialog, &paint);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    case WM_LBUTTONDOWN:
      // The casts to short keep the sign of the packed coordinates: 0xFFFF becomes -1, not 65535.
      ChooseCell(dialog, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return TRUE;
    default:
      return FALSE;
  }
}

INT_PTR EditPlayerControls(HWND owner, PlayerControls& controls) {
  PlayerControls copy = controls;
  const INT_PTR result =
      OpenProgramDialog(IDD_PLAYER_CONTROLS, owner, PlayerControlsDialogProc, reinterpret_cast<LPARAM>(&copy));
  if (result == IDOK) controls = copy;
  return result;
}

}  // namespace qvx::player
