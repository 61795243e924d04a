// The backdrops added to the layers at run time: each layer's list of
// BackdropRecords (grown by 16, at most the frame's object count), their
// sprites, zones and physics bodies, and their part of a layer rebuild.
#pragma once

#include <cstdint>

#include "objects/display/backdrop_record.h"
#include "objects/display/layer_pass.h"
#include "qvx/run_header.h"

namespace qvx::player {

// Adds the record to its layer, or brings an equal one (same place, layer
// and image, drawn without ink effect) to the top with the new collision
// and ink. Ink effect 13: the layer keeps a copy of the given effect.
void AddLayerBackdrop(RunHeader& header, const BackdropRecord& record);
// Every backdrop of the layer goes; nothing for a layer the frame lacks.
void ClearLayerBackdrops(RunHeader& header, std::int32_t layer);
// The backdrops of the layer under a window point (with `fine`, only where
// the mask of a mask-colliding one is set).
void RemoveBackdropsAtPoint(RunHeader& header, std::int32_t x, std::int32_t y, std::int32_t layer, bool fine);
// The layer's run-time backdrops in a rebuild of the layers.
void RedrawLayerBackdrops(LayerPass& pass);
// Everything a layer's run-time backdrops hold: sprites, bodies, effects,
// and the list itself (as the frame's layers are reset).
void FreeLayerBackdrops(RunHeader* header, PlayWindow* window, FrameLayer& layer);

// The size of a bank image, 1 x 1 when the bank has none of that number.
SIZE BackdropImageSize(MediaApp* mediaApp, std::int32_t image);
// The record's rectangle in window coordinates at the layer's offset.
RECT BackdropWindowRect(MediaApp* mediaApp, const BackdropRecord& record, POINT offset);

// The layer's records, at most this many.
std::int32_t LayerBackdropLimit(const FrameRecord& frame);

}  // namespace qvx::player
