// The full-screen switch against a recorded display: a switch remembers the
// mode and the window's look from before the first switch, and a restore
// brings back exactly those, touching only the window that was changed.
#include <gtest/gtest.h>

#include <vector>

#include "surfaces/gdi/display_mode_switch.h"

namespace qvx::test {
namespace {

using lib::DisplayModeState;

// Made-up handle values. The fake display only compares them and does not pass them to the system.
HWND const kWindow = reinterpret_cast<HWND>(0x1000);
HWND const kOtherWindow = reinterpret_cast<HWND>(0x2000);
// An ordinary framed, visible window, clearly different from the style the switch sets.
constexpr LONG_PTR kWindowedStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
constexpr RECT kWindowedRect{100, 50, 740, 530};

// One display with one window; records the modes asked for.
class FakeDisplay final : public lib::DisplaySystem {
 public:
  FakeDisplay() {
    current.dmSize = sizeof current;
    // Includes the frequency, which a switch does not ask for but a restore has to bring back.
    current.dmFields = lib::kSwitchedModeFields | DM_DISPLAYFREQUENCY;
    current.dmPelsWidth = 1920;
    current.dmPelsHeight = 1080;
    current.dmBitsPerPel = 32;
    current.dmDisplayFrequency = 75;
  }

  // Fills in the mode even when it reports failure, so the code under test has to go by the result
  // and not by the contents.
  bool ReadCurrentMode(DEVMODEA& mode) override {
    mode = current;
    return currentReadable;
  }
  bool ReadListedMode(DWORD index, DEVMODEA& mode) override {
    // Running past the end of the list is how an enumeration learns that there are no more modes.
    if (index >= listed.size()) return false;
    mode = listed[index];
    return true;
  }
  // Stands in for the system's mode change, where a null mode means the one in the registry.
  bool ChangeMode(DEVMODEA* mode, DWORD flags) override {
    // Recorded before the refusal below, so refused attempts count too. A null mode is stored as a
    // blank record.
    requests.push_back(mode ? *mode : DEVMODEA{});
    requestFlags.push_back(flags);
    if (refuse) return false;
    if (mode) {
      current.dmPelsWidth = mode->dmPelsWidth;
      current.dmPelsHeight = mode->dmPelsHeight;
      current.dmBitsPerPel = mode->dmBitsPerPel;
      // The frequency changes only if the request marks it as given, so a request without that
      // flag leaves the old value in place.
      if (mode->dmFields & DM_DISPLAYFREQUENCY) current.dmDisplayFrequency = mode->dmDisplayFrequency;
    } else {
      registryRestores++;
    }
    return true;
  }
  bool ReadWindowRect(HWND window, RECT& rect) override {
    rect = window == kWindow ? windowRect : RECT{1, 2, 3, 4};
    return true;
  }
  LONG_PTR ReadWindowStyle(HWND window) override { return window == kWindow ? windowStyle : WS_CHILD; }
  // Each window written to is noted, but the stored look changes for kWindow alone. PlaceWindow
  // works the same way, so an empty list means that no window was touched.
  void WriteWindowStyle(HWND window, LONG_PTR style) override {
    touched.push_back(window);
    if (window == kWindow) windowStyle = style;
  }
  void PlaceWindow(HWND window, const RECT& rect) override {
    touched.push_back(window);
    if (window == kWindow) windowRect = rect;
  }

  DEVMODEA current{};
  bool currentReadable = true;
  bool refuse = false;
  int registryRestores = 0;
  std::vector<DEVMODEA> listed;
  std::vector<DEVMODEA> requests;
  std::vector<DWORD> requestFlags;
  LONG_PTR windowStyle = kWindowedStyle;
  RECT windowRect = kWindowedRect;
  std::vector<HWND> touched;
};

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Travels through the enumeration as the user value: the modes received so far and the number
// after which the callback asks to stop.
struct ModesSeen {
  std::vector<DisplayModeRecord> modes;
  std::size_t stopAfter;
};

Bool32 WINAPI CollectMode(const DisplayModeRecord* mode, Word user) {
  auto* seen = reinterpret_cast<ModesSeen*>(user);
  seen->modes.push_back(*mode);
  // Zero ends the enumeration. With stopAfter at 2 the first call returns 1 < 2, true, and the
  // second 2 < 2, false.
  return seen->modes.size() < seen->stopAfter;
}

class DisplayModeSwitch : public ::testing::Test {
 protected:
  FakeDisplay display;
  DisplayModeState state;
};

TEST_F(DisplayModeSwitch, MakesTheWindowAFullScreenPopupAndRestoresItsLook) {
  ASSERT_TRUE(lib::SwitchDisplayMode(state, display, kWindow, 640, 480, 16));
  ASSERT_EQ(display.requests.size(), 1u);
  // The flags for width, height and bits per pixel, without the one for the frequency.
  EXPECT_EQ(display.requests[0].dmFields, 0x1C0000u);
  EXPECT_EQ(display.requests[0].dmPelsWidth, 640u);
  EXPECT_EQ(display.requests[0].dmBitsPerPel, 16u);
  EXPECT_EQ(display.requestFlags[0], static_cast<DWORD>(CDS_FULLSCREEN));
  // WS_POPUP with WS_CLIPSIBLINGS and WS_CLIPCHILDREN. The old style is replaced, not extended:
  // its frame bits and WS_VISIBLE are gone.
  EXPECT_EQ(display.windowStyle, static_cast<LONG_PTR>(0x86000000));
  EXPECT_TRUE(SameRect(display.windowRect, RECT{0, 0, 640, 480}));
  EXPECT_TRUE(state.active);

  lib::RestoreDisplayMode(state, display, kWindow);
  EXPECT_EQ(display.current.dmPelsWidth, 1920u);
  EXPECT_EQ(display.current.dmBitsPerPel, 32u);
  // The restore asks for a normal mode change, without CDS_FULLSCREEN.
  EXPECT_EQ(display.requestFlags.back(), 0u);
  EXPECT_EQ(display.windowStyle, kWindowedStyle);
  EXPECT_TRUE(SameRect(display.windowRect, kWindowedRect));
  EXPECT_FALSE(state.active);
}

// What is remembered must come from before the first switch. If the second one saved again, the
// restore would end at 640 x 480 with a popup window.
TEST_F(DisplayModeSwitch, ASecondSwitchKeepsWhatTheFirstRemembered) {
  ASSERT_TRUE(lib::SwitchDisplayMode(state, display, kWindow, 640, 480, 16));
  ASSERT_TRUE(lib::SwitchDisplayMode(state, display, kWindow, 800, 600, 32));
  EXPECT_TRUE(SameRect(display.windowRect, RECT{0, 0, 800, 600}));
  lib::RestoreDisplayMode(state, display, kWindow);
  // Not the 640 x 480 popup of the first switch: the desktop and the window.
  EXPECT_EQ(display.current.dmPelsWidth, 1920u);
  EXPECT_EQ(display.current.dmDisplayFrequency, 75u);
  EXPECT_EQ(display.windowStyle, kWindowedStyle);
  EXPECT_TRUE(SameRect(display.windowRect, kWindowedRect));
}

// Mode and window are remembered separately. The first switch has no window and saves the mode
// alone; the second must still save the window's look, although a switch is already active.
TEST_F(DisplayModeSwitch, AWindowFirstChangedByALaterSwitchIsRestoredToItsOwnLook) {
  ASSERT_TRUE(lib::SwitchDisplayMode(state, display, nullptr, 640, 480, 16));
  EXPECT_TRUE(display.touched.empty());
  ASSERT_TRUE(lib::SwitchDisplayMode(state, display, kWindow, 640, 480, 16));
  lib::RestoreDisplayMode(state, display, kWindow);
  EXPECT_EQ(display.windowStyle, kWindowedStyle);
  EXPECT_TRUE(SameRect(display.windowRect, kWindowedRect));
}

TEST_F(DisplayModeSwitch, ARestoreTouchesOnlyTheWindowTheSwitchChanged) {
  ASSERT_TRUE(lib::SwitchDisplayMode(state, display, kWindow, 640, 480, 16));
  // Forgets the touches of the switch itself, so the check below sees those of the restore alone.
  display.touched.clear();
  // The mode comes back whichever window is passed, but the look saved from kWindow must not be
  // put on another one.
  lib::RestoreDisplayMode(state, display, kOtherWindow);
  EXPECT_TRUE(display.touched.empty());
  EXPECT_EQ(display.current.dmPelsWidth, 1920u);
  EXPECT_FALSE(state.active);
  // The switch is over: another restore asks for nothing.
  const std::size_t requests = display.requests.size();
  lib::RestoreDisplayMode(state, display, kWindow);
  EXPECT_EQ(display.requests.size(), requests);
}

TEST_F(DisplayModeSwitch, ARefusedSwitchChangesNothing) {
  display.refuse = true;
  EXPECT_FALSE(lib::SwitchDisplayMode(state, display, kWindow, 640, 480, 16));
  EXPECT_TRUE(display.touched.empty());
  EXPECT_FALSE(state.active);
  lib::RestoreDisplayMode(state, display, kWindow);
  // The one request is the refused switch. Since it never became active, the restore has nothing
  // to undo and asks for nothing.
  EXPECT_EQ(display.requests.size(), 1u);
}

// A refused restore must keep the remembered state and leave the window as it is, so that a later
// attempt can still bring everything back.
TEST_F(DisplayModeSwitch, WhileTheOldModeIsRefusedTheSwitchStaysInForce) {
  ASSERT_TRUE(lib::SwitchDisplayMode(state, display, kWindow, 640, 480, 16));
  display.refuse = true;
  display.touched.clear();
  lib::RestoreDisplayMode(state, display, kWindow);
  EXPECT_TRUE(state.active);
  EXPECT_TRUE(display.touched.empty());
  display.refuse = false;
  lib::RestoreDisplayMode(state, display, kWindow);
  EXPECT_FALSE(state.active);
  EXPECT_EQ(display.current.dmPelsWidth, 1920u);
  EXPECT_EQ(display.windowStyle, kWindowedStyle);
}

// With no saved mode to return to, the restore passes a null mode, which the fake counts as a
// return to the registry settings. The switch itself still succeeds.
TEST_F(DisplayModeSwitch, AnUnreadableOldModeIsRestoredFromTheRegistry) {
  display.currentReadable = false;
  ASSERT_TRUE(lib::SwitchDisplayMode(state, display, nullptr, 640, 480, 16));
  lib::RestoreDisplayMode(state, display, nullptr);
  EXPECT_EQ(display.registryRestores, 1);
  EXPECT_FALSE(state.active);
}

TEST_F(DisplayModeSwitch, EnumerationStopsWhenTheCallbackSaysSo) {
  for (DWORD width : {640u, 800u, 1024u}) {
    DEVMODEA mode{};
    mode.dmPelsWidth = width;
    // Gives heights of 480, 600 and 768.
    mode.dmPelsHeight = width * 3 / 4;
    mode.dmBitsPerPel = 32;
    display.listed.push_back(mode);
  }
  ModesSeen seen{{}, 2};
  lib::EnumerateDisplayModes(display, &CollectMode, reinterpret_cast<Word>(&seen));
  ASSERT_EQ(seen.modes.size(), 2u);
  EXPECT_EQ(seen.modes[1].width, 800);
  EXPECT_EQ(seen.modes[1].height, 600);
  EXPECT_EQ(seen.modes[1].bitsPerPixel, 32);
  // A limit of 10 is not reached, so this time the end of the three listed modes stops the
  // enumeration.
  seen = ModesSeen{{}, 10};
  lib::EnumerateDisplayModes(display, &CollectMode, reinterpret_cast<Word>(&seen));
  EXPECT_EQ(seen.modes.size(), 3u);
}

}  // namespace
}  // namespace qvx::test
