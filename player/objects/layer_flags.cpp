#include "objects/layer_flags.h"

#include "objects/display_flags.h"

namespace qvx::player {

namespace {

// Without layer records every layer is shown.
std::uint32_t EveryLayerVisible(const RunHeader&, std::int32_t) { return kLayerVisible; }

LayerFlagsReader g_reader = EveryLayerVisible;

}  // namespace

std::uint32_t LayerFlagsOf(const RunHeader& header, std::int32_t layer) { return g_reader(header, layer); }

void SetLayerFlagsReader(LayerFlagsReader reader) { g_reader = reader ? reader : EveryLayerVisible; }

}  // namespace qvx::player
