/*
 * Checks with real windows how object windows are subclassed, how their callbacks see messages and
 * how Tab moves the keyboard focus. Object builds records that carry a window list;
 * SubclassObjectWindows reads the list, replaces the window procedures and keeps its data as
 * window properties named by global atoms. ControlProc and Callback log what reaches them in
 * Received and Called, which tells whether a message was taken or passed on.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <vector>

#include "objects/windows/frame_hooks.h"
#include "objects/windows/object_windows.h"
#include "runner/header/run_header_state.h"
#include "shell/program_state.h"

namespace qvx::player {
namespace {

constexpr const wchar_t* kControlClass = L"QvxObjectWindowTest";
// The object flag that lets Tab stop at the object's windows.
constexpr std::uint32_t kTabStop = 0x40;

// Messages each control's own procedure received.
std::map<HWND, std::vector<UINT>>& Received() {
  static std::map<HWND, std::vector<UINT>> received;
  return received;
}

// Logs first and then lets Windows do the default work, without which the window could not even be
// created.
LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Received()[window].push_back(message);
  return DefWindowProcW(window, message, wParam, lParam);
}

std::vector<std::pair<HWND, UINT>>& Called() {
  static std::vector<std::pair<HWND, UINT>> called;
  return called;
}
// With 1 the callback takes a message, with 0 it lets it pass.
std::uint32_t g_callbackAnswer = 0;

std::uint32_t QVX_STDCALL Callback(RunHeader*, HWND window, UINT message, WPARAM, LPARAM) {
  Called().emplace_back(window, message);
  return g_callbackAnswer;
}

// An object record with its window list inside it.
struct WindowedObject {
  ObjectHeader header;
  // The window list starts here: windowListOffset points at the count, and the handles follow it.
  std::uint32_t count;
  HWND windows[2];
};

class ObjectWindowsTest : public ::testing::Test {
 protected:
  ObjectWindowsTest() {
    // Has to come before any subclassing, since the window properties are named by these atoms.
    CreateGlobalAtoms();
    Received().clear();
    Called().clear();
    g_callbackAnswer = 0;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ControlProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kControlClass;
    RegisterClassW(&windowClass);
    frameWindow = CreateWindowW(kControlClass, L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(frameWindow);
    header.state = &state;
    header.frameWindow = frameWindow;
    header.objects = slots;
    header.objectCapacity = static_cast<std::int32_t>(std::size(slots));
    Globals().runHeader = &header;
  }
  ~ObjectWindowsTest() override {
    // The key table belongs to the thread, so Shift would stay down for later tests.
    Shift(false);
    // The windows go while the atoms are still there, because their destruction undoes the
    // subclassing, which is stored under them. The class can be unregistered once no window uses
    // it. For a window that a test destroyed itself, the call just fails.
    for (HWND window : made_) DestroyWindow(window);
    DestroyWindow(frameWindow);
    UnregisterClassW(kControlClass, GetModuleHandleW(nullptr));
    Globals().runHeader = nullptr;
    DeleteGlobalAtoms();
  }

  HWND Control() {
    HWND window = CreateWindowW(kControlClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, frameWindow, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    made_.push_back(window);
    return window;
  }

  // The object in `slot`, live, with these windows (null entries allowed).
  WindowedObject& Object(std::size_t slot, std::vector<HWND> windows, std::uint32_t flags = kTabStop) {
    WindowedObject& object = objects[slot];
    // The record is reset, so a test can fill the same slot again.
    object = WindowedObject{};
    object.header.number = static_cast<std::int16_t>(slot);
    object.header.creationNumber = 1;
    object.header.runHeader = &header;
    object.header.recordSize = sizeof(WindowedObject);
    object.header.windowListOffset = offsetof(WindowedObject, count);
    object.header.flags = flags;
    object.count = static_cast<std::uint32_t>(windows.size());
    // The record has room for two handles, so a test may pass no more.
    for (std::size_t i = 0; i < windows.size(); ++i) object.windows[i] = windows[i];
    slots[slot].object = &object.header;
    ++header.liveObjects;
    return object;
  }

  // Writes the thread's key table, because a message sent directly brings no key state with it.
  // The high bit, 0x80, means that the key is down.
  static void Shift(bool down) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = down ? 0x80 : 0;
    SetKeyboardState(keys);
  }

  static HANDLE Property(HWND window, ATOM atom) { return GetPropW(window, MAKEINTATOM(atom)); }

  HWND frameWindow = nullptr;
  RunHeader header{};
  RunHeaderState state{};
  ObjectSlot slots[6]{};
  WindowedObject objects[6]{};

 private:
  std::vector<HWND> made_;
};

TEST_F(ObjectWindowsTest, SubclassingKeepsTheFirstProcedureAndCountsCallbacks) {
  HWND a = Control();
  HWND b = Control();
  WindowedObject& first = Object(0, {a, nullptr});
  // Window a is in both lists, so the second object meets a window that is subclassed already and
  // must leave the first one's data in place.
  WindowedObject& second = Object(1, {a, b});
  SubclassObjectWindows(&first.header, -2, Callback);
  EXPECT_EQ(GetWindowLongPtrW(a, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(ObjectWindowProc));
  EXPECT_EQ(Property(a, Atoms().kprc), reinterpret_cast<HANDLE>(ControlProc));
  EXPECT_EQ(Property(a, Atoms().krdp), &first.header);
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(Property(a, Atoms().knum)), -2) << "sign-extended";
  EXPECT_EQ(Property(a, Atoms().kspc), reinterpret_cast<HANDLE>(Callback));
  // Counts windows with a callback, not subclassed ones, so it is still 1 after b is subclassed
  // without one.
  EXPECT_EQ(state.callbackWindows, 1);

  SubclassObjectWindows(&second.header, 7, nullptr);
  EXPECT_EQ(Property(a, Atoms().kprc), reinterpret_cast<HANDLE>(ControlProc)) << "a is subclassed already";
  EXPECT_EQ(Property(a, Atoms().krdp), &first.header);
  EXPECT_EQ(Property(b, Atoms().krdp), &second.header);
  EXPECT_EQ(Property(b, Atoms().kspc), nullptr);
  EXPECT_EQ(state.callbackWindows, 1);

  Received().clear();
  SendMessageW(b, WM_USER, 0, 0);
  EXPECT_EQ(Received()[b], std::vector<UINT>{WM_USER}) << "passed on to the window's own procedure";
}

TEST_F(ObjectWindowsTest, TheCallbackSeesMessagesFirstAndDestructionUndoesEverything) {
  HWND a = Control();
  WindowedObject& object = Object(0, {a});
  SubclassObjectWindows(&object.header, 1, Callback);
  Received().clear();
  g_callbackAnswer = 1;
  EXPECT_EQ(SendMessageW(a, WM_USER, 0, 0), 0);
  EXPECT_TRUE(Received()[a].empty()) << "handled by the callback";
  g_callbackAnswer = 0;
  SendMessageW(a, WM_USER + 1, 0, 0);
  EXPECT_EQ(Received()[a], std::vector<UINT>{WM_USER + 1});

  g_callbackAnswer = 1;
  // The callback takes WM_NCDESTROY as well, but that is the last message a window gets, so the
  // undoing and the window's own procedure must still have their turn.
  DestroyWindow(a);
  EXPECT_EQ(Called().back(), std::make_pair(a, static_cast<UINT>(WM_NCDESTROY)));
  ASSERT_FALSE(Received()[a].empty());
  EXPECT_EQ(Received()[a].back(), static_cast<UINT>(WM_NCDESTROY)) << "processed although the callback took it";
  EXPECT_EQ(state.callbackWindows, 0);
}

TEST_F(ObjectWindowsTest, TabMovesTheFocusAlongTabStopsAndEndsOnTheFrameWindow) {
  HWND a1 = Control();
  HWND b1 = Control();
  HWND c1 = Control();
  HWND c2 = Control();
  // Tab goes by slot and then by place in the list: a1, c1, c2, leaving out the null entry and b1.
  // Past either end the focus goes to the frame window.
  Object(0, {a1, nullptr});
  Object(2, {b1}, 0);  // not a tab stop
  Object(3, {c1, c2});
  for (std::size_t slot : {0, 2, 3}) SubclassObjectWindows(slots[slot].object, 0, nullptr);
  SetFocus(a1);
  ASSERT_EQ(GetFocus(), a1) << "the test needs the keyboard focus";

  const struct {
    HWND from;
    bool shift;
    HWND to;
  } steps[] = {
      {a1, false, c1},           {c1, false, c2},          {c2, false, frameWindow}, {a1, true, frameWindow},
      {c2, true, c1},            {c1, true, a1},           {b1, false, b1},          {b1, true, b1},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << (step.shift ? "Shift+Tab" : "Tab") << " step " << (&step - steps));
    // Each step sets its own start, so a failed one does not upset the next.
    SetFocus(step.from);
    Shift(step.shift);
    EXPECT_EQ(SendMessageW(step.from, WM_KEYDOWN, VK_TAB, 0), 0);
    EXPECT_EQ(GetFocus(), step.to);
  }
  // From the window of an object that is no tab stop, and from a window
  // outside the objects' lists.
  Shift(false);
  SetFocus(b1);
  // A Tab key message left the focus on b1, but a direct call moves on from its slot 2: forward to
  // c1 in slot 3, back to a1 in slot 0.
  EXPECT_TRUE(FocusNextObjectWindow(header));
  EXPECT_EQ(GetFocus(), c1);
  SetFocus(b1);
  EXPECT_TRUE(FocusPreviousObjectWindow(header));
  EXPECT_EQ(GetFocus(), a1);
  SetFocus(frameWindow);
  EXPECT_TRUE(FocusNextObjectWindow(header));
  EXPECT_EQ(GetFocus(), a1);
}

TEST_F(ObjectWindowsTest, TheFrameWindowsTabGoesToTheObjectsOnceOneHasACallback) {
  HWND a = Control();
  Object(0, {a});
  SubclassObjectWindows(slots[0].object, 0, nullptr);
  SetFocus(frameWindow);
  // CollectFrameHooks has not run here, so CallFrameHooks handles Tab itself, apart from the
  // collected hooks.
  EXPECT_EQ(CallFrameHooks(frameWindow, WM_KEYDOWN, VK_TAB, 0), 0) << "no window with a callback";
  EXPECT_EQ(GetFocus(), frameWindow);
  HWND b = Control();
  Object(1, {b});
  SubclassObjectWindows(slots[1].object, 0, Callback);
  EXPECT_EQ(CallFrameHooks(frameWindow, WM_KEYDOWN, VK_TAB, 0), kHookHandled);
  // The focus goes to the first window in the order, though b is the one with the callback.
  EXPECT_EQ(GetFocus(), a);
}

// The list is read only where the record holds it.
TEST_F(ObjectWindowsTest, AListOutsideTheRecordHasNoWindows) {
  HWND a = Control();
  const struct {
    const char* what;
    // Bytes from the start of the record to the count, where 0 means no list.
    std::int32_t offset;
    std::uint32_t count;
    // The count and the handles must both fit in this size: a record that ends where the handles
    // begin has no room for even one.
    std::int32_t size;
  } cases[] = {
      {"no list", 0, 1, sizeof(WindowedObject)},
      {"before the record", -8, 1, sizeof(WindowedObject)},
      {"past the record", sizeof(WindowedObject), 1, sizeof(WindowedObject)},
      {"more handles than the record holds", offsetof(WindowedObject, count), 3, sizeof(WindowedObject)},
      {"a record too short for its count", offsetof(WindowedObject, count), 1, offsetof(WindowedObject, windows)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WindowedObject& object = Object(0, {a});
    object.header.windowListOffset = c.offset;
    object.count = c.count;
    object.header.recordSize = c.size;
    EXPECT_TRUE(ObjectWindowsOf(object.header).empty());
    SubclassObjectWindows(&object.header, 0, nullptr);
    // Without this property the window was not subclassed, so it is also fresh for the next case.
    EXPECT_EQ(Property(a, Atoms().krdp), nullptr);
  }
  WindowedObject& whole = Object(0, {a, nullptr});
  // A null handle keeps its place in the list, so code that goes through the list has to expect
  // one.
  EXPECT_EQ(ObjectWindowsOf(whole.header).size(), 2u);
}

// A window whose run has gone still paints and is still undone.
TEST_F(ObjectWindowsTest, WithoutARunMessagesStillReachTheWindow) {
  HWND a = Control();
  WindowedObject& object = Object(0, {a});
  SubclassObjectWindows(&object.header, 0, Callback);
  Globals().runHeader = nullptr;
  Received().clear();
  SendMessageW(a, WM_USER, 0, 0);
  EXPECT_EQ(Received()[a], std::vector<UINT>{WM_USER});
  EXPECT_TRUE(Called().empty());
  DestroyWindow(a);
  // The count drops although the global header pointer is null, so the undoing must not rely on
  // that pointer.
  EXPECT_EQ(state.callbackWindows, 0) << "unsubclassed at its destruction";
}

}  // namespace
}  // namespace qvx::player
