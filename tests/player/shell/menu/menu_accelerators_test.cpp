/*
 * Checks how key presses become menu commands, using accelerator tables the tests encode
 * themselves. Posted hands a key to TranslateMenuAccelerator and then takes the resulting
 * WM_COMMAND off the window's queue, so an expectation compares a single command number. Shift and
 * Control come from the fake platform's keysDown, while Alt is passed as an argument. GiveMenu
 * hangs a one-item menu on the window for the cases where the menu's state decides.
 */
#include "shell/menu/menu_accelerators.h"

#include <gtest/gtest.h>

#include <vector>

#include "appdata/menu_chunks.h"
#include "player/shell/test_window.h"
#include "support/fake_platform.h"

namespace qvx::player {
namespace {

using tools::AcceleratorSpec;

class MenuAcceleratorsTest : public ::testing::Test {
 protected:
  ~MenuAcceleratorsTest() override {
    // The menu is detached before it is destroyed, so the window is not left holding a dead
    // handle.
    if (HMENU menu = GetMenu(window.handle)) {
      SetMenu(window.handle, nullptr);
      DestroyMenu(menu);
    }
  }

  // The command posted for the key, 0 when none was.
  int Posted(const std::vector<std::uint8_t>& table, bool alt, UINT key, std::size_t size = SIZE_MAX) {
    // SIZE_MAX stands for the whole table; a smaller size cuts the table short without changing
    // its bytes.
    const bool translated =
        TranslateMenuAccelerator(window.handle, alt, key, table.data(), size == SIZE_MAX ? table.size() : size);
    MSG message;
    int command = 0;
    // Emptying the queue keeps a command from leaking into the next call. If several were posted,
    // the last one is returned.
    while (PeekMessageW(&message, window.handle, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
      EXPECT_EQ(HIWORD(message.wParam), 1);  // from an accelerator
      EXPECT_EQ(message.lParam, 0);
      command = LOWORD(message.wParam);
    }
    EXPECT_EQ(translated, command != 0);
    return command;
  }
  void GiveMenu(UINT command, UINT state) {
    HMENU menu = CreateMenu();
    AppendMenuW(menu, MF_STRING | state, command, L"Item");
    SetMenu(window.handle, menu);
  }

  test::FakePlatform platform;
  test::TestWindow window{L"QvxAcceleratorWindow"};
};

TEST_F(MenuAcceleratorsTest, TheModifiersMustMatchExactly) {
  const auto table = tools::EncodeAccelerators({
      {tools::kAcceleratorShift, 'P', 1012},
      {0, 'P', 1013},
      {tools::kAcceleratorControl | tools::kAcceleratorShift, 'P', 1014},
      {tools::kAcceleratorAlt, 'P', 1015},
  });
  // The Shift entry stands first, yet the plain key gives 1013: an entry with other modifiers is
  // passed over and does not end the walk.
  EXPECT_EQ(Posted(table, false, 'P'), 1013);
  platform.keysDown[VK_SHIFT] = true;
  EXPECT_EQ(Posted(table, false, 'P'), 1012);
  platform.keysDown[VK_CONTROL] = true;
  EXPECT_EQ(Posted(table, false, 'P'), 1014);
  // Shift, Control and Alt are all down here, and no entry asks for the three together.
  EXPECT_EQ(Posted(table, true, 'P'), 0);
  platform.keysDown[VK_SHIFT] = platform.keysDown[VK_CONTROL] = false;
  EXPECT_EQ(Posted(table, true, 'P'), 1015);
  EXPECT_EQ(Posted(table, false, 'Q'), 0);
}

TEST_F(MenuAcceleratorsTest, CommandsFrom2000OnMustBeEnabledMenuItemsUnlessTheFlagSaysOtherwise) {
  struct Case {
    std::uint8_t flags;
    std::uint16_t command;
    bool inMenu;
    UINT state;
    int posted;
  } cases[] = {
      {0, 2500, false, 0, 0},
      {0, 2500, true, MF_ENABLED, 2500},
      {0, 2500, true, MF_GRAYED, 0},
      {0, 1015, false, 0, 1015},  // below 2000: no check
      {tools::kAcceleratorInvertMenuCheck, 1015, false, 0, 0},
      {tools::kAcceleratorInvertMenuCheck, 1015, true, MF_ENABLED, 1015},
      {tools::kAcceleratorInvertMenuCheck, 2500, false, 0, 2500},
  };
  for (const Case& c : cases) {
    if (c.inMenu) GiveMenu(c.command, c.state);
    EXPECT_EQ(Posted(tools::EncodeAccelerators({{c.flags, VK_F5, c.command}}), false, VK_F5), c.posted)
        << c.command << " flags " << int{c.flags} << " in menu " << c.inMenu;
    // The menu goes after each case, so that a case without one really starts without one.
    if (HMENU menu = GetMenu(window.handle)) {
      SetMenu(window.handle, nullptr);
      DestroyMenu(menu);
    }
  }
}

TEST_F(MenuAcceleratorsTest, EntriesWithoutACommandArePassedOver) {
  const auto table = tools::EncodeAccelerators({{0, VK_F2, 0}, {0, VK_F2, 1008}});
  EXPECT_EQ(Posted(table, false, VK_F2), 1008);
}

TEST_F(MenuAcceleratorsTest, TheWalkEndsAtTheLastEntryOrAtTheTablesEnd) {
  auto table = tools::EncodeAccelerators({{0, VK_F2, 1008}});
  const auto beyond = tools::EncodeAccelerators({{0, VK_F3, 1010}});
  table.insert(table.end(), beyond.begin(), beyond.end());
  EXPECT_EQ(Posted(table, false, VK_F3), 0);
  // Without a last flag, the table's end ends it.
  table = tools::EncodeAccelerators({{0, VK_F2, 1008}, {0, VK_F3, 1010}});
  // Entries take 8 bytes with the flags first, so byte 8 holds the flags of the second entry. A
  // size of 8 leaves that entry out, 15 leaves it one byte short, and only the full 16 let F3 be
  // found.
  table[8] &= ~tools::kAcceleratorLast;
  EXPECT_EQ(Posted(table, false, VK_F3, 8), 0);
  EXPECT_EQ(Posted(table, false, VK_F3, 15), 0);
  EXPECT_EQ(Posted(table, false, VK_F3), 1010);
  EXPECT_FALSE(TranslateMenuAccelerator(window.handle, false, VK_F3, nullptr, 0));
}

}  // namespace
}  // namespace qvx::player
