// A colour replaced in every image of a definition: each image the
// definition or one of its instances shows is copied with the colour
// changed into a new bank image; the instances and the definition then
// name the copies, and the definition's hold on the old images goes.
#include <algorithm>

#include "objects/images/image_replacement.h"
#include "objects/images/instance_images.h"
#include "qvx/image_surfaces.h"
#include "qvx/images.h"
#include "qvx/memory.h"
#include "qvx/surface_handle.h"
#include "runner/banks/bank_items.h"
#include "runner/definitions/object_definitions.h"

namespace qvx::player {

namespace {

// The image's copy with the colour replaced, as a new bank image; 0 when
// the image or its copy cannot be had.
std::int32_t RecolouredCopy(MediaApp* app, std::int32_t image, COLORREF first, COLORREF second) {
  cSurfaceHandle stored;
  if (!GetImageSurface(app, image, &stored, kImageSurfaceAsStored) || !stored.IsValid()) return 0;
  cSurfaceHandle copy;
  const bool copied = copy.Clone(stored, stored.GetWidth(), stored.GetHeight()) != nullptr && copy.IsValid();
  ReleaseImageSurface(&stored);
  if (!copied) return 0;
  copy.ReplaceColor(second, first);

  ImageInfo info{};
  if (!GetImageInfo(app, image, &info)) return 0;
  const std::uint32_t flags = (info.depthMode & kAddSourceModeMask) | (copy.HasAlphaChannel() ? kAddAlpha : 0);
  const std::int32_t added = AddImage(app, info.width, info.height, info.hotSpotX, info.hotSpotY, info.actionPointX,
                                      info.actionPointY, info.transparentColor, flags, nullptr, nullptr);
  // Numbers are kept in 16 bits everywhere they are stored.
  if (!IsBankImageNumber(added)) {
    if (added) DeleteImage(app, added);
    return 0;
  }
  cSurfaceHandle target;
  if (!GetImageSurface(app, added, &target, kImageSurfaceAsStored) || !target.IsValid()) {
    DeleteImage(app, added);
    return 0;
  }
  copy.CopyTo(target);
  ReleaseImageSurface(&target);
  return added;
}

}  // namespace

void ReplaceDefinitionColor(ObjectHeader& object, COLORREF first, COLORREF second) {
  RunHeader* header = object.runHeader;
  if (!header || !header->application) return;
  ApplicationRecord& application = *header->application;
  ObjectDefinition* definition =
      FindDefinitionByHandle(application, static_cast<std::uint16_t>(object.definitionHandle));
  if (!definition || !(definition->runFlags & kDefinitionConverted)) return;
  const std::int16_t handle = object.definitionHandle;

  std::int32_t highest = 0;
  EnumDefinitionResources(application, *definition, MaxImageCallback, reinterpret_cast<Word>(&highest), 0);
  ForEachInstanceImages(*header, handle, [&](ObjectHeader&, ObjectMotion& motion) {
    for (const std::int32_t image : {motion.image, motion.previousImage}) {
      if (IsBankImageNumber(image)) highest = std::max(highest, image);
    }
  });
  if (highest == 0) return;

  // Old number -> new number, 0 for an image that keeps its number.
  const std::size_t entries = static_cast<std::size_t>(highest) + 1;
  std::uint16_t* table = nullptr;
  if (!AllocateBlock(entries, table)) return;
  EnumDefinitionResources(application, *definition, FlagImageCallback, reinterpret_cast<Word>(table), entries);
  ForEachInstanceImages(*header, handle, [&](ObjectHeader&, ObjectMotion& motion) {
    for (const std::int32_t image : {motion.image, motion.previousImage}) {
      if (IsBankImageNumber(image)) table[image] = 1;
    }
  });

  MediaApp* app = application.mediaApp;
  std::uint16_t newest = 0;
  for (std::size_t image = 1; image < entries; ++image) {
    if (!table[image]) continue;
    table[image] = static_cast<std::uint16_t>(RecolouredCopy(app, static_cast<std::int32_t>(image), first, second));
    newest = std::max(newest, table[image]);
  }

  ForEachInstanceImages(*header, handle, [&](ObjectHeader& instance, ObjectMotion& motion) {
    for (std::int32_t* image : {&motion.image, &motion.previousImage}) {
      if (IsBankImageNumber(*image) && static_cast<std::size_t>(*image) < entries && table[*image]) {
        *image = table[*image];
      }
    }
    ShowInstanceImage(*header, instance, motion);
  });

  const bool hadReplacedImages = definition->runFlags & kDefinitionReload;
  EnumDefinitionResources(application, *definition, ReleaseImageCallback, reinterpret_cast<Word>(&application),
                          hadReplacedImages ? 1 : 0);
  EnumDefinitionResources(application, *definition, RemapImageCallback, reinterpret_cast<Word>(table), entries);

  // Growing the table once for the highest new number fits every other.
  if (newest && RecordReplacedImage(application, newest)) {
    for (std::size_t image = 1; image < entries; ++image) {
      if (table[image]) RecordReplacedImage(application, table[image]);
    }
  }
  FreeBlock(table);
  definition->runFlags |= kDefinitionReload;
}

}  // namespace qvx::player
