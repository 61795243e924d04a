#include "images/surface_object.h"

#include "framework/object_lookup.h"
#include "images/bank_images.h"
#include "qvx/surface_handle.h"

namespace qvx::images {

cSurfaceHandle* SurfaceObjectImage(ObjectHeader* runData, std::int32_t fixedValue, std::int32_t image) {
  ObjectHeader* object = extension::FindObjectByFixedValue(fixedValue, runData);
  if (object == nullptr || object->identifier != kSurfaceObjectIdentifier) return nullptr;
  auto* surfaceObject = reinterpret_cast<SurfaceObjectRunData*>(object);
  if (image < 0 || image >= surfaceObject->count(object)) return nullptr;
  cSurfaceHandle* surface = surfaceObject->image(object, image);
  return surface != nullptr && surface->IsValid() == 1 ? surface : nullptr;
}

std::uint16_t AddSurfaceObjectImageToBank(ObjectHeader* runData, std::int32_t fixedValue, std::int32_t image,
                                          std::int32_t hotSpotX, std::int32_t hotSpotY) {
  cSurfaceHandle* surface = SurfaceObjectImage(runData, fixedValue, image);
  return surface != nullptr ? AddSurfaceToImageBank(runData, surface, hotSpotX, hotSpotY) : 0;
}

}  // namespace qvx::images
