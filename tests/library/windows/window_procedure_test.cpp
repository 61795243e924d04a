// The window procedure's own handling (size limits, the default procedure
// by kind), the window's settings, ControlPlayWindow and the dialog key
// hook, on real windows.
#include <gtest/gtest.h>

#include <cstring>

#include "app/media_app.h"
#include "library/windows/window_fixture.h"
#include "palettes/shared_palette.h"
#include "support/fake_direct_draw.h"

namespace qvx::test {
namespace {

// SetWindowPos takes outer sizes, so the frame is added to get exactly the client size asked for.
void SizeClientTo(const PlayWindow* pw, std::int32_t width, std::int32_t height) {
  SetWindowPos(pw->window, nullptr, 0, 0, width + pw->nonClientWidth, height + pw->nonClientHeight,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Tracking limits keep SetWindowPos inside the largest size; WM_SIZE
// reports from elsewhere (a parent, the program) are corrected too.
TEST_F(PlayWindowTest, ClientSizesBeyondTheLargestSnapBackUnlessTheWindowStretches) {
  // The largest client size is 200 x 100 and the real one 150 x 80 in each case. Where nothing is
  // corrected, 150 x 80 stays, whatever the message reported; otherwise the window takes the
  // reported size with each side cut to its limit, so 120 x 150 becomes 120 x 100.
  const struct {
    const char* what;
    std::uint16_t flags;
    std::int32_t width, height;
    std::int32_t expectedWidth, expectedHeight;
  } cases[] = {
      {"smaller: nothing to correct", 0, 120, 60, 150, 80},
      {"too high: both limited", 0, 300, 150, 200, 100},
      {"too high only", 0, 120, 150, 120, 100},
      {"too wide only", 0, 300, 60, 200, 60},
      {"stretching takes any size", kWindowStretch, 300, 150, 150, 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlayWindow* pw = Create(ClientDescriptor(kPlayWindowPlain, 200, 100, c.flags));
    ASSERT_TRUE(Made(pw));
    SizeClientTo(pw, 150, 80);
    // Sent by hand, the message reports a size the window does not have. A changed client area
    // afterwards can therefore only come from the handler's own correction.
    SendMessageW(pw->window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.width, c.height));
    const RECT client = ClientOf(pw->window);
    EXPECT_EQ(client.right, c.expectedWidth);
    EXPECT_EQ(client.bottom, c.expectedHeight);
    EXPECT_EQ(pw->flags & kWindowSizing, 0) << "the re-entry guard is down again";
    // The -1 values show that the call fills in the rectangle, since none of the expected values
    // is negative.
    RECT largest{-1, -1, -1, -1};
    GetWindowClientRect(pw, &largest);
    EXPECT_EQ(largest.left, 0);
    EXPECT_EQ(largest.right, 200) << "the largest client size, not the current one";
    EXPECT_EQ(largest.bottom, 100);
    DestroyPlayWindow(pw);
  }
}

TEST_F(PlayWindowTest, TrackingIsLimitedToTheLargestWindow) {
  PlayWindow* pw = Create(ClientDescriptor(kPlayWindowPlain, 200, 100));
  ASSERT_TRUE(Made(pw));
  MINMAXINFO info{};
  // The two sides test both directions: 5000 is above the limit and is cut to 200 plus the frame,
  // while 60 is below it and stays. The tracking size then follows the maximum size, so its height
  // drops from 9000 to 60 as well.
  info.ptMaxSize = {5000, 60};
  info.ptMaxTrackSize = {9000, 9000};
  SendMessageW(pw->window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMaxSize.x, 200 + pw->nonClientWidth);
  EXPECT_EQ(info.ptMaxSize.y, 60);
  EXPECT_EQ(info.ptMaxTrackSize.x, info.ptMaxSize.x);
  EXPECT_EQ(info.ptMaxTrackSize.y, info.ptMaxSize.y);
  DestroyPlayWindow(pw);
}

// DefMDIChildProc fills in the largest size from the MDI client for
// WM_GETMINMAXINFO; DefWindowProc leaves a record sent by hand as it is.
TEST_F(PlayWindowTest, WindowsWithoutARecordUnderAnMdiClientReachTheMdiChildProcedure) {
  PlayWindow* frame = Create(ClientDescriptor(kPlayWindowPlain, 400, 300, kWindowMdiFrame));
  ASSERT_TRUE(Made(frame));
  HWND plainParent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  // Four combinations run: each character width under the MDI client and under an ordinary parent.
  // The record starts zeroed, so a nonzero ptMaxSize.x tells which default procedure answered.
  for (const bool wide : {true, false}) {
    for (HWND parent : {frame->mdiClient, plainParent}) {
      HWND child = wide ? CreateWindowExW(0, kWideClass, L"", WS_CHILD, 0, 0, 40, 40, parent, nullptr,
                                          GetModuleHandleW(nullptr), nullptr)
                        : CreateWindowExA(0, kAnsiClass, "", WS_CHILD, 0, 0, 40, 40, parent, nullptr,
                                          GetModuleHandleW(nullptr), nullptr);
      ASSERT_NE(child, nullptr);
      // These children are made with CreateWindowEx directly and not through the library, so no
      // record is attached. The procedure has to choose its default handling from the parent
      // alone.
      ASSERT_EQ(FindPlayWindow(child), nullptr);
      MINMAXINFO info{};
      SendMessageW(child, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
      EXPECT_EQ(info.ptMaxSize.x != 0, parent == frame->mdiClient) << (wide ? "wide" : "ANSI");
      DestroyWindow(child);
    }
  }
  DestroyWindow(plainParent);
  DestroyPlayWindow(frame);
}

TEST_F(PlayWindowTest, MovingAndResizingKeepWhatIsAskedToStay) {
  PlayWindow* pw = Create(ClientDescriptor(kPlayWindowPlain, 200, 100, kWindowStretch));
  ASSERT_TRUE(Made(pw));
  const auto place = [&] {
    RECT r{};
    GetWindowRect(pw->window, &r);
    return r;
  };
  // Each call moves one axis and passes 0x8000 for the other, so a mix-up of the two coordinates
  // would show in the window's rectangle.
  MovePlayWindow(pw, 30, 0x8000);
  RECT r = place();
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.top, 10) << "0x8000 keeps the coordinate";
  MovePlayWindow(pw, 0x8000, 40);
  r = place();
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.top, 40);

  // -150 asks for a client width of 150 and the frame comes on top. The later positive height
  // already includes the frame, so 70 + nonClientHeight leaves 70 client rows.
  ResizePlayWindow(pw, -150, 0x8000);
  RECT client = ClientOf(pw->window);
  EXPECT_EQ(client.right, 150) << "0 or less is a client size";
  EXPECT_EQ(client.bottom, 100);
  ResizePlayWindow(pw, 0x8000, 70 + pw->nonClientHeight);
  client = ClientOf(pw->window);
  EXPECT_EQ(client.right, 150);
  EXPECT_EQ(client.bottom, 70) << "a positive value is a window size";
  // Null windows are accepted and ignored; the calls only have to return.
  MovePlayWindow(nullptr, 0, 0);
  ResizePlayWindow(nullptr, 0, 0);
  DestroyPlayWindow(pw);
}

TEST_F(PlayWindowTest, TheMenuBarCountsAsFrame) {
  PlayWindow* pw = Create(ClientDescriptor(kPlayWindowPlain, 200, 100));
  ASSERT_TRUE(Made(pw));
  // The frame height without a menu is the baseline. Each later value is compared with it, so a
  // bar counted twice on replacement, or not taken off on removal, would show.
  const std::int32_t frame = pw->nonClientHeight;
  const std::int32_t bar = GetSystemMetrics(SM_CYMENU);
  HMENU first = CreateMenu();
  AppendMenuW(first, MF_STRING, 1, L"File");
  HMENU second = CreateMenu();
  AppendMenuW(second, MF_STRING, 2, L"Edit");
  EXPECT_EQ(SetPlayWindowMenu(pw, first, 0), first);
  EXPECT_EQ(pw->nonClientHeight, frame + bar);
  EXPECT_EQ(SetPlayWindowMenu(pw, second, 0), second);
  EXPECT_EQ(pw->nonClientHeight, frame + bar) << "one bar replaces the other";
  // Taking the menu off matters for ownership too: DestroyWindow destroys a menu that is still
  // attached, whereas these two are destroyed by the test itself.
  EXPECT_EQ(SetPlayWindowMenu(pw, nullptr, 0), nullptr);
  EXPECT_EQ(pw->nonClientHeight, frame);
  EXPECT_EQ(SetPlayWindowMenu(nullptr, first, 0), nullptr);
  DestroyMenu(first);
  DestroyMenu(second);
  DestroyPlayWindow(pw);
}

TEST_F(PlayWindowTest, WaitCursorsNestAndSettingACursorEndsThem) {
  PlayWindow* pw = Create(ClientDescriptor(kPlayWindowPlain, 64, 48));
  ASSERT_TRUE(Made(pw));
  const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
  const HCURSOR cross = LoadCursorW(nullptr, IDC_CROSS);
  // The setter returns the cursor that was in force. Here that is the arrow, which came from the
  // descriptor's cursor value of 1.
  EXPECT_EQ(SetPlayWindowCursor(pw, cross), arrow);
  // Two nested begins must keep the cross as the cursor to return to. If the second begin saved
  // the current cursor again, the wait cursor would replace the cross and the last end could not
  // restore it.
  BeginWaitCursor(pw);
  BeginWaitCursor(pw);
  EXPECT_EQ(pw->cursor, wait);
  EXPECT_EQ(pw->waitDepth, 2);
  EndWaitCursor(pw);
  EXPECT_EQ(pw->cursor, wait) << "still nested";
  EndWaitCursor(pw);
  EXPECT_EQ(pw->cursor, cross);
  EndWaitCursor(pw);
  EXPECT_EQ(pw->waitDepth, 0) << "at depth 0 nothing happens";

  BeginWaitCursor(pw);
  // 0x10001 has low 16 bits of 1, the same value as in the descriptor, so the arrow is loaded. The
  // call returns the wait cursor, as that was showing, and drops the depth from 1 to 0.
  EXPECT_EQ(SetPlayWindowCursor(pw, reinterpret_cast<HCURSOR>(std::uintptr_t{0x10001})), wait);
  EXPECT_EQ(pw->cursor, arrow) << "low 16 bits of 1: the arrow";
  EXPECT_EQ(pw->waitDepth, 0);
  DestroyPlayWindow(pw);
}

TEST_F(PlayWindowTest, SettingsOfWindowLevelDrawing) {
  PlayWindow* pw = Create(ClientDescriptor(kPlayWindowPlayArea, 64, 48));
  ASSERT_TRUE(Made(pw));
  SetWindowPen(pw, RGB(0, 255, 0), PS_SOLID, 4);
  EXPECT_EQ(pw->penColour, RGB(0, 255, 0));
  // The field holds the width less one: 4 is stored as 3. A width of 0 would give -1, so it is
  // held at 0.
  EXPECT_EQ(pw->penWidthLessOne, 3);
  // The handle is kept so that the old pen can be examined after the replacement; GetObjectType
  // returns 0 for a handle that is no longer a GDI object.
  const HPEN pen = pw->pen;
  ASSERT_NE(pen, nullptr);
  SetWindowPen(pw, RGB(0, 0, 255), PS_SOLID, 0);
  EXPECT_EQ(pw->penWidthLessOne, 0) << "a width of 0 stays 0";
  EXPECT_EQ(GetObjectType(pen), 0u) << "the old pen was deleted";

  SetWindowBackgroundColor(pw, RGB(255, 255, 255));
  EXPECT_EQ(pw->backgroundColour, RGB(255, 255, 255));
  // The expected index is looked up at the window's own depth, because the nearest palette entry
  // depends on the mode.
  EXPECT_EQ(pw->backgroundIndex, GetModeNearestIndex(app, pw->mode & kDepthModeMask, RGB(255, 255, 255)));
  SetWindowBackgroundMode(pw, TRANSPARENT);
  EXPECT_EQ(pw->backgroundMode, TRANSPARENT);

  // The setter replaces the whole flag word. Callers that want to change one flag have to merge it
  // with the current value, as the device-context test does.
  SetPlayWindowFlags(pw, 0x1234);
  EXPECT_EQ(GetPlayWindowFlags(pw), 0x1234u);
  EXPECT_EQ(GetPlayWindowFlags(nullptr), 0u);
  EXPECT_EQ(GetPlayWindowHandle(pw), pw->window);
  EXPECT_EQ(GetPlayWindowHandle(nullptr), nullptr);
  EXPECT_EQ(GetPlayWindowMdiClient(nullptr), nullptr);
  // Distinct values make any write by the null-window call visible.
  RECT untouched{1, 2, 3, 4};
  GetWindowClientRect(nullptr, &untouched);
  EXPECT_EQ(untouched.right, 3);
  DestroyPlayWindow(pw);
}

TEST_F(PlayWindowTest, DeviceContextsAreKeptOrLent) {
  PlayWindow* pw = Create(ClientDescriptor(kPlayWindowPlain, 64, 48));
  ASSERT_TRUE(Made(pw));
  const HDC kept = pw->keptDC;
  EXPECT_EQ(GetPlayWindowDC(pw), kept);
  ReleasePlayWindowDC(pw, kept);
  EXPECT_EQ(pw->keptDC, kept) << "a kept device context is not given back";

  // Clearing the flag does not release the device context already held. The test gives it back and
  // clears the field, so that the next request has to fetch a new one and the release has to empty
  // the field again.
  SetPlayWindowFlags(pw, pw->flags & ~kWindowKeepsDC);
  ReleaseDC(pw->window, kept);
  pw->keptDC = nullptr;
  const HDC lent = GetPlayWindowDC(pw);
  EXPECT_NE(lent, nullptr);
  EXPECT_EQ(pw->keptDC, lent);
  ReleasePlayWindowDC(pw, lent);
  EXPECT_EQ(pw->keptDC, nullptr);
  DestroyPlayWindow(pw);
}

TEST_F(PlayWindowTest, ControlCodes) {
  PlayWindow* pw = Create(ClientDescriptor(kPlayWindowPlayArea, 64, 48));
  ASSERT_TRUE(Made(pw));
  EXPECT_EQ(ControlPlayWindow(nullptr, kControlGetOptions, 0, 0), 0);
  SpritePool* old = pw->spritePool;
  EXPECT_EQ(ControlPlayWindow(pw, kControlNewSpritePool, 0, 10), 1);
  EXPECT_NE(pw->spritePool, nullptr);
  EXPECT_NE(pw->spritePool, old);
  // The count is the last argument: 10 makes a pool and reports 1, while -1 is refused with 0.
  EXPECT_EQ(ControlPlayWindow(pw, kControlNewSpritePool, 0, -1), 0) << "no pool for a negative count";

  const std::uint16_t appOptions = app->appOptions;
  // The options field is 16 bits wide, so 0x12340 loses its top bit and reads back as 0x2340.
  EXPECT_EQ(ControlPlayWindow(pw, kControlSetAppOptions, 0x12340, 0), 1);
  EXPECT_EQ(ControlPlayWindow(pw, kControlGetAppOptions, 0, 0), 0x2340);
  // The application's options are put back before the window is destroyed, so teardown runs with
  // the original settings.
  app->appOptions = appOptions;

  EXPECT_EQ(ControlPlayWindow(pw, kControlSetOptions, kOptionNoBackgroundStore | kOptionUpdatesSuspended, 0), 1);
  EXPECT_EQ(ControlPlayWindow(pw, kControlGetOptions, 0, 0), kOptionNoBackgroundStore | kOptionUpdatesSuspended);
  EXPECT_EQ(ControlPlayWindow(pw, 77, 0, 0), 1) << "other codes do nothing";
  DestroyPlayWindow(pw);
}

TEST_F(PlayWindowTest, PacingNeedsADeviceOrItsOptionGoes) {
  PlayWindow* pw = Create(ClientDescriptor(kPlayWindowPlayArea, 64, 48));
  ASSERT_TRUE(Made(pw));
  {
    // This fake refuses to make a device. The call still returns 1, but of the two options asked
    // for only the background-store one remains. The inner scope ends this fake before the working
    // one is set up.
    FakeDirectDraw refusing(false);
    EXPECT_EQ(ControlPlayWindow(pw, kControlSetOptions, kOptionWaitVerticalBlank | kOptionNoBackgroundStore, 0), 1);
    EXPECT_EQ(ControlPlayWindow(pw, kControlGetOptions, 0, 0), kOptionNoBackgroundStore);
    EXPECT_EQ(app->vblankDevice, nullptr);
  }
  FakeDirectDraw directDraw;
  EXPECT_EQ(ControlPlayWindow(pw, kControlSetOptions, kOptionWaitVerticalBlank, 0), 1);
  EXPECT_EQ(pw->options, kOptionWaitVerticalBlank);
  EXPECT_EQ(directDraw.objectsMade, 1);
  EXPECT_EQ(directDraw.cooperativeWindow, nullptr);
  EXPECT_EQ(directDraw.cooperativeFlags, static_cast<DWORD>(DDSCL_NORMAL));
  EXPECT_TRUE(IsEqualGUID(directDraw.askedInterface, lib::kVBlankInterface));
  EXPECT_EQ(directDraw.firstReferences, 0) << "the first interface is let go";
  EXPECT_EQ(directDraw.deviceReferences, 1);
  // Setting the option again reuses the device held by the application, so the object count stays
  // at 1.
  EXPECT_EQ(ControlPlayWindow(pw, kControlSetOptions, kOptionWaitVerticalBlank, 0), 1);
  EXPECT_EQ(directDraw.objectsMade, 1) << "one device per application";

  // A display driver paces itself: no device is made for it.
  ControlPlayWindow(pw, kControlSetOptions, 0, 0);
  // Clearing the option does not by itself let go of the device; this call does. With none left, a
  // device made for the driver window below would raise the object count to 2.
  lib::ReleaseVBlankDevice(app);
  EXPECT_EQ(directDraw.deviceReferences, 0);
  pw->mode = static_cast<std::uint16_t>(pw->mode | kModeDisplayDriver);
  EXPECT_EQ(ControlPlayWindow(pw, kControlSetOptions, kOptionWaitVerticalBlank, 0), 1);
  EXPECT_EQ(pw->options, kOptionWaitVerticalBlank);
  EXPECT_EQ(directDraw.objectsMade, 1);
  DestroyPlayWindow(pw);
}

// Returning FALSE leaves each message to the dialog manager's default handling.
INT_PTR CALLBACK IgnoreEverything(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// A dialog template with no controls.
struct EmptyDialog {
  DLGTEMPLATE head{WS_POPUP, 0, 0, 0, 0, 100, 50};
  // A template's header is followed by its menu, class and title. A zero word for each means no
  // menu, the standard dialog class and an empty title, so these fields must directly follow the
  // header and keep this order.
  WORD menu = 0, windowClass = 0, title = 0;
};

TEST(DialogKeyHook, InstallsAreCounted) {
  const HHOOK hook = InstallDialogKeyHook();
  ASSERT_NE(hook, nullptr);
  // The second install returns the same hook and adds a reference, so it takes two removes to let
  // go of it. A third remove finds nothing and returns 0.
  EXPECT_EQ(InstallDialogKeyHook(), hook);
  EXPECT_EQ(RemoveDialogKeyHook(), 1);
  EXPECT_EQ(RemoveDialogKeyHook(), 1);
  EXPECT_EQ(RemoveDialogKeyHook(), 0) << "no reference is left";
  EXPECT_NE(InstallDialogKeyHook(), nullptr) << "a new hook after the last remove";
  EXPECT_EQ(RemoveDialogKeyHook(), 1);
}

TEST(DialogKeyHook, KeysPressedInADialogGoToItsParent) {
  HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  const EmptyDialog dialogTemplate;
  // The dialog is modeless, so the call returns at once and the test can feed it messages itself.
  // Its owner is the window that should receive the forwarded keys.
  HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &dialogTemplate.head, parent,
                                           IgnoreEverything, 0);
  ASSERT_NE(dialog, nullptr);
  // The message goes straight to IsDialogMessageW and not through the queue, so the result tells
  // whether the dialog's key handling consumed it.
  const auto press = [&](UINT message) {
    MSG key{dialog, message, 'A', 0x1E0001, GetTickCount(), {}};
    return IsDialogMessageW(dialog, &key);
  };
  // Looks only for the hook's own message and removes it, so one check leaves nothing for the
  // next. An empty queue yields a zeroed MSG, whose message number is 0.
  const auto posted = [&] {
    MSG message{};
    if (!PeekMessageW(&message, parent, kDialogKeyHookMessage, kDialogKeyHookMessage, PM_REMOVE)) return MSG{};
    return message;
  };

  ASSERT_NE(InstallDialogKeyHook(), nullptr);
  EXPECT_TRUE(press(WM_KEYDOWN)) << "the key is eaten";
  const MSG forwarded = posted();
  EXPECT_EQ(forwarded.message, kDialogKeyHookMessage);
  EXPECT_EQ(forwarded.wParam, static_cast<WPARAM>('A'));
  EXPECT_EQ(forwarded.lParam, 0x1E0001);
  // The key release goes through the same path, with only the message number changed.
  press(WM_KEYUP);
  EXPECT_EQ(posted().message, 0u) << "only key presses are forwarded";
  EXPECT_EQ(RemoveDialogKeyHook(), 1);
  press(WM_KEYDOWN);
  EXPECT_EQ(posted().message, 0u) << "without the hook the dialog keeps its keys";

  // The dialog goes first: destroying the parent would also destroy the windows it owns and leave
  // this handle stale.
  DestroyWindow(dialog);
  DestroyWindow(parent);
}

}  // namespace
}  // namespace qvx::test
