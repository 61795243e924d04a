// The readers of a frame's instances and layers, for the frame loader.
#pragma once

#include <cstdint>
#include <span>

#include "qvx/application_record.h"
#include "runner/frames/frame_record.h"

namespace qvx::player {

// The instances chunk's body: a u16 count, the stored records and the u32
// check value. Instances the integrity gate refuses are dropped silently.
// 0, kErrorFile for a count the body does not hold, or
// kErrorNotEnoughMemory.
std::int32_t ReadFrameInstances(ApplicationRecord& application, FrameRecord& frame,
                                std::span<const std::uint8_t> body);
void FreeFrameInstances(FrameRecord& frame);

// The layers chunk's body: a u32 count, then each layer's stored values and
// name. 0, kErrorFile for a count or name the body does not hold, or
// kErrorNotEnoughMemory (no layer is kept then).
std::int32_t ReadFrameLayers(ApplicationRecord& application, FrameRecord& frame,
                             std::span<const std::uint8_t> body);

// Once every chunk is read: the layers' ranges are cut to the instances
// there are, and the layer effects are checked (0 or kErrorFile).
std::int32_t SettleFrameLayers(FrameRecord& frame);

// The display shows 256 palette colours.
bool DisplayIs8Bit();
// A colour the library takes from the palette on an 8-bit display.
constexpr COLORREF PaletteRelative(COLORREF colour) { return colour | 0x02000000; }

}  // namespace qvx::player
