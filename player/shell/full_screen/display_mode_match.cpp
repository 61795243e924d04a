/*
 * Picks one display mode out of an enumeration, holding the best so far in the DisplayModeMatch
 * that travels through the callback. StartMatch sets the record up, and MatchDisplayMode then
 * filters by aspect ratio, stops on an exact match, takes a first candidate and replaces it only
 * with a better one.
 */
#include "shell/full_screen/display_mode_match.h"

#include <cstdlib>

namespace qvx::player {

namespace {

void Keep(DisplayModeMatch& match, const DisplayModeRecord& mode) {
  match.bestWidth = mode.width;
  match.bestHeight = mode.height;
  match.bestDepth = mode.bitsPerPixel;
}

// The upper bound is the depth already kept, so with 800 x 600 at 16 bits in hand, the same size
// at 32 bits is turned down.
bool DepthFits(const DisplayModeMatch& match, std::int32_t depth) {
  return match.leastDepth <= depth && depth <= match.bestDepth;
}

// The smallest mode that holds the application, in all three at once.
bool SmallerButHolding(const DisplayModeMatch& match, const DisplayModeRecord& mode) {
  return match.wantedWidth <= mode.width && mode.width <= match.bestWidth && match.wantedHeight <= mode.height &&
         mode.height <= match.bestHeight && DepthFits(match, mode.bitsPerPixel);
}

// Strictly nearer the application's size in both directions.
bool Nearer(const DisplayModeMatch& match, const DisplayModeRecord& mode) {
  return std::abs(mode.width - match.wantedWidth) < std::abs(match.bestWidth - match.wantedWidth) &&
         std::abs(mode.height - match.wantedHeight) < std::abs(match.bestHeight - match.wantedHeight) &&
         DepthFits(match, mode.bitsPerPixel);
}

}  // namespace

DisplayModeMatch StartMatch(std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t pass) {
  return DisplayModeMatch{width, height, depth, kNoBestSize, kNoBestSize, 0, 0, pass, 1.0, 0.0};
}

Bool32 WINAPI MatchDisplayMode(const DisplayModeRecord* mode, Word user) {
  auto& match = *reinterpret_cast<DisplayModeMatch*>(user);
  if (match.ratioTest) {
    // Guards the division below. The ratio test also comes before the exact match, so a mode of
    // the wanted size but the wrong shape is skipped.
    if (mode->width <= 0) return 1;
    const double difference = static_cast<double>(mode->height) / mode->width - match.screenRatio;
    if (difference < -match.ratioTolerance || difference > match.ratioTolerance) return 1;
  }
  if (mode->width == match.wantedWidth && mode->height == match.wantedHeight &&
      mode->bitsPerPixel == match.leastDepth) {
    Keep(match, *mode);
    return 0;
  }
  if (match.bestDepth == 0) {
    if (match.pass == 0 && (mode->width < match.wantedWidth || mode->height < match.wantedHeight)) return 1;
    if (mode->bitsPerPixel >= match.leastDepth) Keep(match, *mode);
    return 1;
  }
  // Wanting 640 x 480 at 16 bits in pass 0, 1024 x 768 at 32 is kept first, 800 x 600 at 16
  // replaces it, and 1280 x 1024 is then too wide.
  if (match.pass == 0 ? SmallerButHolding(match, *mode) : Nearer(match, *mode)) Keep(match, *mode);
  return 1;
}

}  // namespace qvx::player
