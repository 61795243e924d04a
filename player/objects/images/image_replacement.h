// Pictures of object definitions changed while the application runs: one
// colour replaced by another in every image of a definition, or an image
// file loaded into one animation frame or into any image slot a plug-in
// names. New images go into the application's image bank, the instances
// of the definition switch to them, and each is noted in the application's
// replaced-image table so that the next frame's bank step or the close
// releases it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"
#include "qvx/object_header.h"

namespace qvx::player {

// Hot-spot and action-point values that stand for a place in the image.
inline constexpr std::int32_t kImageCentre = 100000;   // half the width or height
inline constexpr std::int32_t kImageFarEdge = 110000;  // the width or height less 1

// The record that ReplaceImageFromFile reads and writes back; plug-ins
// hand it over through the host's function service.
struct ImageFileParameters {
  std::int32_t size;  // kImageFileParametersSize
  std::int32_t hotSpotX;
  std::int32_t hotSpotY;
  std::int32_t actionPointX;
  std::int32_t actionPointY;
  COLORREF transparent;  // kCornerColour: the image's top-left pixel
};
inline constexpr std::int32_t kImageFileParametersSize = 24;
inline constexpr COLORREF kCornerColour = 0xFFFFFFFF;
static_assert(sizeof(ImageFileParameters) == kImageFileParametersSize);
static_assert(offsetof(ImageFileParameters, hotSpotX) == 4);
static_assert(offsetof(ImageFileParameters, actionPointX) == 12);
static_assert(offsetof(ImageFileParameters, transparent) == 20);

// A coordinate of the hot spot or action point for an image of that
// extent: kImageCentre and kImageFarEdge resolved, others as they are.
constexpr std::int32_t ResolveImagePoint(std::int32_t value, std::int32_t extent) {
  if (value == kImageCentre) return extent / 2;
  if (value == kImageFarEdge) return extent - 1;
  return value;
}

// Every image of the object's definition gets `first` replaced by `second`.
void ReplaceDefinitionColor(ObjectHeader& object, COLORREF first, COLORREF second);

// Loads the image file (embedded in the application or on disk) into a new
// bank image that replaces the one in *slot: 1 when the slot holds it, 0
// when nothing changed (the file could not be read, or the bank already
// held an equal image in the slot). The record's corner colour, hot spot
// and action point are written back as resolved. A record whose size
// field is below kImageFileParametersSize is refused: callers fill it in.
std::int32_t ReplaceImageFromFile(std::uint16_t* slot, const wchar_t* name, ImageFileParameters* parameters);

// What the load-animation-frame action asks for: the file, the frame
// (animation, direction 0 to 31, frame index) and the new image's points.
struct AnimationImageReplacement {
  const wchar_t* fileName;
  std::int32_t animation;
  std::int32_t direction;
  std::int32_t frame;
  std::int32_t hotSpotX;  // kImageCentre, kImageFarEdge or pixels
  std::int32_t hotSpotY;
  std::int32_t actionPointX;
  std::int32_t actionPointY;
  COLORREF transparent;
};
void ReplaceAnimationImage(ObjectHeader& object, const AnimationImageReplacement& replacement);

// The routines handed to EnumDefinitionResources, each called for every
// bank reference of a definition; they act on images only (kind 0).
// MaxImageCallback: user1 a std::int32_t* raised to the highest number.
Word QVX_STDCALL MaxImageCallback(std::uint16_t* number, std::int32_t kind, Word user1, Word user2);
// FlagImageCallback: user1 a u16 table, user2 its entries; table[n] := 1.
Word QVX_STDCALL FlagImageCallback(std::uint16_t* number, std::int32_t kind, Word user1, Word user2);
// ReleaseImageCallback: user1 the ApplicationRecord*; one reference of the
// image released and, when user2 is not 0, its replaced-image note taken
// back once the image is gone.
Word QVX_STDCALL ReleaseImageCallback(std::uint16_t* number, std::int32_t kind, Word user1, Word user2);
// RemapImageCallback: user1 a u16 table, user2 its entries; a number
// whose entry is not 0 becomes the entry.
Word QVX_STDCALL RemapImageCallback(std::uint16_t* number, std::int32_t kind, Word user1, Word user2);

}  // namespace qvx::player
