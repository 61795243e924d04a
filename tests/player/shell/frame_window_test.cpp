/*
 * Checks how the main window and the frame window inside it are described, created, styled and
 * laid out. A recording layer stands in front of the library's play windows: it notes what it is
 * given and passes the call on, so real windows exist and their rectangles can be measured. The
 * main window has to be made before the frame window, and both before a layout. The header flags
 * are read at each of these steps, so a test sets them before the step they are meant for.
 */
#include <gtest/gtest.h>

#include <vector>

#include "player/program_environment.h"
#include "shell/frame_window.h"
#include "shell/play_windows.h"

namespace qvx::player {
namespace {

// The play windows of the program, their descriptions kept, with a
// creation that can be refused.
class RecordingPlayWindows final : public PlayWindowOperations {
 public:
  std::uintptr_t Create(MediaApp* mediaApp, const WindowDescriptor& descriptor) override {
    // Recorded before the refusal is looked at, so a refused creation leaves its description too.
    // The copy holds the className pointer, not the text behind it.
    descriptions.push_back(descriptor);
    // 2 stands for a failed creation; CreateFrameWindow hands the same value back to its caller.
    return refuse ? 2 : LibraryPlayWindows().Create(mediaApp, descriptor);
  }
  void Destroy(PlayWindow* window) override { LibraryPlayWindows().Destroy(window); }
  std::uint16_t Flags(PlayWindow* window) override { return LibraryPlayWindows().Flags(window); }
  HWND Handle(PlayWindow* window) override { return LibraryPlayWindows().Handle(window); }
  HWND MdiClient(PlayWindow* window) override { return LibraryPlayWindows().MdiClient(window); }
  std::uint32_t Control(PlayWindow* window, std::int32_t request, std::uint32_t value, std::int32_t count) override {
    controls.push_back({request, value});
    return LibraryPlayWindows().Control(window, request, value, count);
  }
  void PaintToScreen(PlayWindow* window) override { LibraryPlayWindows().PaintToScreen(window); }
  void ActivateSurface(PlayWindow* window) override {
    activated.push_back(window);
    LibraryPlayWindows().ActivateSurface(window);
  }
  // Called both by the layout and by a size message of the frame window, so the length of this
  // list tells how often a size was really applied.
  void RefreshSurface(PlayWindow* window) override {
    refreshed.push_back(window);
    LibraryPlayWindows().RefreshSurface(window);
  }

  bool refuse = false;
  std::vector<WindowDescriptor> descriptions;
  std::vector<std::pair<std::int32_t, std::uint32_t>> controls;
  std::vector<PlayWindow*> activated;
  std::vector<PlayWindow*> refreshed;
};

class FrameWindowTest : public test::ProgramEnvironment {
 protected:
  FrameWindowTest() {
    application.header.windowWidth = 320;
    application.header.windowHeight = 240;
    SetCurrentApplication(&application);
    // Without this mark CreateFrameWindow returns 2 before anything else is tested.
    Program().reservedBlockSeen = true;
  }
  ~FrameWindowTest() override {
    // The body of the destructor runs before the members go, so the recording layer is still
    // installed for this call. The current application is cleared because it is a member of the
    // fixture and ends with it.
    if (application.framePlayWindow) PlayWindows().Destroy(application.framePlayWindow);
    SetCurrentApplication(nullptr);
  }

  // The main window with a client area of the size given.
  void MakeMainWindow(int width, int height) {
    ASSERT_EQ(CreateMainWindow(application), 0);
    HWND main = Globals().mainWindow;
    // Starts from the client size and lets the system add the borders and the caption for the
    // styles the window has. FALSE means no menu bar is counted.
    RECT rect{0, 0, width, height};
    AdjustWindowRectEx(&rect, static_cast<DWORD>(GetWindowLongW(main, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(main, GWL_EXSTYLE)));
    SetWindowPos(main, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top, SWP_NOZORDER | SWP_NOMOVE);
    ShowWindow(main, SW_SHOWNA);
  }

  RECT FrameRect() const {
    RECT rect;
    GetWindowRect(application.frameWindow, &rect);
    // Both corners are turned from screen coordinates into those of the main window's client area,
    // so a frame window flush with that area has left and top 0.
    MapWindowPoints(nullptr, Globals().mainWindow, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }

  RecordingPlayWindows windows;
  // Declared after the layer it refers to, and therefore undone before that layer is destroyed.
  ScopedPlayWindows scope{windows};
  ApplicationRecord application{};
};

TEST_F(FrameWindowTest, TheMainWindowIsATopLevelPlayWindowOfTheProgramsClass) {
  application.header.flags2 = kHeaderMultipleDocument;
  std::uint32_t extended[1] = {kExtendedRightToLeftLayout | kExtendedRightToLeftReading};
  application.extendedHeader = extended;
  ASSERT_EQ(CreateMainWindow(application), 0);
  // The array is local to the test, so the application must not keep a pointer to it for the
  // teardown.
  application.extendedHeader = nullptr;
  ASSERT_EQ(windows.descriptions.size(), 1u);
  const WindowDescriptor& main = windows.descriptions[0];
  EXPECT_EQ(main.size, kWindowDescriptorBasicSize);
  EXPECT_STREQ(static_cast<const wchar_t*>(main.className), kMainWindowClass);
  EXPECT_EQ(main.style, static_cast<DWORD>(WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN));
  EXPECT_EQ(main.extendedStyle, static_cast<DWORD>(WS_EX_LAYOUTRTL | WS_EX_NOINHERITLAYOUT | WS_EX_RTLREADING));
  // A quarter of the screen as the left edge and half of it as the width put the window in the
  // middle: on a screen 1920 wide, x is 480, the width 960 and the largest client width 1936.
  EXPECT_EQ(main.x, Program().screenWidth / 4);
  EXPECT_EQ(main.width, Program().screenWidth / 2);
  EXPECT_EQ(main.maxClientWidth, Program().screenWidth + 16);
  EXPECT_EQ(main.kind, kPlayWindowPlain);
  EXPECT_EQ(main.flags, kWindowMdiFrame);
  EXPECT_TRUE(IsWindow(Globals().mainWindow));
  EXPECT_NE(PlayWindows().MdiClient(Globals().mainPlayWindow), nullptr);
}

TEST_F(FrameWindowTest, TheFrameWindowIsAPlayAreaInsideTheMainWindow) {
  application.header.flags1 = kHeaderStretchedWindow;
  MakeMainWindow(640, 480);
  // Set before the creation, which passes it on as value 8 in its last control call.
  Program().verticalBlank = true;
  ASSERT_EQ(CreateFrameWindow(Globals().mainWindow, WS_CHILD | WS_VISIBLE, 0), 0);
  // Refers into the recorded list, so it holds only until the next creation adds an entry.
  const WindowDescriptor& frame = windows.descriptions.back();
  EXPECT_EQ(frame.size, kFrameWindowDescriptorSize);
  EXPECT_STREQ(static_cast<const wchar_t*>(frame.className), kFrameWindowClass);
  EXPECT_EQ(frame.kind, kPlayWindowPlayArea);
  EXPECT_EQ(frame.background, 0x808080u);
  EXPECT_EQ(frame.flags, kWindowStretch);
  EXPECT_EQ(frame.width, -Program().screenWidth);
  EXPECT_EQ(frame.maxClientHeight, -Program().screenHeight);
  EXPECT_EQ(GetParent(application.frameWindow), Globals().mainWindow);
  EXPECT_EQ(Globals().frameWindow, application.frameWindow);
  EXPECT_EQ(windows.controls.back(), (std::pair<std::int32_t, std::uint32_t>{kControlSetOptions, 8})) << "vertical blank";
}

TEST_F(FrameWindowTest, AFrameWindowThatCannotBeMadeIsAWindowInitializationError) {
  MakeMainWindow(640, 480);
  Program().reservedBlockSeen = false;
  EXPECT_EQ(CreateFrameWindow(Globals().mainWindow, WS_CHILD, 0), 2) << "no reserved block";
  // Set again so that the second failure can come only from the refused creation.
  Program().reservedBlockSeen = true;
  windows.refuse = true;
  EXPECT_EQ(CreateFrameWindow(Globals().mainWindow, WS_CHILD, 0), 2);
  EXPECT_EQ(Globals().framePlayWindow, nullptr);
  EXPECT_EQ(application.frameWindow, nullptr);
}

// The header asks for 320 x 240 in a client area of 900 x 600. The width would allow a factor of
// 2.81, the height 2.5; the smaller one gives 800 x 600, and the 100 left over in width is split
// into 50 on each side.
TEST_F(FrameWindowTest, LayoutPlacesTheFrameWindowAndLeavesAPlacedOneUntouched) {
  application.header.flags1 = kHeaderStretchedWindow | kHeaderKeepAspectRatio;
  MakeMainWindow(900, 600);
  ASSERT_EQ(CreateFrameWindow(Globals().mainWindow, WS_CHILD | WS_VISIBLE, 0), 0);
  SetWindowPos(application.frameWindow, nullptr, 0, 0, 640, 480, SWP_NOZORDER);
  // The resizing above has already sent a size message, so the list is emptied before counting.
  windows.refreshed.clear();
  LayoutFrameWindow();
  const RECT placed = FrameRect();
  EXPECT_EQ(placed.left, 50);
  EXPECT_EQ(placed.top, 0);
  EXPECT_EQ(placed.right - placed.left, 800);
  EXPECT_EQ(placed.bottom - placed.top, 600);
  // From the layout, and from the frame window's own size message.
  EXPECT_EQ(windows.refreshed.size(), 2u) << "the window surface hears of the new size";

  // Clears the update region first, so that any region found afterwards must come from the second
  // layout, which finds the window in its place.
  ValidateRect(application.frameWindow, nullptr);
  LayoutFrameWindow();
  RECT update;
  EXPECT_FALSE(GetUpdateRect(application.frameWindow, &update, FALSE)) << "not invalidated";
  EXPECT_EQ(windows.refreshed.size(), 2u);

  application.header.flags1 = 0;
  application.header.flags2 = kHeaderFrameNotCentred;
  LayoutFrameWindow();
  const RECT kept = FrameRect();
  EXPECT_EQ(kept.left, 50) << "not centred: the place stays";
  EXPECT_EQ(kept.right - kept.left, 320) << "the size follows the header without a frame";
}

TEST_F(FrameWindowTest, ADockedTopChildPushesTheMdiClientDown) {
  // Has to be set before the main window is made, since the MDI client is created together with
  // it.
  application.header.flags2 = kHeaderMultipleDocument;
  MakeMainWindow(800, 600);
  HWND mdiClient = PlayWindows().MdiClient(Globals().mainPlayWindow);
  ASSERT_NE(mdiClient, nullptr);
  ASSERT_EQ(CreateFrameWindow(Globals().mainWindow, WS_CHILD | WS_VISIBLE, 0), 0);
  EXPECT_EQ(application.frameWindow, mdiClient) << "the top level plays in the MDI client";
  EXPECT_TRUE(PlayWindows().Flags(application.framePlayWindow) & kWindowSubclassed);

  HWND docked = CreateWindowW(L"static", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, Globals().mainWindow, nullptr,
                              nullptr, nullptr);
  // The sub-application is 50 high and docked at the top, which leaves the MDI client the part
  // from 50 to 600. Its width of 10 is overwritten with the full 800.
  SubApplicationDescriptor descriptor{kSubApplicationFixedSize | kSubApplicationDockTop, 0, 0, 10, 50};
  ApplicationRecord child{};
  child.parent = &application;
  child.descriptor = &descriptor;
  child.subApplicationFlags = descriptor.flags;
  child.frameWindow = docked;
  AddOpenApplication(&child);
  RelayoutChildWindows();
  RECT client;
  GetWindowRect(mdiClient, &client);
  MapWindowPoints(nullptr, Globals().mainWindow, reinterpret_cast<POINT*>(&client), 2);
  EXPECT_EQ(client.top, 50);
  EXPECT_EQ(client.bottom, 600);
  EXPECT_EQ(descriptor.width, 800) << "the docked window takes the width";
  RECT dockedRect;
  GetWindowRect(docked, &dockedRect);
  EXPECT_EQ(dockedRect.right - dockedRect.left, 800);

  // Asks for the whole client area on purpose; the subclass procedure moves the top edge back to
  // 50.
  SetWindowPos(mdiClient, nullptr, 0, 0, 800, 600, SWP_NOZORDER);
  GetWindowRect(mdiClient, &client);
  MapWindowPoints(nullptr, Globals().mainWindow, reinterpret_cast<POINT*>(&client), 2);
  EXPECT_EQ(client.top, 50) << "the subclassed MDI client keeps to the area inside the margins";
  // The record is local to the test and must leave the list of open applications before it goes
  // out of scope.
  RemoveOpenApplication(&child);
  DestroyWindow(docked);
}

TEST_F(FrameWindowTest, TheMainWindowStyleAndPlaceFollowTheHeader) {
  // Smaller than the header's 320 x 240, so that the resizing by CenterMainWindow can be seen.
  MakeMainWindow(100, 100);
  application.header.flags2 = kHeaderNoMaximiseBox | kHeaderCloseDoesNotQuit;
  ApplyMainWindowStyle();
  const DWORD style = static_cast<DWORD>(GetWindowLongW(Globals().mainWindow, GWL_STYLE));
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_TRUE(style & WS_THICKFRAME);
  // GetMenuState returns -1 for an item that does not exist, which tells a removed item from a
  // greyed one.
  EXPECT_EQ(GetMenuState(GetSystemMenu(Globals().mainWindow, FALSE), SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1))
      << "the close item is gone";
  CenterMainWindow();
  RECT client;
  GetClientRect(Globals().mainWindow, &client);
  EXPECT_EQ(client.right, 320);
  EXPECT_EQ(client.bottom, 240);
}

}  // namespace
}  // namespace qvx::player
