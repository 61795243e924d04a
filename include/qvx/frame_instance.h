// One initial object instance of a loaded frame, in the frame's contiguous
// instance array. The first fields are the stored record's; the kind is
// copied from the definition at load, and the sprite pointers are those of
// backdrop instances, made when the frame runs.
#pragma once

#include <cstdint>

#include "qvx/abi.h"

struct Sprite;

struct FrameInstance {
  std::uint16_t number;            // the instance number objects name it by
  std::uint16_t definitionHandle;
  std::int32_t x;
  std::int32_t y;
  std::uint16_t parentType;        // 0: created when the frame starts
  std::uint16_t parentHandle;
  std::uint16_t layer;             // instances are stored sorted by layer
  std::int16_t kind;               // the definition's, 0 when the handle is out of range
  Sprite* sprites[4];                // backdrop instances' library sprites
};

QVX_ASSERT_SIZE_I686(FrameInstance, 36);
QVX_ASSERT_OFFSET_I686(FrameInstance, x, 4);
QVX_ASSERT_OFFSET_I686(FrameInstance, parentType, 12);
QVX_ASSERT_OFFSET_I686(FrameInstance, layer, 16);
QVX_ASSERT_OFFSET_I686(FrameInstance, kind, 18);
QVX_ASSERT_OFFSET_I686(FrameInstance, sprites, 20);
