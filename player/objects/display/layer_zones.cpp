/*
 * Keeps each layer's zones in a growable array in the order they were added. Corners may come in
 * any order: they are sorted on entry, and the lookup and overlap tests rely on that. Lookups
 * return a pointer into the array itself, so it holds only until the list is next changed or
 * freed.
 */
#include "objects/display/layer_zones.h"

#include <algorithm>
#include <utility>

#include "qvx/memory.h"
#include "runner/data/growable.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kZoneGrowth = 16;

LayerZone Normalised(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// The edges are compared strictly: spans 0 to 10 and 10 to 20 give 10 < 10 and do not overlap. A
// rectangle without width or height overlaps nothing.
bool Overlap(const LayerZone& a, const LayerZone& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// Where zones overlap, the one added first wins.
const LayerZone* ZoneAt(const FrameLayer& layer, std::int32_t x, std::int32_t y) {
  for (std::int32_t i = 0; i < layer.zoneCount; ++i) {
    const LayerZone& zone = layer.zones[i];
    if (x >= zone.left && x < zone.right && y >= zone.top && y < zone.bottom) return &zone;
  }
  return nullptr;
}

}  // namespace

void AddLayerZone(FrameRecord& frame, std::int32_t layer, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                  std::int32_t y2) {
  if (!frame.layers || layer < 0 || layer >= frame.layerCount) return;
  FrameLayer& target = frame.layers[layer];
  // Room is made before the count goes up, so a failed growth leaves the list as it was.
  if (!MakeRoom(target.zones, target.zoneCount, target.zoneCapacity, kZoneGrowth)) return;
  target.zones[target.zoneCount++] = Normalised(x1, y1, x2, y2);
}

void RemoveLayerZones(FrameRecord& frame, std::int32_t layer, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                      std::int32_t y2) {
  if (!frame.layers || layer < 0 || layer >= frame.layerCount) return;
  FrameLayer& target = frame.layers[layer];
  if (!target.zones) return;
  const LayerZone area = Normalised(x1, y1, x2, y2);
  // Closes the gaps in place; the capacity is untouched, so later additions reuse the room.
  LayerZone* end = std::remove_if(target.zones, target.zones + target.zoneCount,
                                  [&](const LayerZone& zone) { return Overlap(zone, area); });
  target.zoneCount = static_cast<std::int32_t>(end - target.zones);
}

const LayerZone* FindLayerZone(const FrameRecord& frame, std::int32_t layer, std::int32_t x, std::int32_t y) {
  if (!frame.layers) return nullptr;
  // A single layer is range-checked here, so a number the frame does not have finds nothing
  // instead of reading past the layers.
  if (layer != kAllLayers) return layer >= 0 && layer < frame.layerCount ? ZoneAt(frame.layers[layer], x, y) : nullptr;
  for (std::int32_t i = 0; i < frame.layerCount; ++i) {
    if (const LayerZone* zone = ZoneAt(frame.layers[i], x, y)) return zone;
  }
  return nullptr;
}

// The capacity is cleared along with the count; left standing, it would promise room in memory
// already given back.
void FreeLayerZones(FrameLayer& layer) {
  FreeBlock(layer.zones);
  layer.zoneCount = layer.zoneCapacity = 0;
}

}  // namespace qvx::player
