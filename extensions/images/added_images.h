// The images an object added to the application's image bank, in the order
// it added them, and their deletion. An object deletes only numbers it
// added itself; each deletion is reported to the engine it keeps for that
// (the material cache's image engine, the sky's or the overlay's engine)
// while that engine is still in the frame, so the engine drops what it made
// of the image.
#pragma once

#include <cstdint>

#include "framework/in_place_list.h"
#include "qvx/object_header.h"

namespace qvx::images {

using AddedImageList = extension::InPlaceList<std::uint16_t>;

// Deletes every entry equal to `number` from the bank and the list, telling
// `engine` each time; true when there was one. Numbers the object did not
// add, 0 among them, change nothing.
bool DeleteAddedBankImage(ObjectHeader* runData, AddedImageList& images, ObjectHeader* engine, std::uint16_t number);

// The end of a load into an image field whose previous image
// DeleteAddedBankImage has just dropped (`deleted` says whether): a new
// image (`number` not 0) becomes the field's and the object's; without one
// the field keeps its number, unless that number's image is gone.
void StoreLoadedImage(std::uint16_t& field, AddedImageList& images, bool deleted, std::uint16_t number);

// When the object goes: deletes every listed image in order, telling
// `engine` when it is still in the frame, and frees the list's storage.
void DeleteEveryAddedImage(ObjectHeader* runData, AddedImageList& images, ObjectHeader* engine);

// The same for the list an object owns, which is freed too; null (an
// object whose creation failed) does nothing.
void ReleaseAddedImages(ObjectHeader* runData, AddedImageList*& images, ObjectHeader* engine);

}  // namespace qvx::images
