// One layer's backdrop items rebuilt in a pass of RedrawLayers: zones,
// collision shapes (layer 0), and the drawing, each item once per copy
// its layer shows of it.
#pragma once

#include "objects/display/layer_pass.h"

namespace qvx::player {

void RedrawLayerItems(LayerPass& pass);
// Queues the sprites of every copy of the layer's items for deletion.
void DropLayerItemSprites(LayerPass& pass, FrameLayer& layer);

}  // namespace qvx::player
