// The stored forms of a frame's sub-chunks, shared by the frame loader and
// the writers of application data. All little-endian and packed; the loader
// reads them field by field.
#pragma once

#include <cstdint>

#include "qvx/abi.h"

namespace qvx::player {

// The body of the frame header chunk.
struct StoredFrameHeader {
  std::int32_t width;
  std::int32_t height;
  std::uint32_t backgroundColour;  // COLORREF
  std::uint32_t flags;
};
QVX_ASSERT_SIZE(StoredFrameHeader, 16);

// One initial instance in the instances chunk, after its u16 count.
#pragma pack(push, 2)
struct StoredFrameInstance {
  std::uint16_t number;
  std::uint16_t definitionHandle;
  std::int32_t x;
  std::int32_t y;
  std::uint16_t parentType;
  std::uint16_t parentHandle;
  std::uint16_t layer;
  std::uint16_t unread;
};
#pragma pack(pop)
QVX_ASSERT_SIZE(StoredFrameInstance, 20);
QVX_ASSERT_OFFSET(StoredFrameInstance, x, 4);
QVX_ASSERT_OFFSET(StoredFrameInstance, parentType, 12);
QVX_ASSERT_OFFSET(StoredFrameInstance, layer, 16);

// One layer of the layers chunk, followed there by its zero-terminated
// name. The loader keeps these values, and a copy to restore them.
struct StoredLayer {
  std::uint32_t flags;
  float coefficientX;
  float coefficientY;
  std::uint32_t backdropCount;  // the layer's range in the instance array
  std::uint32_t firstBackdrop;
};
QVX_ASSERT_SIZE(StoredLayer, 20);

// One layer's entry of the layer effects block; the parameter values lie
// at `valuesOffset` from the block's start, 4 bytes each.
struct StoredLayerEffect {
  std::uint32_t inkEffect;
  std::uint32_t parameter;
  std::uint32_t effectIndex;
  std::uint32_t parameterCount;
  std::uint32_t valuesOffset;
};
QVX_ASSERT_SIZE(StoredLayerEffect, 20);

// The instances of a frame are trusted only from the authoring builds that
// sign them this way (the check value behind the records is the
// application header's checksum); frames of other builds start empty.
struct BuildWindow {
  std::uint32_t first;
  std::uint32_t last;
  constexpr bool Holds(std::uint32_t build) const { return build >= first && build <= last; }
};
inline constexpr BuildWindow kSignedInstanceBuilds{260, 299};

}  // namespace qvx::player
