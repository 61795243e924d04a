/*
 * Checks the change of a menu into owner-drawn items, and the measuring and drawing of such items.
 * The first tests build real menus, pass them to MakeMenuOwnerDrawn and compare both the text
 * store and the state of the items. The drawing tests need a media application with images in it,
 * and compare single pixels on a canvas. Both halves rest on the same record: the item's data
 * points to one level character followed by a zero-terminated text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "player/program_environment.h"
#include "qvx/images.h"
#include "qvx/media_app.h"
#include "qvx/memory.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_library.h"
#include "shell/menu/menu_item_drawing.h"
#include "shell/menu/owner_drawn_menu.h"
#include "support/canvas.h"

namespace qvx::player {
namespace {

struct ItemState {
  UINT type;
  UINT state;
  UINT id;
  HMENU submenu;
  ULONG_PTR data;
};

// Items are read by position rather than by command, so the separator and the submenu can be
// looked up the same way as the commands.
ItemState StateOf(HMENU menu, UINT position) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
  GetMenuItemInfoW(menu, position, TRUE, &info);
  return {info.fType, info.fState, info.wID, info.hSubMenu, info.dwItemData};
}

// Makes a record printable by turning the level into the digit 0 or 1. The level may itself be a
// zero character, so the record cannot be read as one string from its start. The data must not be
// null, which is why a separator's data is compared directly.
std::wstring Record(ULONG_PTR data) {
  const auto* record = reinterpret_cast<const wchar_t*>(data);
  return std::wstring(1, record[0] ? L'1' : L'0') + (record + 1);
}

// File (Open, a separator, Exit) and Help on a menu bar.
HMENU MenuBar() {
  HMENU file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING | MF_CHECKED, 100, L"&Open\tCtrl+O");
  AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(file, MF_STRING | MF_GRAYED, 101, L"E&xit");
  HMENU bar = CreateMenu();
  AppendMenuW(bar, MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(file), L"&File");
  AppendMenuW(bar, MF_STRING, 200, L"&Help");
  return bar;
}

TEST(OwnerDrawnMenu, EveryItemGetsItsRecordInMenuOrder) {
  HMENU bar = MenuBar();
  HMENU file = GetSubMenu(bar, 0);
  std::vector<wchar_t> store(100, L'#');
  wchar_t* next = MakeMenuOwnerDrawn(bar, store, L'\1');
  const std::wstring written(store.data(), next);
  // The length is given because the text contains zeros. Each record is a level, a text and an
  // end: 7 characters for File, 14 for Open with its shortcut, 7 for Exit and 7 for Help, 35
  // together. The separator adds nothing, and a submenu's items follow its own record before the
  // next item of the bar.
  EXPECT_EQ(written, std::wstring(L"\1&File\0\0&Open\tCtrl+O\0\0E&xit\0\1&Help\0", 35));
  EXPECT_EQ(store[35], L'#');

  const ItemState popup = StateOf(bar, 0);
  EXPECT_TRUE(popup.type & MFT_OWNERDRAW);
  EXPECT_EQ(popup.submenu, file);
  EXPECT_TRUE(popup.state & MFS_GRAYED) << "a submenu keeps its grayed bit";
  EXPECT_EQ(Record(popup.data), L"1&File");
  const ItemState open = StateOf(file, 0);
  EXPECT_TRUE(open.type & MFT_OWNERDRAW);
  EXPECT_EQ(open.id, 100u);
  EXPECT_TRUE(open.state & MFS_CHECKED);
  EXPECT_EQ(Record(open.data), L"0&Open\tCtrl+O");
  const ItemState separator = StateOf(file, 1);
  EXPECT_TRUE(separator.type & MFT_OWNERDRAW);
  // A separator has no record; the drawing test below passes a null record for the same case.
  EXPECT_EQ(separator.data, 0u);
  const ItemState exit = StateOf(file, 2);
  EXPECT_TRUE(exit.state & MFS_GRAYED);
  EXPECT_EQ(Record(exit.data), L"0E&xit");
  EXPECT_EQ(Record(StateOf(bar, 1).data), L"1&Help");
  // Destroying the bar destroys the File menu with it. The items point into the store, which
  // therefore has to live as long as the menu is used.
  DestroyMenu(bar);
}

TEST(OwnerDrawnMenu, TextsAreCutAndNothingIsWrittenPastTheStore) {
  HMENU menu = CreatePopupMenu();
  const std::wstring longText(300, L'w');
  AppendMenuW(menu, MF_STRING, 1, longText.c_str());
  AppendMenuW(menu, MF_STRING, 2, L"Second");
  // The first record takes 1 + 256 + 1 = 258 characters. The store is announced with 262, which
  // leaves 4, while the second record needs 1 + 6 + 1 = 8. The last element lies outside the
  // announced range and shows whether anything is written past it.
  std::vector<wchar_t> store(258 + 5, L'#');
  wchar_t* next = MakeMenuOwnerDrawn(menu, {store.data(), 258 + 4}, L'\0');
  EXPECT_EQ(next, store.data() + 258) << "256 characters, the level and the end";
  EXPECT_EQ(Record(StateOf(menu, 0).data), L"0" + std::wstring(256, L'w'));
  const ItemState second = StateOf(menu, 1);
  EXPECT_FALSE(second.type & MFT_OWNERDRAW) << "its record would not fit: it stays as it was";
  EXPECT_EQ(store[258], L'#');
  EXPECT_EQ(store[262], L'#');
  DestroyMenu(menu);

  HMENU empty = CreatePopupMenu();
  EXPECT_EQ(MakeMenuOwnerDrawn(empty, store, L'\0'), store.data()) << "nothing to write";
  DestroyMenu(empty);
}

// An application with two menu images in its bank: green for checked
// items, purple for command 100. Red and blue are equal in both, so the
// channel order of the pixels does not matter.
class MenuItemDrawingTest : public test::ProgramEnvironment {
 protected:
  static constexpr COLORREF kGreen = RGB(0x20, 0xC0, 0x20);
  static constexpr COLORREF kPurple = RGB(0x90, 0x10, 0x90);

  MenuItemDrawingTest() {
    application.mediaApp = Globals().mediaApp;
    SetMediaAppDisplayMode(application.mediaApp, kMode32Bit);
    EXPECT_TRUE(GetSurfacePrototype(&application.surfacePrototype, 32, kTypeDibSectionWithDC, kDriverBuiltIn));
    green = Image(kGreen);
    purple = Image(kPurple);
    // The table starts with the number of entries and a zero word, followed by pairs of a command
    // and an image handle. The image for checked items has a key of its own in place of a command.
    const std::uint16_t table[] = {2, 0, kCheckedItemImage, green, 100, purple};
    std::uint8_t* block = nullptr;
    // The block comes from the library's allocator because the destructor gives it back through
    // FreeMemory.
    EXPECT_TRUE(AllocateBlock(sizeof table, block));
    std::memcpy(block, table, sizeof table);
    application.menuImages = block;
    // Marks the table's values as image handles; without this, MenuItemImage finds nothing.
    application.menuImagesConverted = 1;
  }
  // Frees whichever block is in place at the end, so a test that swaps the table has to free the
  // earlier block itself.
  ~MenuItemDrawingTest() override { FreeMemory(&application.menuImages); }

  // Adds an 8 x 8 image of one colour, four bytes to a pixel with the fourth left at zero. The
  // handle is narrowed to 16 bits because the table's entries are that wide.
  std::uint16_t Image(COLORREF colour) {
    std::vector<std::uint8_t> pixels(8 * 8 * 4, 0);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
      pixels[i] = GetRValue(colour);
      pixels[i + 1] = GetGValue(colour);
      pixels[i + 2] = GetBValue(colour);
    }
    const std::int32_t image = AddImage(application.mediaApp, 8, 8, 0, 0, 0, 0, 0, kMode32Bit, pixels.data(), nullptr);
    EXPECT_GT(image, 0);
    return static_cast<std::uint16_t>(image);
  }

  // The rectangle matches the 120 x 24 canvases of the tests. The record is only pointed to, so it
  // must outlive the item; the string literals passed in do.
  DRAWITEMSTRUCT Item(HDC dc, UINT id, UINT state, const wchar_t* record) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_MENU;
    item.itemID = id;
    item.itemState = state;
    item.hDC = dc;
    item.rcItem = RECT{0, 0, 120, 24};
    item.itemData = reinterpret_cast<ULONG_PTR>(record);
    return item;
  }

  ApplicationRecord application{};
  std::uint16_t green = 0;
  std::uint16_t purple = 0;
};

TEST_F(MenuItemDrawingTest, ASeparatorIsAnEtchedLineAcrossTheMenuColour) {
  // The canvas starts out white, so the menu colour above and below the line comes from the
  // drawing, unless the system's menu colour is white too.
  test::Canvas canvas(120, 24, 0xFFFFFF);
  DrawMenuItem(application, Item(canvas.dc(), 0, 0, nullptr));
  EXPECT_EQ(canvas.At(60, 2), GetSysColor(COLOR_MENU));
  EXPECT_EQ(canvas.At(60, 12), GetSysColor(COLOR_BTNSHADOW)) << "at half the height";
  EXPECT_EQ(canvas.At(60, 13), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(canvas.At(60, 20), GetSysColor(COLOR_MENU));
}

TEST_F(MenuItemDrawingTest, ImagesComeByCommandOrForCheckedItemsAndGrayedOnesTurnGrey) {
  // All three cases draw command 100, whose own image is purple. The first shows that a checked
  // item takes the green image even though its command has one.
  const struct {
    const char* what;
    UINT state;
    COLORREF image;
    bool grey;
  } cases[] = {
      {"checked", ODS_CHECKED, kGreen, false},
      {"plain", 0, kPurple, false},
      {"grayed", ODS_GRAYED, kPurple, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::Canvas canvas(120, 24, 0xFFFFFF);
    DrawMenuItem(application, Item(canvas.dc(), 100, c.state, L"\0Open"));
    // The 16 x 16 square at (5, 4); the 8 x 8 image centred in it.
    const COLORREF inside = canvas.At(5 + 8, 4 + 8);
    if (c.grey) {
      // Equal channels make a grey, whatever its brightness, so the exact shade is left open.
      EXPECT_EQ(GetRValue(inside), GetGValue(inside));
      EXPECT_EQ(GetGValue(inside), GetBValue(inside));
      EXPECT_NE(inside, c.image);
    } else {
      EXPECT_EQ(inside, c.image);
    }
    EXPECT_EQ(canvas.At(5 + 1, 4 + 1), GetSysColor(COLOR_MENU)) << "the square's background";
    EXPECT_EQ(canvas.At(118, 22), GetSysColor(COLOR_MENU));
  }
}

TEST_F(MenuItemDrawingTest, ASelectedItemIsFramedOverTheHighlight) {
  test::Canvas canvas(120, 24, 0xFFFFFF);
  // Command 7 has no entry in the image table, so no image covers the checked points.
  DrawMenuItem(application, Item(canvas.dc(), 7, ODS_SELECTED, L"\0Nothing here"));
  BOOL flat = FALSE;
  SystemParametersInfoW(SPI_GETFLATMENU, 0, &flat, 0);
  EXPECT_EQ(canvas.At(0, 10), GetSysColor(COLOR_HIGHLIGHT)) << "the frame";
  // With flat menus the inside has a colour of its own, while the frame keeps the highlight colour
  // in both styles.
  EXPECT_EQ(canvas.At(3, 3), GetSysColor(flat ? COLOR_MENUHILIGHT : COLOR_HIGHLIGHT));
}

TEST_F(MenuItemDrawingTest, TheImageTableIsReadNoFurtherThanItsBlock) {
  EXPECT_EQ(MenuItemImage(application, 100), std::optional<std::uint16_t>(purple));
  EXPECT_EQ(MenuItemImage(application, kCheckedItemImage), std::optional<std::uint16_t>(green));
  const std::uint16_t table[] = {9, 0, 5, 1};  // a count of 9, room for one entry
  void* block = nullptr;
  ASSERT_TRUE(AllocMemory(sizeof table, &block));
  std::memcpy(block, table, sizeof table);
  FreeMemory(&application.menuImages);
  application.menuImages = block;
  EXPECT_EQ(MenuItemImage(application, 5), std::optional<std::uint16_t>(1));
  // The block holds 8 bytes: two words of header and one pair. Looking for 6 goes past that pair,
  // and a second one would start at byte 8, outside the block, whatever the count says.
  EXPECT_EQ(MenuItemImage(application, 6), std::nullopt);
  application.menuImagesConverted = 0;
  EXPECT_EQ(MenuItemImage(application, 5), std::nullopt) << "not handles yet";
}

TEST_F(MenuItemDrawingTest, ItemsMeasureTheirTextAndBarItemsLessTheImageRoom) {
  MEASUREITEMSTRUCT item{};
  item.CtlType = ODT_MENU;
  item.itemData = reinterpret_cast<ULONG_PTR>(L"\0Open file\tCtrl+O");
  MeasureMenuItem(application, item);
  const UINT width = item.itemWidth;
  EXPECT_GE(item.itemHeight, 16u);
  item.itemData = reinterpret_cast<ULONG_PTR>(L"\1Open file\tCtrl+O");
  MeasureMenuItem(application, item);
  // The two records differ only in their level, so the font's text width cancels out and the image
  // room remains.
  EXPECT_EQ(width - item.itemWidth, 39u);
  // The first pass has images but no data, the second has data but no images; both give the same
  // fixed size.
  for (const bool withData : {false, true}) {
    SCOPED_TRACE(withData ? "no images" : "no data");
    void* images = application.menuImages;
    if (withData) application.menuImages = nullptr;
    item.itemData = withData ? reinterpret_cast<ULONG_PTR>(L"\0Open") : 0;
    MeasureMenuItem(application, item);
    EXPECT_EQ(item.itemWidth, 64u);
    EXPECT_EQ(item.itemHeight, 6u);
    // Put back so that the destructor still has the block to free.
    application.menuImages = images;
  }
}

}  // namespace
}  // namespace qvx::player
