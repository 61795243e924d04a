// The run data of an image overlay, which the engine reads in place: the
// list of images, the one shown, the rectangle it is drawn into, and the
// engine the overlay was added to.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/in_place_list.h"
#include "framework/run_data.h"
#include "images/added_images.h"
#include "qvx/abi.h"
#include "qvx/object_header.h"

namespace qvx::nodes::image_overlay {

inline constexpr std::uint32_t kObjectFlags = 0xB11;

// Bank image numbers, 0 for an empty slot.
using ImageList = extension::InPlaceList<std::uint16_t>;

struct Rectangle {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;
};

struct ImageOverlayRunData {
  extension::RuntimeObjectParts<kObjectFlags> runtime;
  extension::ExpressionParameterReader* reader;
  ImageList* images;                    // owned
  images::AddedImageList* addedImages;  // owned
  Rectangle destination;
  std::int32_t current;  // index into the image list, -1 none; stored unchecked
  ObjectHeader* engine;  // the engine the overlay was added to, null for none
  std::uint8_t autoAdd;
  std::uint8_t unused709[3];
};

QVX_ASSERT_SIZE(Rectangle, 16);
QVX_ASSERT_SIZE_I686(ImageOverlayRunData, 712);
QVX_ASSERT_OFFSET_I686(ImageOverlayRunData, reader, 672);
QVX_ASSERT_OFFSET_I686(ImageOverlayRunData, images, 676);
QVX_ASSERT_OFFSET_I686(ImageOverlayRunData, addedImages, 680);
QVX_ASSERT_OFFSET_I686(ImageOverlayRunData, destination, 684);
QVX_ASSERT_OFFSET_I686(ImageOverlayRunData, current, 700);
QVX_ASSERT_OFFSET_I686(ImageOverlayRunData, engine, 704);
QVX_ASSERT_OFFSET_I686(ImageOverlayRunData, autoAdd, 708);

// The edit data: the header, the auto-add flag, the object's size, the
// initial image, then the list of images, as long as the header's size
// says.
namespace edit {
inline constexpr std::uint16_t kSize = 40;
inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::uint16_t kAutoAdd = 20;
inline constexpr std::uint16_t kWidth = 22;
inline constexpr std::uint16_t kHeight = 24;
inline constexpr std::size_t kInitialImage = 28;
inline constexpr std::size_t kImageCount = 32;
inline constexpr std::size_t kImages = 36;
}  // namespace edit

// The highest slot a load may create: the authoring tool's range for the
// initial image. Slots beyond it would only cost memory.
inline constexpr std::int32_t kLastSlot = 65535;

inline ImageOverlayRunData& ImageOverlayOf(ObjectHeader* overlay) {
  return *reinterpret_cast<ImageOverlayRunData*>(overlay);
}

}  // namespace qvx::nodes::image_overlay
