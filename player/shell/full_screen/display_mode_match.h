// Choosing the display mode for full screen: the record handed to the
// library's enumeration of display modes, and its callback.
#pragma once

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/surface_implementation.h"

namespace qvx::player {

struct DisplayModeMatch {
  std::int32_t wantedWidth;  // the application's client size
  std::int32_t wantedHeight;
  std::int32_t leastDepth;  // the application's depth in bits
  std::int32_t bestWidth;   // 100000 until a mode is kept
  std::int32_t bestHeight;
  std::int32_t bestDepth;  // 0: nothing kept yet
  std::int32_t ratioTest;  // 1: modes far from the screen's aspect ratio are skipped
  std::int32_t pass;       // 0: modes that hold the application; 1: the nearest smaller ones
  double screenRatio;      // height / width of the desktop
  double ratioTolerance;
};
QVX_ASSERT_SIZE(DisplayModeMatch, 48);
QVX_ASSERT_OFFSET(DisplayModeMatch, pass, 28);
QVX_ASSERT_OFFSET(DisplayModeMatch, screenRatio, 32);
QVX_ASSERT_OFFSET(DisplayModeMatch, ratioTolerance, 40);

inline constexpr std::int32_t kNoBestSize = 100000;

// A match for the application's size and depth, nothing kept yet.
DisplayModeMatch StartMatch(std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t pass);

// Called for each mode the library reports, `user` the DisplayModeMatch:
// keeps the mode when it fits better; 0 (stop) on an exact match, else 1.
Bool32 WINAPI MatchDisplayMode(const DisplayModeRecord* mode, Word user);

}  // namespace qvx::player
