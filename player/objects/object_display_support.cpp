/*
 * Finds and calls the routines that measure and draw an object, whichever kind it is. Kinds below
 * kFirstExtensionKind are looked up in the built-in table, the others through the application
 * record, and a missing routine is skipped. Measuring has to come before the display rectangle is
 * computed, because its right and bottom edges come from the object's width and height.
 */
#include "objects/object_display_support.h"

#include "objects/object_kinds.h"
#include "objects/display/surface_display.h"
#include "qvx/object_definition.h"
#include "runner/data/unaligned.h"

namespace qvx::player {

ExtensionRunRoutines* ExtensionRoutinesOf(const ObjectHeader& object) {
  const ApplicationRecord* application = object.runHeader->application;
  return application ? ExtensionRoutinesOfKind(*application, object.kind) : nullptr;
}

std::uint16_t SecondPropertyFlags(const ObjectHeader& object) {
  const auto* properties = reinterpret_cast<const std::uint8_t*>(object.properties);
  return properties ? Load<std::uint16_t>(properties + kPropertySecondFlags) : 0;
}

void SetDisplayRect(ObjectHeader& object) {
  const RunHeader& header = *object.runHeader;
  // With x 300, a display origin of 200 and a hot spot of 10, the left edge is 90; a width of 32
  // then puts the right edge at 122.
  object.displayLeft = object.x - header.displayOriginX - object.hotSpotX;
  object.displayTop = object.y - header.displayOriginY - object.hotSpotY;
  object.displayRight = object.displayLeft + object.width;
  object.displayBottom = object.displayTop + object.height;
}

void MeasureObject(ObjectHeader& object) {
  if (object.kind >= kFirstExtensionKind) {
    if (const ExtensionRunRoutines* routines = ExtensionRoutinesOf(object); routines && routines->getZoneInfo)
      routines->getZoneInfo(&object);
  } else if (const KindRoutines* kind = KindRoutinesOf(object.kind); kind && kind->measure) {
    kind->measure(&object);
  }
  // Runs even when no measure routine was found, using the width and height already in the object.
  SetDisplayRect(object);
}

void DrawObject(ObjectHeader& object) {
  if (object.kind < kFirstExtensionKind) {
    if (const KindRoutines* kind = KindRoutinesOf(object.kind); kind && kind->display) kind->display(&object);
    return;
  }
  const ExtensionRunRoutines* routines = ExtensionRoutinesOf(object);
  if (!routines) return;
  if (routines->getRunObjectSurface)
    DisplaySurfaceObject(&object);
  else if (routines->displayRunObject)
    routines->displayRunObject(&object);
}

}  // namespace qvx::player
