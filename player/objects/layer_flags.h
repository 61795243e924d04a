// The run flags of the frame's layers as objects see them.
#pragma once

#include <cstdint>

#include "qvx/run_header.h"

namespace qvx::player {

// The flags of a layer of the running frame (kLayerVisible, ...).
std::uint32_t LayerFlagsOf(const RunHeader& header, std::int32_t layer);

// Where the layer flags come from while the frame's layer records are not
// part of the frame: tests and the layer code put a reader in place.
using LayerFlagsReader = std::uint32_t (*)(const RunHeader& header, std::int32_t layer);
void SetLayerFlagsReader(LayerFlagsReader reader);

}  // namespace qvx::player
