// The image overlay's own routines: its list of images, the image shown and
// the rectangle it is drawn into, and its run object's parts. Nothing is
// sent after a change: the engine reads the overlay in place.
//
// The rectangle *has the natural size* of an image whose size the bank
// knows and equals the rectangle's width and height. While it has the
// natural size of the image shown, it takes the size of the next image
// shown (left and top stay).
#pragma once

#include <cstddef>
#include <cstdint>

#include "nodes/overlays/image_overlay_run_data.h"
#include "qvx/abi.h"
#include "qvx/edit_data_items.h"
#include "qvx/object_create_params.h"
#include "qvx/object_header.h"

struct RuntimeGlobals;

namespace qvx::nodes::image_overlay {

std::int32_t CreateImageOverlay(ObjectHeader* overlay, const std::byte* editData, const ObjectCreateParams* params);
// Removal from the kept engine while it is live, then every image the
// overlay added is deleted, in the order added.
void DestroyImageOverlay(ObjectHeader* overlay, Bool32 fast);
// The first-frame add, then a redisplay every frame.
std::int32_t HandleImageOverlay(ObjectHeader* overlay);

// "Set Current Image to %0": a shown image outside the list (below -1 or
// past the end) freezes the index until that slot exists.
Word QVX_STDCALL SetOverlayCurrentImage(ObjectHeader* overlay, Word, Word);
// "Load image from %0 into index %1" and "Load image from Surface object %0
// (image: %1) into index %2": the list grows to hold the slot (up to
// kLastSlot), the slot's previous image goes when the overlay added it.
Word QVX_STDCALL LoadOverlayImageFromFile(ObjectHeader* overlay, Word, Word);
Word QVX_STDCALL LoadOverlayImageFromSurfaceObject(ObjectHeader* overlay, Word, Word);

// "Set Destination X Coordinate to %0" and "Set Destination Y Coordinate to
// %0" move the rectangle, keeping its size; "Set Destination Width to %0"
// and "Set Destination Height to %0" move its right or bottom edge. Any
// value is taken; coordinates wrap as the release target's integers do.
template <std::int32_t Rectangle::*Start, std::int32_t Rectangle::*End>
Word QVX_STDCALL MoveDestination(ObjectHeader* overlay, Word, Word);
template <std::int32_t Rectangle::*Start, std::int32_t Rectangle::*End>
Word QVX_STDCALL SetDestinationExtent(ObjectHeader* overlay, Word, Word);

// "%o : Current displayed image %0" and "DisplayedImage(": the index as
// stored.
Word QVX_STDCALL CurrentImageCondition(ObjectHeader* overlay, Word, Word);
Word CurrentImage(ObjectHeader* overlay, Word p);
// "ImageWidth(" and "ImageHeight(": the size of the slot's image; 0 for a
// slot outside the list or an image the bank does not know.
Word SlotImageWidth(ObjectHeader* overlay, Word p);
Word SlotImageHeight(ObjectHeader* overlay, Word p);
// "DestinationX(", "DestinationY(", "DestinationWidth(", "DestinationHeight(".
template <std::int32_t Rectangle::*Start>
Word DestinationStart(ObjectHeader* overlay, Word p);
template <std::int32_t Rectangle::*Start, std::int32_t Rectangle::*End>
Word DestinationExtent(ObjectHeader* overlay, Word p);

}  // namespace qvx::nodes::image_overlay

extern "C" {

// EnumElts: the image numbers of the edit data's list in order (as many as
// the block holds). At the first failure `undo` (when given) is called for
// the numbers before it, last first, and the failure is returned; else 0.
qvx::Word QVX_STDCALL EnumerateOverlayImages(RuntimeGlobals* globals, std::byte* editData, qvx::BankItemRoutine item,
                                             qvx::BankItemRoutine undo, qvx::Word user1, qvx::Word user2);

}  // extern "C"
