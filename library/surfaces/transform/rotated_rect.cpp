// The size of a rotated image and where its hot spot and action point go.
// Sprites, their collision boxes and the rotated surfaces the runtime makes
// all take their sizes from here, so every step truncates exactly as the
// sizes the stored applications were made with.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "qvx/surface_implementation.h"
#include "surfaces/transform/rotation_math.h"

namespace {

using Limits = std::numeric_limits<std::int32_t>;

// Truncated toward zero; values beyond 32 bits (only absurd sizes reach
// them) stop at the nearest end instead of being undefined.
std::int64_t Truncated(float value) {
  if (!(value > static_cast<float>(Limits::min()))) return Limits::min();
  if (!(value < static_cast<float>(Limits::max()))) return Limits::max();
  return static_cast<std::int32_t>(value);
}

std::int32_t Saturated(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, Limits::min(), Limits::max()));
}

struct Corner {
  std::int64_t x;
  std::int64_t y;
};

// A point relative to the centre of rotation, turned.
Corner Turned(float x, float y, qvx::lib::Turn turn) {
  return {Truncated(x * turn.cosine + y * turn.sine), Truncated(y * turn.cosine - x * turn.sine)};
}

}  // namespace

RECT* ComputeRotatedRect(RECT* rect, POINT* hotSpot, POINT* actionPoint, float angle) {
  if (!rect) return rect;
  const qvx::lib::Turn turn = qvx::lib::TurnOfDegrees(angle);
  const std::int64_t hx = hotSpot ? hotSpot->x : 0;
  const std::int64_t hy = hotSpot ? hotSpot->y : 0;
  const auto left = static_cast<float>(-hx);
  const auto top = static_cast<float>(-hy);
  const auto right = static_cast<float>(rect->right - hx);
  const auto bottom = static_cast<float>(rect->bottom - hy);
  const Corner c0 = Turned(left, top, turn);
  const Corner c1 = Turned(right, top, turn);
  const Corner c2 = Turned(right, bottom, turn);
  // The fourth corner completes the parallelogram, so that truncation cannot
  // make the rotated rectangle lopsided.
  const Corner c3{c2.x + c0.x - c1.x, c2.y + c0.y - c1.y};
  const std::int64_t minX = std::min({c0.x, c1.x, c2.x, c3.x});
  const std::int64_t maxX = std::max({c0.x, c1.x, c2.x, c3.x});
  const std::int64_t minY = std::min({c0.y, c1.y, c2.y, c3.y});
  const std::int64_t maxY = std::max({c0.y, c1.y, c2.y, c3.y});
  rect->right = Saturated(maxX - minX);
  rect->bottom = Saturated(maxY - minY);
  if (hotSpot) *hotSpot = POINT{Saturated(-minX), Saturated(-minY)};
  if (actionPoint) {
    const auto ax = static_cast<float>(actionPoint->x - hx);
    const auto ay = static_cast<float>(actionPoint->y - hy);
    const Corner turned = Turned(ax, ay, turn);
    *actionPoint = POINT{Saturated(turned.x - minX), Saturated(turned.y - minY)};
  }
  return rect;
}
