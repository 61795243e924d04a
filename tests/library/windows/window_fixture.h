// Real windows for the play-window tests (Wine's null display driver makes
// them without a screen): window classes whose procedures forward to the
// library's, descriptors, and the counts that leak checks compare.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <vector>

#include "qvx/play_windows.h"
#include "support/heap_blocks.h"
#include "support/media_app_holder.h"
#include "windows/play_window.h"

namespace qvx::test {

// Classes with room for the record in their first extra word. The "Wide"
// and "Ansi" classes forward every message; "Refusing" forwards WM_CREATE,
// then destroys the window it is making and fails the creation.
inline constexpr wchar_t kWideClass[] = L"QvxTestPlayWindowW";
inline constexpr char kAnsiClass[] = "QvxTestPlayWindowA";
inline constexpr wchar_t kRefusingClass[] = L"QvxTestRefusingWindow";
void RegisterTestClasses();

// The windows whose WM_DESTROY the classes saw, in order.
std::vector<HWND>& DestroyedWindows();

// A descriptor for the wide class: a window of the given kind at (10, 10)
// whose size and largest client size are given as client sizes.
WindowDescriptor ClientDescriptor(std::int32_t kind, std::int32_t clientWidth, std::int32_t clientHeight,
                                  std::uint32_t flags = 0);

// A created play window: a result above 32.
inline bool Made(const PlayWindow* window) { return reinterpret_cast<std::uintptr_t>(window) > 32; }

// The calling thread's top-level windows.
std::int32_t ThreadWindowCount();

RECT ClientOf(HWND window);

// A test with an application object and the test classes.
class PlayWindowTest : public ::testing::Test {
 protected:
  PlayWindowTest() { RegisterTestClasses(); }

  PlayWindow* Create(const WindowDescriptor& descriptor) { return CreatePlayWindowW(app, &descriptor); }
  std::int32_t RecordCount() const;

  MediaAppHolder app;
};

// The play window's update rectangles, in their order.
inline std::vector<RECT> Rects(const PlayWindow* pw) {
  const UpdateRectList& list = *pw->updateList;
  return {list.rects, list.rects + list.count};
}

MATCHER_P4(IsRect, left, top, right, bottom, "") {
  return arg.left == left && arg.top == top && arg.right == right && arg.bottom == bottom;
}

}  // namespace qvx::test
