/*
 * Places layers and their items in the window. A layer's displacement comes from the scroll
 * position, scaled by its coefficients, plus its own offset, and is wrapped by the frame size
 * where the layer repeats. CopiesOf then tells which copies an edge-crossing item needs and
 * CopyRect where each lies; in a copy number, bit 1 means shifted across and bit 2 shifted down.
 */
#include "objects/display/layer_geometry.h"

#include <cmath>

namespace qvx::player {

namespace {

// Wrapping keeps the remainder's sign, as the division does.
std::int32_t Wrapped(std::int32_t value, std::int32_t size) { return size > 0 ? value % size : value; }

// The low edge is tested first, so an item that crosses both edges shifts only forward. With size
// 640, an item from -10 to 30 gets 640 and its copy covers 630 to 670.
std::int32_t ShiftInto(std::int32_t low, std::int32_t high, std::int32_t size) {
  if (low < 0) return size;
  if (high > size) return -size;
  return 0;
}

}  // namespace

std::int32_t TruncatedProduct(std::int32_t value, float coefficient) {
  const float product = static_cast<float>(value) * coefficient;
  // The negated test also catches NaN, which ends as INT32_MIN; converting an out-of-range float
  // would be undefined.
  if (!(product > -2147483648.0f && product < 2147483648.0f)) return product > 0 ? INT32_MAX : INT32_MIN;
  return static_cast<std::int32_t>(product);
}

POINT UnwrappedOffsetOf(const FrameRecord& frame, const FrameLayer& layer) {
  const std::uint32_t flags = layer.stored.flags;
  const std::int32_t x = flags & kLayerCoefficientX ? TruncatedProduct(frame.scrollX, layer.stored.coefficientX)
                                                    : frame.scrollX;
  const std::int32_t y = flags & kLayerCoefficientY ? TruncatedProduct(frame.scrollY, layer.stored.coefficientY)
                                                    : frame.scrollY;
  // Added as unsigned so that an overflow wraps instead of being undefined.
  return {static_cast<LONG>(static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(layer.offsetX)),
          static_cast<LONG>(static_cast<std::uint32_t>(y) + static_cast<std::uint32_t>(layer.offsetY))};
}

POINT DisplayOffsetOf(const FrameRecord& frame, const FrameLayer& layer) {
  POINT offset = UnwrappedOffsetOf(frame, layer);
  // For a frame 640 wide, 650 becomes 10 and -650 becomes -10, so the offset can stay negative.
  if (layer.stored.flags & kLayerWrapsX) offset.x = Wrapped(offset.x, frame.width);
  if (layer.stored.flags & kLayerWrapsY) offset.y = Wrapped(offset.y, frame.height);
  return offset;
}

WrapCopies CopiesOf(const RECT& item, const FrameRecord& frame, const FrameLayer& layer) {
  const bool across = (layer.stored.flags & kLayerWrapsX) && (item.left < 0 || item.right > frame.width);
  const bool down = (layer.stored.flags & kLayerWrapsY) && (item.top < 0 || item.bottom > frame.height);
  WrapCopies copies;
  if (across && down) {
    copies.order[1] = 3;
    copies.order[2] = 2;
    copies.order[3] = 1;
    copies.count = 4;
  } else if (across || down) {
    copies.order[1] = across ? 1 : 2;
    copies.count = 2;
  }
  return copies;
}

RECT CopyRect(const RECT& item, std::int32_t copy, const FrameRecord& frame) {
  const std::int32_t dx = copy & 1 ? ShiftInto(item.left, item.right, frame.width) : 0;
  const std::int32_t dy = copy & 2 ? ShiftInto(item.top, item.bottom, frame.height) : 0;
  return {item.left + dx, item.top + dy, item.right + dx, item.bottom + dy};
}

std::int32_t NextLayerZOrder(FrameRecord& frame, std::int32_t layer) {
  FrameLayer* target = LayerAt(frame, layer);
  return target ? ++target->objectCounter : 0;
}

}  // namespace qvx::player
