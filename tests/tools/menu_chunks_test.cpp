/*
 * Compares the menu, accelerator, menu chunk and extended header encoders with bytes written out
 * by hand, so a moved field or flag shows at once. The menu template is also loaded by Windows,
 * which checks its layout independently of those bytes. The tests share no state.
 */
#include "appdata/menu_chunks.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <vector>

#include "appdata/application_builder.h"

namespace qvx::tools {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The template's bytes as the system's standard format lays them out.
TEST(MenuChunks, TheTemplateEndsEachLevelAtItsLastItem) {
  const Bytes bytes = EncodeMenuTemplate({
      MenuPopup(L"F", {MenuCommand(L"O", 1001, kMenuItemGrayed), MenuSeparator()}),
      MenuCommand(L"Q", 1008),
  });
  const Bytes expected = {
      0, 0, 0, 0,                    // version 0, no header extension
      0x10, 0, 'F', 0, 0, 0,          // a submenu: no command
      0x01, 0, 0xE9, 0x03, 'O', 0, 0, 0,  // grayed, 1001
      0x80, 0, 0, 0, 0, 0,            // the separator ends the submenu
      0x80, 0, 0xF0, 0x03, 'Q', 0, 0, 0,  // 1008 ends the bar
  };
  EXPECT_EQ(bytes, expected);
  HMENU menu = LoadMenuIndirectW(bytes.data());
  ASSERT_TRUE(menu);
  EXPECT_EQ(GetMenuItemCount(menu), 2);
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(menu, 0)), 2);
  EXPECT_EQ(GetMenuState(menu, 1001, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
  DestroyMenu(menu);
}

TEST(MenuChunks, AcceleratorsAndTheChunkHeader) {
  const Bytes accelerators =
      EncodeAccelerators({{kAcceleratorControl, 'Q', 1008}, {kAcceleratorShift | kAcceleratorAlt, VK_F2, 2500}});
  // Each entry takes 8 bytes and the last one carries 0x80: shift and alt give 0x14, stored here
  // as 0x94. 2500 is 0x09C4, low byte first.
  EXPECT_EQ(accelerators, (Bytes{0x08, 0, 'Q', 0, 0xF0, 0x03, 0, 0, 0x94, 0, VK_F2, 0, 0xC4, 0x09, 0, 0}));
  const Bytes chunk = EncodeMenu(Bytes(6, 0xAA), accelerators);
  ASSERT_EQ(chunk.size(), 20u + 6 + 16);
  const Bytes header(chunk.begin(), chunk.begin() + 20);
  // Offset and size of the menu, then of the accelerators: the menu starts behind the 20 header
  // bytes, the accelerators at 20 + 6 = 26.
  EXPECT_EQ(header, (Bytes{0, 0, 0, 0, 20, 0, 0, 0, 6, 0, 0, 0, 26, 0, 0, 0, 16, 0, 0, 0}));
}

TEST(MenuChunks, TheExtendedHeaderHoldsItsRatioPercentageAt12) {
  const Bytes header = EncodeExtendedHeader(0x10000021, 15);
  ASSERT_EQ(header.size(), 32u);
  EXPECT_EQ((Bytes(header.begin(), header.begin() + 14)), (Bytes{0x21, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 15, 0}));
}

}  // namespace
}  // namespace qvx::tools
