/*
 * Checks the application menu from the chunk it is stored in to the bar on the main window:
 * building, trimming, showing, hiding and rebuilding. Tests encode a chunk, keep it in the
 * application record and let the code under test make a real menu from it, which is then read back
 * through the system. The chunk stays in the record after the menu is made, because a rebuild
 * reads it again. Showing also sets check marks and, for a multiple document window, names the
 * submenu that lists the children.
 */
#include "shell/menu/application_menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "appdata/menu_chunks.h"
#include "player/program_environment.h"
#include "player/shell/test_window.h"
#include "qvx/memory.h"
#include "shell/main_window.h"
#include "shell/play_windows.h"

namespace qvx::player {
namespace {

using tools::MenuCommand;
using tools::MenuPopup;
using tools::MenuSeparator;

// The second popup has six items and two separators at its end. With the full-screen item removed,
// three separators in a row are left there, which the trimming has to clear.
const std::vector<tools::MenuItemSpec> kBar = {
    MenuPopup(L"&File", {MenuCommand(L"&Password...", 1011), MenuSeparator(), MenuCommand(L"&Quit", 1008)}),
    MenuPopup(L"&Options", {MenuCommand(L"&Samples", 1020), MenuCommand(L"&Music", 1021), MenuSeparator(),
                            MenuCommand(L"&Full screen", 1025), MenuSeparator(), MenuSeparator()}),
    MenuPopup(L"&Help", {MenuCommand(L"&About", 1024)}),
};

// The copy comes from the program's own allocator, because it is released with FreeMemory; the
// caller owns it.
void* Block(const std::vector<std::uint8_t>& bytes) {
  void* block = nullptr;
  AllocMemory(bytes.size(), &block);
  std::memcpy(block, bytes.data(), bytes.size());
  return block;
}

std::vector<std::wstring> Texts(HMENU menu) {
  std::vector<std::wstring> texts;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
    // A separator has no text and is listed as "-", so its position shows in the comparison.
    texts.push_back(text[0] ? text : L"-");
  }
  return texts;
}

class ApplicationMenuTest : public test::ProgramEnvironment {
 protected:
  ~ApplicationMenuTest() override {
    // A menu has to be off the window before it is destroyed, and there is nothing to take it off
    // when a test made no main window.
    if (Globals().mainWindow) HideApplicationMenu(application);
    DestroyApplicationMenu(application);
    FreeMemory(&application.menuBlock);
    SetCurrentApplication(nullptr);
  }

  // Overwrites the block pointer without freeing it, so a test that calls this twice destroys the
  // menu and frees the block in between.
  void Create(const std::vector<std::uint8_t>& menuTemplate, const std::vector<std::uint8_t>& accelerators = {}) {
    application.menuBlock = Block(tools::EncodeMenu(menuTemplate, accelerators));
    CreateApplicationMenu(application);
  }
  // A shown main window with a client area of 320 x 240.
  void MakeMainWindow() {
    ASSERT_EQ(CreateMainWindow(application), 0);
    HWND main = Globals().mainWindow;
    // Computed without a menu bar, since the window is made before the menu is shown; the tests
    // then measure what the bar adds.
    RECT rect{0, 0, 320, 240};
    AdjustWindowRectEx(&rect, static_cast<DWORD>(GetWindowLongW(main, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(main, GWL_EXSTYLE)));
    SetWindowPos(main, nullptr, 100, 100, rect.right - rect.left, rect.bottom - rect.top, SWP_NOZORDER);
    ShowWindow(main, SW_SHOWNA);
  }
  // Screen coordinates are needed here: in its own coordinates a client area starts at 0, 0
  // wherever the window stands.
  static RECT ClientOnScreen() {
    RECT client;
    GetClientRect(Globals().mainWindow, &client);
    MapWindowPoints(Globals().mainWindow, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
  }

  ApplicationRecord application{};
};

TEST_F(ApplicationMenuTest, TheMenuAndACopyOfTheAcceleratorsComeFromTheChunk) {
  const auto accelerators = tools::EncodeAccelerators({{0, VK_F2, 1008}, {tools::kAcceleratorControl, 'P', 1012}});
  Create(tools::EncodeMenuTemplate(kBar), accelerators);
  ASSERT_TRUE(application.menu);
  EXPECT_EQ(Texts(application.menu), (std::vector<std::wstring>{L"&File", L"&Options", L"&Help"}));
  ASSERT_TRUE(application.accelerators);
  // The size is checked first, so that the comparison of the bytes does not read beyond the copy.
  ASSERT_EQ(GetMemorySize(application.accelerators), accelerators.size());
  EXPECT_EQ(std::memcmp(application.accelerators, accelerators.data(), accelerators.size()), 0);
  EXPECT_EQ(application.menuItemTexts, nullptr);
  DestroyApplicationMenu(application);
  EXPECT_EQ(application.menu, nullptr);
  EXPECT_EQ(application.accelerators, nullptr);
}

// The two parts of the chunk are handled apart: a template cut short by 4 bytes yields no menu,
// yet the accelerators behind it are still copied.
TEST_F(ApplicationMenuTest, ATemplateThatDoesNotEndInsideTheChunkMakesNoMenu) {
  std::vector<std::uint8_t> cut = tools::EncodeMenuTemplate(kBar);
  cut.resize(cut.size() - 4);
  Create(cut, tools::EncodeAccelerators({{0, VK_F2, 1008}}));
  EXPECT_EQ(application.menu, nullptr);
  EXPECT_NE(application.accelerators, nullptr);
  DestroyApplicationMenu(application);
  FreeMemory(&application.menuBlock);
  // A header whose parts lie outside the chunk.
  std::vector<std::uint8_t> chunk = tools::EncodeMenu(tools::EncodeMenuTemplate(kBar), {});
  chunk[8] = 0xFF;
  application.menuBlock = Block(chunk);
  CreateApplicationMenu(application);
  EXPECT_EQ(application.menu, nullptr);
  // An extended template is loaded when it ends inside the chunk.
  FreeMemory(&application.menuBlock);
  // Header (version 1, offset 4, help id), one item: type, state, id 1001,
  // flags 0x80, "Q".
  const std::vector<std::uint8_t> extended = {1, 0, 4,    0, 0, 0, 0,    0, 0,   0, 0, 0, 0, 0,
                                              0, 0, 0xE9, 3, 0, 0, 0x80, 0, 'Q', 0, 0, 0, 0, 0};
  // The template is loaded although it has a different layout from the others; its item id is
  // stored low byte first, 0xE9 and 3 giving 0x3E9, which is 1001.
  Create(extended);
  EXPECT_NE(application.menu, nullptr);
}

TEST_F(ApplicationMenuTest, ItemRecordsAreMadeOnlyForMenusWithImages) {
  Create(tools::EncodeMenuTemplate(kBar));
  EXPECT_EQ(application.menuItemTexts, nullptr) << "no images, no records";
  DestroyApplicationMenu(application);
  FreeMemory(&application.menuBlock);

  // What the images are does not matter here; a pointer that is not null is enough to have the
  // records made.
  std::uint32_t images[1] = {0};
  application.menuImages = images;
  Create(tools::EncodeMenuTemplate(kBar));
  // The records start with the bar's first item, so the item data of that item must be the very
  // address of the whole block.
  ASSERT_NE(application.menuItemTexts, nullptr);
  // The bar's first item: its level, then its text.
  EXPECT_STREQ(application.menuItemTexts, L"\1&File");
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_FTYPE | MIIM_DATA;
  ASSERT_TRUE(GetMenuItemInfoW(application.menu, 0, TRUE, &item));
  EXPECT_TRUE(item.fType & MFT_OWNERDRAW);
  EXPECT_EQ(item.dwItemData, reinterpret_cast<ULONG_PTR>(application.menuItemTexts));
  // The array is local to the test, and the fixture's destructor still works on the application
  // afterwards.
  application.menuImages = nullptr;
}

TEST_F(ApplicationMenuTest, TrimmingTakesOutTheCommandsTheApplicationDoesNotOffer) {
  Create(tools::EncodeMenuTemplate(kBar));
  // With both arguments true nothing is taken out, not even the separators at the end, so the same
  // menu serves for the second call.
  TrimApplicationMenu(application, true, true);
  EXPECT_NE(GetMenuState(application.menu, 1011, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(application.menu, 1)), 6);
  TrimApplicationMenu(application, false, false);
  EXPECT_EQ(GetMenuState(application.menu, 1011, MF_BYCOMMAND), static_cast<UINT>(-1));
  // The second submenu ends with a normal item again.
  EXPECT_EQ(Texts(GetSubMenu(application.menu, 1)), (std::vector<std::wstring>{L"&Samples", L"&Music"}));
  // Only separators at the end are removed; the one left at the top after the password item is
  // gone stays.
  EXPECT_EQ(Texts(GetSubMenu(application.menu, 0)), (std::vector<std::wstring>{L"-", L"&Quit"}));
}

TEST_F(ApplicationMenuTest, TrailingSeparatorsGoUpToTheFirstOtherItem) {
  // A null menu is accepted and left alone.
  RemoveTrailingMenuSeparators(nullptr);
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, 1, L"One");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  RemoveTrailingMenuSeparators(menu);
  EXPECT_EQ(Texts(menu), (std::vector<std::wstring>{L"-", L"One"}));
  // With the only other item gone, the leading separator is a trailing one too, and the menu ends
  // up empty.
  DeleteMenu(menu, 1, MF_BYPOSITION);
  RemoveTrailingMenuSeparators(menu);
  EXPECT_EQ(GetMenuItemCount(menu), 0);
  DestroyMenu(menu);
}

// The window grows by the height of the bar, shared between top and bottom. With a bar of 20 the
// window's top goes up by 10, so the client area below the bar comes down by 10 and keeps its
// size. Hiding takes back exactly that.
TEST_F(ApplicationMenuTest, ShowingAndHidingKeepTheClientAreaWhereItWas) {
  Create(tools::EncodeMenuTemplate(kBar));
  MakeMainWindow();
  HWND main = Globals().mainWindow;
  const RECT before = ClientOnScreen();
  // Music on and samples off, so that the two check marks must differ.
  Globals().soundFlags = kSoundMusicOn;
  ShowApplicationMenu(application);
  EXPECT_EQ(GetMenu(main), application.menu);
  EXPECT_EQ(GetMenuState(application.menu, 1020, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_EQ(GetMenuState(application.menu, 1021, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  // The window grew by the menu bar, half above and half below.
  const RECT shown = ClientOnScreen();
  EXPECT_EQ(shown.right - shown.left, before.right - before.left);
  EXPECT_EQ(shown.bottom - shown.top, before.bottom - before.top);
  const int half = GetSystemMetrics(SM_CYMENU) / 2;
  // One pixel of play is allowed, since an odd height cannot be halved evenly.
  EXPECT_NEAR(shown.top, before.top + half, 1);
  HideApplicationMenu(application);
  EXPECT_EQ(GetMenu(main), nullptr);
  const RECT hidden = ClientOnScreen();
  EXPECT_TRUE(EqualRect(&hidden, &before));
  ShowApplicationMenu(application);
  const RECT again = ClientOnScreen();
  EXPECT_NEAR(again.top, shown.top, 1);
  EXPECT_NEAR(again.bottom, shown.bottom, 1);
  HideApplicationMenu(application);
  // Hiding a menu that is not shown changes nothing.
  RECT window;
  // The whole window is compared, because a second hide that shrank it again would show here.
  GetWindowRect(main, &window);
  HideApplicationMenu(application);
  RECT unchanged;
  GetWindowRect(main, &unchanged);
  EXPECT_TRUE(EqualRect(&window, &unchanged));
  Globals().soundFlags = 0;
}

TEST_F(ApplicationMenuTest, InFullScreenTheWindowKeepsItsSize) {
  Create(tools::EncodeMenuTemplate(kBar));
  MakeMainWindow();
  RECT before;
  GetWindowRect(Globals().mainWindow, &before);
  Globals().fullScreen = 1;
  ShowApplicationMenu(application);
  RECT shown;
  GetWindowRect(Globals().mainWindow, &shown);
  // Hidden while the flag is still set: with the flag at 0, hiding would take off a bar's height
  // that showing never added.
  HideApplicationMenu(application);
  Globals().fullScreen = 0;
  EXPECT_TRUE(EqualRect(&before, &shown));
}

// The MDI client of the main window, recording what it is sent.
class FakeMdiClient final : public PlayWindowOperations {
 public:
  std::uintptr_t Create(MediaApp* mediaApp, const WindowDescriptor& descriptor) override {
    return LibraryPlayWindows().Create(mediaApp, descriptor);
  }
  void Destroy(PlayWindow* window) override { LibraryPlayWindows().Destroy(window); }
  std::uint16_t Flags(PlayWindow* window) override { return LibraryPlayWindows().Flags(window); }
  HWND Handle(PlayWindow* window) override { return LibraryPlayWindows().Handle(window); }
  // Returns the fake client for whatever window is asked about, so the main window need not be an
  // MDI frame itself.
  HWND MdiClient(PlayWindow*) override { return client.handle; }
  std::uint32_t Control(PlayWindow* window, std::int32_t request, std::uint32_t value, std::int32_t count) override {
    return LibraryPlayWindows().Control(window, request, value, count);
  }
  void PaintToScreen(PlayWindow*) override {}
  void ActivateSurface(PlayWindow*) override {}
  void RefreshSurface(PlayWindow*) override {}

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MDIGETACTIVE) {
      // The caller may pass a null pointer when it wants only the active child. The result 0 says
      // that no child is active, while the maximised state is still reported.
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = maximised;
      return 0;
    }
    // lParam carries the submenu that is to list the child windows; null is recorded as well, for
    // the case without one.
    if (message == WM_MDISETMENU) windowMenus.push_back(reinterpret_cast<HMENU>(lParam));
    return DefWindowProcW(window, message, wParam, lParam);
  }
  // Static because the window procedure has no object to work on; a test has to clear the list
  // itself.
  static inline BOOL maximised = FALSE;
  static inline std::vector<HMENU> windowMenus;
  test::TestWindow client{L"QvxFakeMdiClient", Procedure};
};

// The option counts submenus from 1, so 2 means index 1. A maximised child puts its system menu at
// the front of the bar and shifts the index to 2. An option of 0 names no submenu.
TEST_F(ApplicationMenuTest, AMultipleDocumentWindowListsItsChildrenInTheNamedSubmenu) {
  Create(tools::EncodeMenuTemplate(kBar));
  MakeMainWindow();
  FakeMdiClient client;
  // Declared after the client, so the library's play windows are back before the fake one is
  // destroyed.
  ScopedPlayWindows scope(client);
  application.header.flags2 = kHeaderMultipleDocument;
  FakeMdiClient::windowMenus.clear();
  struct Case {
    std::uint8_t option;
    BOOL maximised;
    int submenu;  // -1: none
  } cases[] = {{2, FALSE, 1}, {2, TRUE, 2}, {0, FALSE, -1}};
  for (const Case& c : cases) {
    application.header.menuOption = c.option;
    FakeMdiClient::maximised = c.maximised;
    ShowApplicationMenu(application);
    ASSERT_FALSE(FakeMdiClient::windowMenus.empty());
    EXPECT_EQ(FakeMdiClient::windowMenus.back(), c.submenu < 0 ? nullptr : GetSubMenu(application.menu, c.submenu));
    HideApplicationMenu(application);
  }
}

TEST_F(ApplicationMenuTest, RebuildingMakesTheMenuAgainFromTheChunkAfterTheFirstStart) {
  Create(tools::EncodeMenuTemplate(kBar));
  MakeMainWindow();
  ShowApplicationMenu(application);
  HMENU first = application.menu;
  // The missing item tells a rebuilt menu from the old one: it is back only if the menu was made
  // from the chunk again.
  DeleteMenu(first, 1008, MF_BYCOMMAND);  // as a running application's actions may
  RebuildApplicationMenu(application);
  EXPECT_EQ(application.menu, first);  // the first start only notes it
  // This second call replaces the menu and attaches the new one to the window in its place.
  RebuildApplicationMenu(application);
  ASSERT_TRUE(application.menu);
  EXPECT_NE(GetMenuState(application.menu, 1008, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_EQ(GetMenu(Globals().mainWindow), application.menu);
  // Trimmed as when the application opened.
  EXPECT_EQ(GetMenuState(application.menu, 1025, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_EQ(GetMenuState(application.menu, 1011, MF_BYCOMMAND), static_cast<UINT>(-1));
  // A sub-application has no menu of its own to rebuild.
  ApplicationRecord child{};
  child.parent = &application;
  child.menuFlags = 1;
  RebuildApplicationMenu(child);
  EXPECT_EQ(child.menu, nullptr);
}

}  // namespace
}  // namespace qvx::player
