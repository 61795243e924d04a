/*
 * Runs the shell's dialogs from scripts and checks what they return, show and store. A test builds
 * a DialogScript before it calls the function that opens the box; the steps then receive the
 * dialog's handle, send it messages, read its controls and finally send the command that closes
 * it. What the steps see is kept in local variables and compared after the call returns. The
 * fixture makes one record the current application, and the tests lend it strings and tables
 * through raw pointers. The grid drawing and the key names are tested without a dialog.
 */
#include "shell/dialogs/dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/shell/test_window.h"
#include "qvx/play_windows.h"
#include "runner/cycle/joysticks.h"
#include "shell/current_application.h"
#include "shell/dialogs/key_names.h"
#include "shell/help_program.h"
#include "shell/program_state.h"
#include "shell/resource_ids.h"
#include "support/dialog_script.h"
#include "support/fake_platform.h"

namespace qvx::player {
namespace {

using test::DialogScript;

// The buffer has room for 255 characters and the terminating null, so a longer text comes back
// cut. It starts zeroed, so a control that does not exist gives an empty string.
std::wstring TextOf(HWND dialog, int id) {
  wchar_t text[256] = {};
  GetDlgItemTextW(dialog, id, text, 256);
  return text;
}

// Looks at the control's own WS_VISIBLE bit. IsWindowVisible would also depend on the parent
// windows being shown.
bool Shown(HWND dialog, int id) { return (GetWindowLongW(GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0; }

// Characters go in one by one as WM_CHAR because an edit control applies its length limit to typed
// input, but not to text set by a program.
void Type(HWND dialog, int id, const std::wstring& text) {
  for (wchar_t c : text) SendMessageW(GetDlgItem(dialog, id), WM_CHAR, c, 0);
}

class DialogsTest : public ::testing::Test {
 protected:
  DialogsTest() {
    application.name = const_cast<wchar_t*>(L"Game");
    application.currentFrameIndex = 0;
    SetCurrentApplication(&application);
    Globals().mainWindow = main.handle;
  }
  // The record is a member of this fixture, so the global pointer to it has to go before the
  // member does.
  ~DialogsTest() override {
    SetCurrentApplication(nullptr);
    Globals().mainWindow = nullptr;
  }

  test::FakePlatform platform;
  test::TestWindow main{L"QvxDialogOwner"};
  ApplicationRecord application{};
};

TEST_F(DialogsTest, TheFramePasswordBoxFindsAnotherFramesPassword) {
  wchar_t running[] = L"Mine";
  wchar_t second[] = L"Secret";
  wchar_t eight[] = L"abcdefgh";
  wchar_t nine[] = L"ABCDEFGHI";
  // The index is the frame number and the null entry is a frame without a password. Frame 0 is the
  // running one, as the fixture sets currentFrameIndex to 0.
  wchar_t* passwords[] = {running, nullptr, second, eight, nine};
  application.framePasswords = passwords;
  application.frameTableSize = 5;
  // A frame of -1 means no jump. For ABCDEFGHIJ the edit control drops the J, and the first eight
  // characters already match frame 3 regardless of case, so the search ends there although frame 4
  // holds all nine.
  struct Case {
    const wchar_t* typed;
    int button;
    std::int32_t frame;
  } cases[] = {
      {L"sEcReT", IDOK, 2},      // other letter case
      {L"Mine", IDOK, -1},       // the running frame
      {L"ABCDEFGHIJ", IDOK, 3},  // 9 are typed, 8 compared
      {L"Secret", IDCANCEL, -1}, {L"", IDOK, -1}, {L"Nobody", IDOK, -1},
  };
  for (const Case& c : cases) {
    std::wstring shown;
    LRESULT limit = 0;
    DialogScript script({[&](HWND dialog) {
      limit = SendDlgItemMessageW(dialog, IDC_PASSWORD, EM_GETLIMITTEXT, 0, 0);
      Type(dialog, IDC_PASSWORD, c.typed);
      shown = TextOf(dialog, IDC_PASSWORD);
      DialogScript::Command(dialog, c.button);
    }});
    EXPECT_EQ(AskFramePassword(main.handle), c.frame) << c.typed;
    EXPECT_EQ(limit, 9);
    // substr stops at the end of the string, so entries shorter than nine characters are compared
    // whole.
    EXPECT_EQ(shown, std::wstring(c.typed).substr(0, 9));
    EXPECT_FALSE(script.ranOut);
  }
  // The table is now null while frameTableSize still says 5, so the null pointer alone must end
  // the search. The same word found frame 2 above.
  application.framePasswords = nullptr;
  DialogScript script({[](HWND dialog) {
    Type(dialog, IDC_PASSWORD, L"Secret");
    DialogScript::Command(dialog, IDOK);
  }});
  EXPECT_EQ(AskFramePassword(main.handle), -1);
}

// One way to end a capture: press acts on the dialog while it waits for a key, and upKey is the
// code then expected in slot 0, which is VK_UP when the press is refused.
struct CaptureCase {
  const char* what;
  std::function<void(HWND)> press;
  std::uint16_t upKey;  // afterwards
};

TEST_F(DialogsTest, AKeyCaptureStoresTheKeyPressedUnlessItIsRefused) {
  // The hook's message is sent straight to the dialog with the virtual key in wParam, so no real
  // keyboard input is needed.
  const CaptureCase cases[] = {
      {"a letter", [](HWND d) { SendMessageW(d, kDialogKeyHookMessage, 'W', 0); }, 'W'},
      {"Escape", [](HWND d) { SendMessageW(d, kDialogKeyHookMessage, VK_ESCAPE, 0); }, VK_UP},
      {"Num Lock", [](HWND d) { SendMessageW(d, kDialogKeyHookMessage, VK_NUMLOCK, 0); }, VK_UP},
      {"a click", [](HWND d) { SendMessageW(d, WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2)); }, VK_UP},
      {"another button", [](HWND d) { DialogScript::Command(d, IDC_FIRST_KEY_BUTTON + 1); }, VK_UP},
  };
  for (const CaptureCase& c : cases) {
    std::uint16_t keys[kControlKeyCount] = {VK_UP,    VK_DOWN,    VK_LEFT,  VK_RIGHT,
                                            VK_SHIFT, VK_CONTROL, VK_SPACE, VK_RETURN};
    bool capturing = false;
    bool restored = false;
    std::wstring upName;
    // The order of reads matters. During a capture the prompt replaces the key names, so
    // visibility is read once between the button and the press and once after it. The second step
    // closes the box separately.
    DialogScript script({[&](HWND dialog) {
                           // Slot 6 of the array is VK_SPACE, and the name controls have
                           // consecutive ids in slot order.
                           EXPECT_EQ(TextOf(dialog, IDC_FIRST_KEY_NAME + 6), L"Space bar");
                           DialogScript::Command(dialog, IDC_FIRST_KEY_BUTTON);
                           capturing = Shown(dialog, IDC_PRESS_A_KEY) && !Shown(dialog, IDC_FIRST_KEY_NAME);
                           c.press(dialog);
                           restored = !Shown(dialog, IDC_PRESS_A_KEY) && Shown(dialog, IDC_FIRST_KEY_NAME);
                           upName = TextOf(dialog, IDC_FIRST_KEY_NAME);
                         },
                         [](HWND dialog) { DialogScript::Command(dialog, IDOK); }});
    EXPECT_EQ(EditPlayerKeys(main.handle, keys), IDOK) << c.what;
    EXPECT_TRUE(capturing) << c.what;
    EXPECT_TRUE(restored) << c.what;
    EXPECT_EQ(keys[0], c.upKey) << c.what;
    // The expected label is built from the expected code, which ties the text on screen to the
    // value stored in the array.
    wchar_t name[kKeyNameCapacity];
    GetKeyName(name, c.upKey);
    EXPECT_EQ(upName, name) << c.what;
    // The neighbouring slot shows that a capture changes only the key whose button was pressed.
    EXPECT_EQ(keys[1], VK_DOWN) << c.what;
    // No hook is left behind.
    EXPECT_FALSE(RemoveDialogKeyHook()) << c.what;
  }
}

TEST_F(DialogsTest, CancellingTheKeyboardSetupKeepsTheKeys) {
  // W is captured in full before the box is cancelled, so an unchanged slot 0 shows that the
  // dialog does not write to the caller's array on cancel.
  std::uint16_t keys[kControlKeyCount] = {VK_UP};
  DialogScript script({[](HWND dialog) {
                         DialogScript::Command(dialog, IDC_FIRST_KEY_BUTTON);
                         SendMessageW(dialog, kDialogKeyHookMessage, 'W', 0);
                       },
                       [](HWND dialog) { DialogScript::Command(dialog, IDCANCEL); }});
  EXPECT_EQ(EditPlayerKeys(main.handle, keys), IDCANCEL);
  EXPECT_EQ(keys[0], VK_UP);
}

// A click at the centre of a cell of the grid (row 0 to 4, column 0 to 3),
// the grid given a width that leaves a strip of 3 pixels at the right.
void ClickCell(HWND dialog, int row, int column) {
  HWND grid = GetDlgItem(dialog, IDC_CONTROLS_GRID);
  RECT box;
  GetWindowRect(grid, &box);
  // GetWindowRect answers in screen coordinates, while MoveWindow and the click need the dialog's
  // own. Passing two points converts both corners of the rectangle.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&box), 2);
  // Four columns of 20 pixels use 80 of the 83, and five rows of 12 pixels use all 60.
  MoveWindow(grid, box.left, box.top, 83, 60, FALSE);
  // Column 1 gives 20 + 10 = 30 from the left edge, the middle of the cell from 20 to 40. Column 4
  // is no cell: it selects x = 81, inside the strip that starts at 80.
  const int x = column < 4 ? box.left + column * 20 + 10 : box.left + 81;
  SendMessageW(dialog, WM_LBUTTONDOWN, 0, MAKELPARAM(x, box.top + row * 12 + 6));
}

TEST_F(DialogsTest, TheGridGivesAPlayerAJoystickOrTheKeyboard) {
  PlayerControls controls{};
  controls.types[0] = kControlKeyboard;
  controls.keys[2][0] = VK_UP;
  // Only index 1, the second joystick, is plugged in. Index 0 stays unplugged, so the click on the
  // grid's first row has to fail and raise the message box checked below.
  platform.joysticks[1].plugged = true;
  platform.joysticks[1].capabilities.wXmin = 10;
  platform.joysticks[1].capabilities.wXmax = 900;
  platform.joysticks[1].capabilities.wYmin = 20;
  platform.joysticks[1].capabilities.wYmax = 800;
  std::vector<std::uint16_t> typesSeenByKeyboardSetup;
  // The steps span two dialogs. Clicking the keyboard cell opens the key setup, so the following
  // step gets that dialog's handle, and once it is cancelled the last step acts on the grid again.
  DialogScript script({
      [](HWND dialog) { ClickCell(dialog, 1, 1); },  // joystick 2 for player 2
      [](HWND dialog) { ClickCell(dialog, 0, 3); },  // joystick 1 does not answer
      [](HWND dialog) { ClickCell(dialog, 2, 4); },  // the strip at the right
      [](HWND dialog) { ClickCell(dialog, 4, 2); },  // player 3's keyboard: its keys open
      [](HWND keys) {
        DialogScript::Command(keys, IDC_FIRST_KEY_BUTTON);
        SendMessageW(keys, kDialogKeyHookMessage, 'Z', 0);
        DialogScript::Command(keys, IDCANCEL);
      },
      [](HWND dialog) { DialogScript::Command(dialog, IDOK); },
  });
  EXPECT_EQ(EditPlayerControls(main.handle, controls), IDOK);
  EXPECT_FALSE(script.ranOut);
  // The grid and one key setup: the joystick cells and the strip open no further dialog.
  ASSERT_EQ(script.dialogs.size(), 2u);
  EXPECT_EQ(controls.types[0], kControlKeyboard);
  // Types count joysticks from 1, with 0 for none, so grid row 1 stores 2.
  EXPECT_EQ(controls.types[1], 2);
  // Cancelling the key setup discards the captured Z but not the choice of the keyboard itself.
  EXPECT_EQ(controls.types[2], kControlKeyboard);
  EXPECT_EQ(controls.types[3], 0);
  EXPECT_EQ(controls.keys[2][0], VK_UP);  // the keyboard setup was cancelled
  // Ranges are indexed from 0, unlike the types, so joystick 2 has its range at index 1. It is
  // copied from the capabilities set above.
  const JoystickRange& range = JoystickRangeOf(1);
  EXPECT_EQ(range.xMinimum, 10u);
  EXPECT_EQ(range.xMaximum, 900u);
  EXPECT_EQ(range.yMaximum, 800u);
  ASSERT_EQ(platform.messageBoxes.size(), 1u);
  EXPECT_EQ(platform.messageBoxes[0], L"Joystick not connected or driver not installed.");
}

TEST_F(DialogsTest, CancellingThePlayerControlsKeepsTheRecord) {
  PlayerControls controls{};
  // The inner key setup is accepted and only the outer box is cancelled, which must still leave
  // the player's type at 0.
  DialogScript script({[](HWND dialog) { ClickCell(dialog, 4, 0); },
                       [](HWND keys) { DialogScript::Command(keys, IDOK); },
                       [](HWND dialog) { DialogScript::Command(dialog, IDCANCEL); }});
  EXPECT_EQ(EditPlayerControls(main.handle, controls), IDCANCEL);
  EXPECT_EQ(controls.types[0], 0);
}

// The grid drawn into a white DIB: the crossed cells have black pixels on
// their diagonals, the others none inside their frame.
TEST(ControlsGrid, EachPlayersControlTypeIsCrossed) {
  BITMAPINFO info{};
  // The negative height makes the bitmap top-down, so row 0 comes first in memory. At 32 bits a
  // pixel the rows need no padding, and pixel (x, y) is element y * 100 + x.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 100, -110, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  SelectObject(dc, GetStockObject(NULL_PEN));
  PatBlt(dc, 0, 0, 100, 110, WHITENESS);
  PlayerControls controls{};
  controls.types[0] = 1;
  controls.types[2] = kControlKeyboard;
  DrawControlsGrid(dc, RECT{0, 0, 80, 100}, controls);
  // GDI may hold drawing calls back in a batch, so they have to be flushed before the bitmap's
  // memory is read directly.
  GdiFlush();
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  // The mask drops the top byte, which carries no colour in a 32-bit BI_RGB bitmap.
  auto black = [&](int x, int y) { return (pixels[y * 100 + x] & 0xFFFFFF) == 0; };
  // Cell (row 1, player 1) spans 0..20 x 0..20; (keyboard, player 3) 40..60 x 80..100.
  EXPECT_TRUE(black(10, 10));
  EXPECT_TRUE(black(5, 5));
  EXPECT_TRUE(black(50, 90));
  EXPECT_TRUE(black(45, 95));
  EXPECT_FALSE(black(30, 10));  // player 2 has none
  EXPECT_FALSE(black(10, 30));  // player 1 is not on joystick 2
  EXPECT_FALSE(black(70, 90));
  // The old bitmap goes back first, because a bitmap cannot be deleted properly while it is
  // selected into a device context.
  SelectObject(dc, previous);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST_F(DialogsTest, TheAboutBoxShowsTheApplicationsTexts) {
  application.aboutLine = const_cast<wchar_t*>(L"Version 2");
  application.aboutText = const_cast<wchar_t*>(L"Made with care.");
  // The owner's centre is 100 + 800 / 2 = 500 across and 50 + 600 / 2 = 350 down. The dialog must
  // share it, with one pixel allowed for halving odd sizes.
  SetWindowPos(main.handle, nullptr, 100, 50, 800, 600, SWP_NOZORDER);
  std::wstring name, line, text;
  LONG weight = 0;
  POINT centre{};
  DialogScript script({[&](HWND dialog) {
    name = TextOf(dialog, IDC_ABOUT_NAME);
    line = TextOf(dialog, IDC_ABOUT_LINE);
    text = TextOf(dialog, IDC_ABOUT_TEXT);
    LOGFONTW font{};
    // The control reports its font through WM_GETFONT, and the weight of 700 expected below is
    // FW_BOLD.
    GetObjectW(reinterpret_cast<HFONT>(SendDlgItemMessageW(dialog, IDC_ABOUT_NAME, WM_GETFONT, 0, 0)), sizeof font,
               &font);
    weight = font.lfWeight;
    RECT box;
    GetWindowRect(dialog, &box);
    centre = {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    DialogScript::Command(dialog, IDOK);
  }});
  EXPECT_EQ(ShowAboutDialog(main.handle), IDOK);
  EXPECT_EQ(name, L"Game");
  EXPECT_EQ(line, L"Version 2");
  EXPECT_EQ(text, L"Made with care.");
  EXPECT_EQ(weight, 700);
  EXPECT_NEAR(centre.x, 500, 1);
  EXPECT_NEAR(centre.y, 350, 1);
  application.aboutLine = nullptr;
  application.aboutText = nullptr;
}

TEST_F(DialogsTest, AnyCommandEndsThePauseBox) {
  // Both commands must give 1, so the result does not tell which one closed the box.
  for (const int command : {IDOK, 999}) {
    DialogScript script({[command](HWND dialog) { DialogScript::Command(dialog, command); }});
    EXPECT_EQ(ShowPauseDialog(main.handle), 1);
    ASSERT_EQ(script.dialogs.size(), 1u);
  }
}

// RecordOpen is a plain function and cannot capture locals, so it records into a global that the
// test clears before use.
std::vector<std::wstring> g_opened;
// Launches nothing and reports failure, yet the help box is still expected to return 1.
BOOL WINAPI RecordOpen(SHELLEXECUTEINFOW* info) {
  g_opened.push_back(std::wstring(info->lpVerb) + L" " + info->lpFile);
  return FALSE;
}

TEST_F(DialogsTest, TheHelpBoxOpensTheHelpFileBesideTheApplicationOnceItShows) {
  // The help file lies under the authoring folder. That prefix is exchanged for the folder of
  // filePath, so the remaining help\\game.chm is looked for under D:\\Games.
  application.helpFile = const_cast<wchar_t*>(L"C:\\Authoring\\help\\game.chm");
  application.authoringFolderPath = const_cast<wchar_t*>(L"C:\\Authoring\\");
  application.filePath = L"D:\\Games\\game.dat";
  ScopedShellExecute shell(RecordOpen);
  g_opened.clear();
  std::size_t openedWhileShown = 0;
  // Thirty idle steps run before the one that counts, so the file may be opened some steps after
  // the box appears. A count of 1 shows that it was opened before closing, and once.
  std::vector<DialogScript::Step> steps(30, [](HWND) {});
  steps.push_back([&](HWND dialog) {
    openedWhileShown = g_opened.size();
    DialogScript::Command(dialog, IDOK);
  });
  DialogScript script(steps);
  EXPECT_EQ(ShowHelpDialog(main.handle), 1);
  EXPECT_EQ(openedWhileShown, 1u);
  EXPECT_EQ(g_opened, std::vector<std::wstring>{L"open D:\\Games\\help\\game.chm"});
  application.helpFile = nullptr;
  application.authoringFolderPath = nullptr;
}

TEST_F(DialogsTest, ReadingOrderFollowsTheExtendedHeader) {
  struct Case {
    std::uint32_t flags;
    LONG_PTR added;
  } cases[] = {{0, 0},
               {kExtendedRightToLeftReading, WS_EX_RTLREADING},
               {kExtendedRightToLeftLayout, WS_EX_LAYOUTRTL},
               {kExtendedRightToLeftReading | kExtendedRightToLeftLayout, WS_EX_RTLREADING | WS_EX_LAYOUTRTL}};
  for (const Case& c : cases) {
    std::uint32_t extended[1] = {c.flags};
    application.extendedHeader = extended;
    // The mask below cannot produce -1, so a script that did not run cannot pass for a dialog
    // without added styles.
    LONG_PTR style = -1;
    DialogScript script({[&](HWND dialog) {
      style = GetWindowLongPtrW(dialog, GWL_EXSTYLE) & (WS_EX_RTLREADING | WS_EX_LAYOUTRTL);
      DialogScript::Command(dialog, IDOK);
    }});
    ShowPauseDialog(main.handle);
    EXPECT_EQ(style, c.added) << c.flags;
  }
  // The array from the last pass no longer exists, so the record must not keep its address.
  application.extendedHeader = nullptr;
}

TEST(KeyNames, NamesFromStringsFormatsAndTheKeyboard) {
  // Function keys count up from 112, so 123 is 123 - 112 + 1 = F12 and 135 is F24. Keypad digits
  // count up from 96, so 100 is keypad 4.
  struct Case {
    UINT key;
    const wchar_t* name;
  } cases[] = {
      {13, L"Enter"}, {100, L"4 (Num. keypad)"}, {96, L"0 (Num. keypad)"}, {123, L"F12"}, {112, L"F1"}, {135, L"F24"},
      {65, L"A"},     {27, L"Escape"},           {8, L"Backspace"},        {46, L"Del"},  {'7', L"7"}};
  for (const Case& c : cases) {
    // The buffer starts with other text, so a call that wrote nothing would be noticed.
    wchar_t name[kKeyNameCapacity] = L"old";
    GetKeyName(name, c.key);
    EXPECT_STREQ(name, c.name) << c.key;
  }
}

}  // namespace
}  // namespace qvx::player
