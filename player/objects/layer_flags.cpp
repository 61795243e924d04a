#include "objects/layer_flags.h"

#include "objects/display_flags.h"
#include "runner/frames/frame_record.h"

namespace qvx::player {

namespace {

// The loaded frame's layer; a layer the frame does not have is shown.
std::uint32_t FrameLayerFlags(const RunHeader& header, std::int32_t layer) {
  const FrameRecord* frame = header.frame;
  if (!frame || layer < 0 || layer >= frame->layerCount || !frame->layers) return kLayerVisible;
  return frame->layers[layer].stored.flags;
}

LayerFlagsReader g_reader = FrameLayerFlags;

}  // namespace

std::uint32_t LayerFlagsOf(const RunHeader& header, std::int32_t layer) { return g_reader(header, layer); }

void SetLayerFlagsReader(LayerFlagsReader reader) { g_reader = reader ? reader : FrameLayerFlags; }

}  // namespace qvx::player
