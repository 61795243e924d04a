// The screen's display mode switched for one play window and back, and the
// depth modes the library offers.
#pragma once

#include <cstdint>

#include "qvx/abi.h"

struct PlayWindow;

struct SupportedMode {
  std::uint32_t bitsPerPixel;
  std::uint32_t modeBits;   // bits of the depth mode (15 for 5-5-5)
  std::uint32_t depthMode;  // DepthMode
  std::uint32_t reserved[5];
};
QVX_ASSERT_SIZE(SupportedMode, 32);

// Switches the screen through the window's drawing surface; the depth, or 0
// when the window has no handle or surface, the switch fails, or another
// window holds a switched mode.
QVXS2_API std::int32_t SetPlayWindowDisplayMode(PlayWindow* window, std::int32_t width, std::int32_t height,
                                                std::int32_t depth);
// Restores the mode switched by SetPlayWindowDisplayMode; 1 when one was restored.
QVXS2_API qvx::Bool32 RestorePlayWindowDisplayMode();
// Copies at most `maximum` records of the list; how many were copied.
QVXS2_API std::int32_t GetSupportedModes(SupportedMode* modes, std::int32_t maximum, qvx::Word);
