/*
 * Tests the list of modeless dialogs and the way messages reach the windows on it. Registration
 * adds a window once, dispatch hands a message to the dialog it is meant for, and PumpMessages
 * gives registered dialogs the first chance. The list is shared by the whole process, so the tests
 * unregister their windows before these are destroyed.
 */
#include <gtest/gtest.h>

#include "host/modeless_dialogs.h"
#include "player/shell/test_window.h"
#include "shell/frame_wait.h"

namespace qvx::player {
namespace {

int g_received = 0;
int g_cancels = 0;
// Counts the private message built by MessageFor and the Cancel command the dialog manager makes
// from Escape, then leaves the default handling in place.
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 7) ++g_received;
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) ++g_cancels;
  return DefWindowProcW(window, message, wParam, lParam);
}

// Builds the message without posting it, so a test can hand it straight to the dispatcher and no
// queue is involved.
MSG MessageFor(HWND window) {
  MSG message{};
  message.hwnd = window;
  message.message = WM_USER + 7;
  return message;
}

TEST(ModelessDialogsTest, TheListIsMadeAtTheFirstRegistrationAndFreedWithTheLastWindow) {
  test::TestWindow first(L"QvxModelessFirst");
  test::TestWindow second(L"QvxModelessSecond");
  ASSERT_EQ(ModelessDialogCount(), 0);
  RegisterModelessDialog(first.handle);
  RegisterModelessDialog(second.handle);
  // A repeated registration must not add a second entry, or one unregistration would leave a stale
  // handle behind.
  RegisterModelessDialog(first.handle);
  EXPECT_EQ(ModelessDialogCount(), 2) << "listed once";
  RegisterModelessDialog(nullptr);
  EXPECT_EQ(ModelessDialogCount(), 2);

  UnregisterModelessDialog(first.handle);
  // Removing a window that is no longer listed must leave the other entry alone.
  UnregisterModelessDialog(first.handle);
  EXPECT_EQ(ModelessDialogCount(), 1);
  UnregisterModelessDialog(second.handle);
  EXPECT_EQ(ModelessDialogCount(), 0);
  // By now the list itself is gone, and unregistering must cope with that too.
  UnregisterModelessDialog(second.handle);
  RegisterModelessDialog(second.handle);
  EXPECT_EQ(ModelessDialogCount(), 1) << "a new list after the old one was freed";
  UnregisterModelessDialog(second.handle);
}

TEST(ModelessDialogsTest, ARegisteredDialogTakesItsOwnMessagesAndNoOthers) {
  test::TestWindow dialog(L"QvxModelessDialog", CountingProc);
  test::TestWindow other(L"QvxModelessOther", CountingProc);
  // The counters are globals, so a test resets the one it reads.
  g_received = 0;
  MSG message = MessageFor(dialog.handle);
  EXPECT_FALSE(DispatchModelessDialogMessage(message)) << "nothing registered";

  RegisterModelessDialog(dialog.handle);
  EXPECT_TRUE(DispatchModelessDialogMessage(message));
  EXPECT_EQ(g_received, 1) << "the dialog's procedure had it";
  MSG elsewhere = MessageFor(other.handle);
  EXPECT_FALSE(DispatchModelessDialogMessage(elsewhere));
  EXPECT_EQ(g_received, 1);

  UnregisterModelessDialog(dialog.handle);
  EXPECT_FALSE(DispatchModelessDialogMessage(message));
}

// Escape in a dialog is its Cancel button: only the dialog manager makes
// that of the key, so the pump must have offered the key to it.
TEST(ModelessDialogsTest, TheMessagePumpOffersMessagesToTheRegisteredDialogsFirst) {
  test::TestWindow dialog(L"QvxModelessPumped", CountingProc);
  g_cancels = 0;
  MSG message{};
  PostMessageW(dialog.handle, WM_KEYDOWN, VK_ESCAPE, 0);
  PumpMessages(message, 0);
  EXPECT_EQ(g_cancels, 0) << "a window not registered gets the key as it is";

  RegisterModelessDialog(dialog.handle);
  PostMessageW(dialog.handle, WM_KEYDOWN, VK_ESCAPE, 0);
  // The same key now arrives as WM_COMMAND with IDCANCEL, which raises the count from 0 to 1.
  PumpMessages(message, 0);
  EXPECT_EQ(g_cancels, 1);
  UnregisterModelessDialog(dialog.handle);
}

}  // namespace
}  // namespace qvx::player
