/*
 * Keeps the image bank, an object's list of added numbers and the engine in step when images go. A
 * load drops the field's old image with DeleteAddedBankImage, then gives that result to
 * StoreLoadedImage, which records the new number. ReleaseAddedImages ends the list's life through
 * DeleteEveryAddedImage.
 */
#include "images/added_images.h"

#include "nodes/engine_requests.h"
#include "qvx/images.h"
#include "qvx/run_header.h"
#include "qvx/runtime_globals.h"

namespace qvx::images {

namespace {

MediaApp* MediaAppOf(const ObjectHeader* runData) { return runData->runHeader->globals->mediaApp; }

void TellImageDeleted(ObjectHeader* engine, std::uint16_t number) {
  EngineMessage message{};
  // The message field is signed, so a number above 32767 keeps its 16 bits but reads as negative:
  // 40000 becomes -25536.
  message.imageNumber = static_cast<std::int16_t>(number);
  message.SetAddress(MessageSlot::k84, engine);
  nodes::SendEngineRequest(engine, kReqNotifyImageDeleted, message, nullptr);
}

}  // namespace

bool DeleteAddedBankImage(ObjectHeader* runData, AddedImageList& images, ObjectHeader* engine, std::uint16_t number) {
  bool deleted = false;
  for (std::size_t entry = 0; entry < images.Count();) {
    if (images.first[entry] != number) {
      ++entry;
      continue;
    }
    DeleteImage(MediaAppOf(runData), number);
    // The index stays where it is after an erase, because the next entry has moved into that
    // place: with 5, 7, 7 and number 7, both deletions happen at entry 1.
    images.Erase(entry);
    deleted = true;
    // Tested at each deletion: a notice may have ended the engine's life.
    if (nodes::IsEngineLive(engine, runData)) TellImageDeleted(engine, number);
  }
  return deleted;
}

void StoreLoadedImage(std::uint16_t& field, AddedImageList& images, bool deleted, std::uint16_t number) {
  if (number != 0) {
    field = number;
    images.Append(number);
  } else if (deleted) {
    // The old image is gone and no new one came, so keeping the number would name a deleted image.
    field = 0;
  }
}

void DeleteEveryAddedImage(ObjectHeader* runData, AddedImageList& images, ObjectHeader* engine) {
  const bool tell = nodes::IsEngineLive(engine, runData);
  for (std::size_t entry = 0; entry < images.Count(); ++entry) {
    DeleteImage(MediaAppOf(runData), images.first[entry]);
    if (tell) TellImageDeleted(engine, images.first[entry]);
  }
  images.Release();
}

void ReleaseAddedImages(ObjectHeader* runData, AddedImageList*& images, ObjectHeader* engine) {
  if (images == nullptr) return;
  DeleteEveryAddedImage(runData, *images, engine);
  delete images;
  images = nullptr;
}

}  // namespace qvx::images
