/*
 * Turns the events of an image overlay into changes of its run data, which holds the image list,
 * the index shown and the destination rectangle. Creation fills the list from the edit data, and a
 * load can lengthen it later. Both routes, like a change of the shown index, end in the same
 * sizing helpers, which look a slot up in the list, ask the bank for that image's size and resize
 * the rectangle. The index is stored unchecked, so each use has to go through a lookup that copes
 * with a slot outside the list. Images loaded here are also recorded as added, which is how a
 * later load or the destruction knows which ones it may delete.
 */
#include "nodes/overlays/image_overlay_routines.h"

#include <algorithm>
#include <new>
#include <optional>

#include "framework/edit_data.h"
#include "framework/expression_reader.h"
#include "framework/parameters.h"
#include "images/added_images.h"
#include "images/bank_images.h"
#include "images/enumerated_images.h"
#include "images/surface_object.h"
#include "nodes/overlays/image_overlay_run_data.h"
#include "nodes/overlays/overlay_base.h"
#include "qvx/images.h"
#include "qvx/run_header.h"
#include "qvx/runtime_globals.h"

namespace qvx::nodes::image_overlay {

namespace {

// An index into the list, not to be confused with bank number 0, which marks an empty slot within
// the list.
constexpr std::int32_t kNoImage = -1;

// Handed around as an optional, where empty means that the slot is outside the list or that the
// bank could not describe the image.
struct ImageSize {
  std::int32_t width;
  std::int32_t height;
};

// The number of images the edit data lists, no more than its block holds.
std::size_t EditedImageCount(const extension::EditDataView& edit) {
  // The size is compared with the list's offset before the subtraction, because it is unsigned and
  // would wrap to a huge count. With a size of 42 and a stored count of 5, the block has room for
  // (42 - 36) / 2 = 3 numbers, so 3 is returned.
  const auto size = edit.Read<std::uint32_t>(extension::kEditDataSizeOffset);
  const auto stored = edit.Read<std::int32_t>(edit::kImageCount);
  if (stored <= 0 || size < edit::kImages) return 0;
  return std::min<std::size_t>(static_cast<std::size_t>(stored), (size - edit::kImages) / 2);
}

// Coordinates wrap as the release target's integers do.
std::int32_t Sum(std::int32_t a, std::int32_t b) { return static_cast<std::int32_t>(std::int64_t{a} + b); }
// Subtracting in 64 bits avoids signed overflow, which is undefined in C++, and the cast then
// keeps the low 32 bits. Sum undoes Difference even across a wrap: start 2147483647 with extent 10
// ends at -2147483639, and the difference of the two is 10 again.
std::int32_t Difference(std::int32_t a, std::int32_t b) { return static_cast<std::int32_t>(std::int64_t{a} - b); }

// Looks up a bank number, not a slot; the bank is reached through the running application's
// globals.
std::optional<ImageSize> SizeOfImage(ObjectHeader* overlay, std::uint16_t number) {
  ImageInfo info{};
  if (!GetImageInfo(overlay->runHeader->globals->mediaApp, number, &info)) return std::nullopt;
  return ImageSize{info.width, info.height};
}

// None for a slot outside the list.
std::optional<ImageSize> SizeOfSlot(ObjectHeader* overlay, std::int64_t slot) {
  const std::uint16_t* number = ImageOverlayOf(overlay).images->At(slot);
  return number != nullptr ? SizeOfImage(overlay, *number) : std::nullopt;
}

// An unknown size never matches, so a rectangle whose image cannot be measured is left as the user
// set it. A rectangle from (10, 20) to (74, 52) matches an image of 64 by 32.
bool HasNaturalSize(ObjectHeader* overlay, const std::optional<ImageSize>& size) {
  const Rectangle& r = ImageOverlayOf(overlay).destination;
  return size.has_value() && size->width == Difference(r.right, r.left) &&
         size->height == Difference(r.bottom, r.top);
}

// Only the right and bottom edges move. Without a size the rectangle stays as it is, so callers
// need no check of their own.
void TakeSize(ObjectHeader* overlay, const std::optional<ImageSize>& size) {
  if (!size.has_value()) return;
  Rectangle& r = ImageOverlayOf(overlay).destination;
  r.right = Sum(r.left, size->width);
  r.bottom = Sum(r.top, size->height);
}

// The end of a load into slot k, whose parameters are read (`load` adds the
// image to the bank).
template <typename Load>
void LoadIntoSlot(ObjectHeader* overlay, std::int32_t slot, Load load) {
  // Testing for a negative slot first also makes the cast to an unsigned type below valid. A load
  // into slot 3 of an empty list appends four zeros; if an append fails, the load is dropped but
  // the slots already appended remain.
  if (slot < 0 || slot > kLastSlot) return;
  ImageOverlayRunData& run = ImageOverlayOf(overlay);
  while (run.images->Count() <= static_cast<std::size_t>(slot)) {
    if (run.images->Append(0) == nullptr) return;
  }
  // Has to be decided before the deletion below, since it measures the slot's old image in the
  // bank. Only a load into the slot being shown may resize the rectangle.
  const bool followsImage = slot == run.current && HasNaturalSize(overlay, SizeOfSlot(overlay, slot));
  // The result is kept because the final store needs to know whether the old number in the slot
  // still stands for an image.
  const bool deleted =
      images::DeleteAddedBankImage(overlay, *run.addedImages, run.engine, run.images->first[slot]);
  // The old image is gone before the new one is loaded. A result of 0 means that no image was
  // added, and the rectangle then keeps its size.
  const std::uint16_t number = load();
  if (number != 0 && followsImage) TakeSize(overlay, SizeOfImage(overlay, number));
  // The list only grows: the slot is still there after the engine was told.
  images::StoreLoadedImage(run.images->first[slot], *run.addedImages, deleted, number);
}

// The member pointer picks width or height, so both expressions share one lookup and one result of
// 0 for an unknown size.
Word SlotImageSize(ObjectHeader* overlay, Word p, std::int32_t ImageSize::*extent) {
  const std::optional<ImageSize> size = SizeOfSlot(overlay, extension::ReadIntegerArgument(overlay, p));
  return size.has_value() ? (*size).*extent : 0;
}

Rectangle& DestinationOf(ObjectHeader* overlay) { return ImageOverlayOf(overlay).destination; }

}  // namespace

// Returns 0 on success and 1 when memory runs out. The list has to be filled before the initial
// image is measured, because the size is found through the list.
std::int32_t CreateImageOverlay(ObjectHeader* overlay, const std::byte* editData, const ObjectCreateParams* params) {
  const extension::EditDataView edit(editData);
  CreateOverlay(overlay, edit, {.width = edit::kWidth, .height = edit::kHeight, .autoAdd = edit::kAutoAdd}, *params);
  ImageOverlayRunData& run = ImageOverlayOf(overlay);
  run.images = new (std::nothrow) ImageList{};
  run.addedImages = new (std::nothrow) images::AddedImageList{};
  // Both pointers are already stored in the run data here, so whichever allocation succeeded can
  // still be reached from there after the failure.
  if (run.images == nullptr || run.addedImages == nullptr) return 1;
  const std::size_t count = EditedImageCount(edit);
  for (std::size_t entry = 0; entry < count; ++entry) {
    if (run.images->Append(edit.Read<std::uint16_t>(edit::kImages + 2 * entry)) == nullptr) return 1;
  }
  // Taken as stored, even if it is -1 or past the end; the sizing on the next line then does
  // nothing.
  run.current = edit.Read<std::int32_t>(edit::kInitialImage);
  TakeSize(overlay, SizeOfSlot(overlay, run.current));
  return 0;
}

// The engine reads the run data in place, so the removal goes out before the images and the list
// are released. It leaves the kept engine in its field, which the release of the added images
// still uses.
void DestroyImageOverlay(ObjectHeader* overlay, Bool32) {
  RemoveOverlayOnDestroy(overlay);
  ImageOverlayRunData& run = ImageOverlayOf(overlay);
  images::ReleaseAddedImages(overlay, run.addedImages, run.engine);
  if (run.images != nullptr) {
    run.images->Release();
    delete run.images;
    run.images = nullptr;
  }
}

// The add can be called each frame because it clears its own flag the first time.
std::int32_t HandleImageOverlay(ObjectHeader* overlay) {
  AddOverlayToFrameEnginesOnce(overlay);
  return 2;
}

// With a 64 by 32 image shown at its natural size, switching to a 100 by 50 image makes the
// rectangle 100 by 50. Had the width been set to 80 before, it would stay 80 by 32.
Word QVX_STDCALL SetOverlayCurrentImage(ObjectHeader* overlay, Word, Word) {
  const std::int32_t next = extension::ReadIntegerParameter(overlay);
  ImageOverlayRunData& run = ImageOverlayOf(overlay);
  const std::int32_t shown = run.current;
  // -1 is exempt, otherwise an overlay showing nothing could never be given an image. With three
  // slots, setting 7 is stored, and later calls return here until a load into slot 7 has grown the
  // list.
  if (shown != kNoImage && run.images->At(shown) == nullptr) return 0;
  // After "none" there is no image to compare with, so the next one always sets the size.
  const bool followsImage = shown == kNoImage || HasNaturalSize(overlay, SizeOfSlot(overlay, shown));
  run.current = next;
  if (followsImage) TakeSize(overlay, SizeOfSlot(overlay, next));
  return 0;
}

// The parameters are read in the order of the action's row, and all of them before the slot is
// checked, so a refused slot does not cut the reading short.
Word QVX_STDCALL LoadOverlayImageFromFile(ObjectHeader* overlay, Word, Word) {
  const char* file = extension::ReadTextParameter(overlay);
  const std::int32_t slot = extension::ReadIntegerParameter(overlay);
  const std::int32_t hotSpotX = extension::ReadIntegerParameter(overlay);
  const std::int32_t hotSpotY = extension::ReadIntegerParameter(overlay);
  LoadIntoSlot(overlay, slot, [&] { return images::AddImageFileToBank(overlay, file, hotSpotX, hotSpotY); });
  return 0;
}

// Differs from the file form only in its source, which takes two parameters, the object's Fixed
// Value and the image within it, ahead of the slot.
Word QVX_STDCALL LoadOverlayImageFromSurfaceObject(ObjectHeader* overlay, Word, Word) {
  const std::int32_t surfaceObject = extension::ReadIntegerParameter(overlay);
  const std::int32_t image = extension::ReadIntegerParameter(overlay);
  const std::int32_t slot = extension::ReadIntegerParameter(overlay);
  const std::int32_t hotSpotX = extension::ReadIntegerParameter(overlay);
  const std::int32_t hotSpotY = extension::ReadIntegerParameter(overlay);
  LoadIntoSlot(overlay, slot, [&] {
    return images::AddSurfaceObjectImageToBank(overlay, surfaceObject, image, hotSpotX, hotSpotY);
  });
  return 0;
}

// The extent is measured before the start is overwritten. With left 10 and right 74, setting X to
// 100 gives right 164; as the size is unchanged, a rectangle that follows its image goes on doing
// so.
template <std::int32_t Rectangle::*Start, std::int32_t Rectangle::*End>
Word QVX_STDCALL MoveDestination(ObjectHeader* overlay, Word, Word) {
  Rectangle& r = DestinationOf(overlay);
  const std::int32_t extent = Difference(r.*End, r.*Start);
  r.*Start = extension::ReadIntegerParameter(overlay);
  r.*End = Sum(r.*Start, extent);
  return 0;
}

// With left 100, a width of 50 puts right at 150. A size other than the image's stops the
// rectangle from following later images, and setting the natural size again resumes it.
template <std::int32_t Rectangle::*Start, std::int32_t Rectangle::*End>
Word QVX_STDCALL SetDestinationExtent(ObjectHeader* overlay, Word, Word) {
  Rectangle& r = DestinationOf(overlay);
  r.*End = Sum(r.*Start, extension::ReadIntegerParameter(overlay));
  return 0;
}

// The header only declares these templates, so the action table links against the instantiations
// made here. Another pair of edges would need a line of its own.
template Word QVX_STDCALL MoveDestination<&Rectangle::left, &Rectangle::right>(ObjectHeader*, Word, Word);
template Word QVX_STDCALL MoveDestination<&Rectangle::top, &Rectangle::bottom>(ObjectHeader*, Word, Word);
template Word QVX_STDCALL SetDestinationExtent<&Rectangle::left, &Rectangle::right>(ObjectHeader*, Word, Word);
template Word QVX_STDCALL SetDestinationExtent<&Rectangle::top, &Rectangle::bottom>(ObjectHeader*, Word, Word);

// Returns the index itself rather than a truth value, because the condition's row has a comparison
// parameter.
Word QVX_STDCALL CurrentImageCondition(ObjectHeader* overlay, Word, Word) { return ImageOverlayOf(overlay).current; }
Word CurrentImage(ObjectHeader* overlay, Word) { return ImageOverlayOf(overlay).current; }
Word SlotImageWidth(ObjectHeader* overlay, Word p) { return SlotImageSize(overlay, p, &ImageSize::width); }
Word SlotImageHeight(ObjectHeader* overlay, Word p) { return SlotImageSize(overlay, p, &ImageSize::height); }
template <std::int32_t Rectangle::*Start>
Word DestinationStart(ObjectHeader* overlay, Word) {
  return DestinationOf(overlay).*Start;
}

// The size is not stored but derived from the edges, so it can be negative: left 100 and right 40
// give -60.
template <std::int32_t Rectangle::*Start, std::int32_t Rectangle::*End>
Word DestinationExtent(ObjectHeader* overlay, Word) {
  const Rectangle& r = DestinationOf(overlay);
  return Difference(r.*End, r.*Start);
}

template Word DestinationStart<&Rectangle::left>(ObjectHeader*, Word);
template Word DestinationStart<&Rectangle::top>(ObjectHeader*, Word);
template Word DestinationExtent<&Rectangle::left, &Rectangle::right>(ObjectHeader*, Word);
template Word DestinationExtent<&Rectangle::top, &Rectangle::bottom>(ObjectHeader*, Word);

}  // namespace qvx::nodes::image_overlay

// Works on the edit data alone, without a run object, and uses the same count as creation, so both
// agree on which entries exist.
qvx::Word QVX_STDCALL EnumerateOverlayImages(RuntimeGlobals*, std::byte* editData, qvx::BankItemRoutine item,
                                             qvx::BankItemRoutine undo, qvx::Word user1, qvx::Word user2) {
  using namespace qvx::nodes::image_overlay;
  const std::size_t count = EditedImageCount(qvx::extension::EditDataView(editData));
  // Yields pointers into the block itself, not copies: entry 0 lies at offset 36, entry 1 at 38.
  const auto field = [editData](std::size_t entry) {
    return reinterpret_cast<std::uint16_t*>(editData + edit::kImages + 2 * entry);
  };
  return qvx::images::EnumerateImageFields(count, field, item, undo, user1, user2);
}
