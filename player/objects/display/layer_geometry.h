// Where a layer shows: its display offset from the scroll position, its
// coefficients and its own offset, wrapped into the frame for layers that
// repeat; the copies a wrapping layer shows of an item that crosses the
// frame's edge; and the z-order counter of the objects made on it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "runner/frames/frame_record.h"

namespace qvx::player {

// FrameLayer flags.
inline constexpr std::uint32_t kLayerCoefficientX = 0x1;
inline constexpr std::uint32_t kLayerCoefficientY = 0x2;
inline constexpr std::uint32_t kLayerSpritesNotErased = 0x4;
inline constexpr std::uint32_t kLayerShown = 0x10;
inline constexpr std::uint32_t kLayerWrapsX = 0x20;
inline constexpr std::uint32_t kLayerWrapsY = 0x40;
inline constexpr std::uint32_t kLayerRedrawRequest = 0x10000;
inline constexpr std::uint32_t kLayerHideRequest = 0x20000;
inline constexpr std::uint32_t kLayerShowRequest = 0x40000;

inline bool LayerWraps(const FrameLayer& layer) { return layer.stored.flags & (kLayerWrapsX | kLayerWrapsY); }
// Shown and not being hidden.
inline bool LayerIsVisible(const FrameLayer& layer) {
  return (layer.stored.flags & (kLayerShown | kLayerHideRequest)) == kLayerShown;
}
inline FrameLayer* LayerAt(FrameRecord& frame, std::int32_t index) {
  return frame.layers && index >= 0 && index < frame.layerCount ? &frame.layers[index] : nullptr;
}

// A float product truncated toward zero, kept within 32 bits.
std::int32_t TruncatedProduct(std::int32_t value, float coefficient);

// The layer's displacement from frame to window coordinates.
POINT DisplayOffsetOf(const FrameRecord& frame, const FrameLayer& layer);
// Layer 0's displacement without the wrap: what whole-frame planes follow.
POINT UnwrappedOffsetOf(const FrameRecord& frame, const FrameLayer& layer);

// The copies of an item (in window coordinates) that a wrapping layer
// shows: copy 0 is the item; 1 is shifted by one frame width, 2 by one
// frame height, 3 both ways. `order` lists the copies to draw, copy 0 first.
struct WrapCopies {
  std::uint8_t order[4] = {0};
  std::int32_t count = 1;
  bool Needs(std::int32_t copy) const {
    for (std::int32_t i = 0; i < count; ++i)
      if (order[i] == copy) return true;
    return false;
  }
};
WrapCopies CopiesOf(const RECT& item, const FrameRecord& frame, const FrameLayer& layer);
// The copy's rectangle: shifted into the frame from the edge it crosses.
RECT CopyRect(const RECT& item, std::int32_t copy, const FrameRecord& frame);

// The layer's object counter after its increment: the z-order of an
// object made on it (0 for a layer the frame does not have).
std::int32_t NextLayerZOrder(FrameRecord& frame, std::int32_t layer);

}  // namespace qvx::player
