// While objects are made or destroyed in numbers, the play window's paint
// messages go to the default procedure; its flags come back afterwards.
#pragma once

#include <cstdint>

#include "qvx/play_windows.h"

namespace qvx::player {

class WindowPaintSuspended {
 public:
  explicit WindowPaintSuspended(PlayWindow* window)
      : window_(window), flags_(window ? GetPlayWindowFlags(window) : 0) {
    if (window_) SetPlayWindowFlags(window_, flags_ | kWindowDefaultPaint);
  }
  ~WindowPaintSuspended() {
    if (window_) SetPlayWindowFlags(window_, flags_);
  }
  WindowPaintSuspended(const WindowPaintSuspended&) = delete;
  WindowPaintSuspended& operator=(const WindowPaintSuspended&) = delete;

 private:
  PlayWindow* window_;
  std::uint32_t flags_;
};

}  // namespace qvx::player
