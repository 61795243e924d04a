// The creation record handed to a kind's create routine and to an
// extension's CreateRunObject.
#pragma once

#include <cstdint>

#include "qvx/abi.h"

struct FrameInstance;
struct ObjectDefinition;

struct ObjectCreateParams {
  FrameInstance* frameInstance;  // null when none
  std::uint8_t reserved4[2];
  std::uint16_t creationFlags;  // bit 0 no movement set-up, bit 1 create hidden
  std::int32_t x;               // frame coordinates
  std::int32_t y;
  std::int32_t direction;       // or a kind-specific value of the caller
  std::int32_t layer;
  std::int32_t zOrder;          // the layer's creation counter after its increment
  std::int32_t recordSize;
  std::int32_t creationFlags32;
  ObjectDefinition* definition;
  std::uint16_t definitionHandle;
  std::uint16_t frameInstanceNumber;
};

QVX_ASSERT_SIZE_I686(ObjectCreateParams, 44);
QVX_ASSERT_OFFSET_I686(ObjectCreateParams, creationFlags, 6);
QVX_ASSERT_OFFSET_I686(ObjectCreateParams, x, 8);
QVX_ASSERT_OFFSET_I686(ObjectCreateParams, y, 12);
QVX_ASSERT_OFFSET_I686(ObjectCreateParams, direction, 16);
QVX_ASSERT_OFFSET_I686(ObjectCreateParams, layer, 20);
QVX_ASSERT_OFFSET_I686(ObjectCreateParams, zOrder, 24);
QVX_ASSERT_OFFSET_I686(ObjectCreateParams, recordSize, 28);
QVX_ASSERT_OFFSET_I686(ObjectCreateParams, creationFlags32, 32);
QVX_ASSERT_OFFSET_I686(ObjectCreateParams, definition, 36);
QVX_ASSERT_OFFSET_I686(ObjectCreateParams, definitionHandle, 40);
QVX_ASSERT_OFFSET_I686(ObjectCreateParams, frameInstanceNumber, 42);
