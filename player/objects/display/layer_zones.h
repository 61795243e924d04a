// Zones: rectangles that backdrops of obstacle type 3 register on their
// layer, in window coordinates, which movements and conditions look points
// up in. The layer redraw empties and refills them; pastes add and remove
// them between redraws.
#pragma once

#include <cstdint>

#include "qvx/abi.h"
#include "runner/frames/frame_record.h"

// Normalised: left <= right, top <= bottom.
struct LayerZone {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;
};
QVX_ASSERT_SIZE(LayerZone, 16);

namespace qvx::player {

inline constexpr std::int32_t kAllLayers = -1;

// Adds nothing for a layer the frame does not have or when the list
// cannot grow (it grows by 16 zones).
void AddLayerZone(FrameRecord& frame, std::int32_t layer, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                  std::int32_t y2);
// Removes the zones that overlap the rectangle (touching is not
// overlapping); the others keep their order.
void RemoveLayerZones(FrameRecord& frame, std::int32_t layer, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                      std::int32_t y2);
// The first zone holding the point (right and bottom edges excluded) on
// the layer, or on any layer from 0 up for -1; null when none.
const LayerZone* FindLayerZone(const FrameRecord& frame, std::int32_t layer, std::int32_t x, std::int32_t y);
// Empties the layer's list and gives its memory back.
void FreeLayerZones(FrameLayer& layer);
// Empties the layer's list, keeping its memory for the zones to come.
inline void EmptyLayerZones(FrameLayer& layer) { layer.zoneCount = 0; }

}  // namespace qvx::player
