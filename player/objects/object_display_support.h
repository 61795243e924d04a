// What the object display routines share: the objects' window and
// extension exports, their display rectangle, and the property bits that
// choose how they are drawn.
#pragma once

#include <cstdint>

#include "objects/extension_slots.h"
#include "qvx/object_header.h"
#include "qvx/run_header.h"

struct PlayWindow;

namespace qvx::player {

inline PlayWindow* WindowOf(const ObjectHeader& object) { return object.runHeader->framePlayWindow; }

// The run-object exports of an extension object, null for built-in kinds
// and extensions not loaded.
ExtensionRunRoutines* ExtensionRoutinesOf(const ObjectHeader& object);

// The second flag word of the object's property block, 0 without one.
std::uint16_t SecondPropertyFlags(const ObjectHeader& object);

// The kind's measure routine (an extension's GetZoneInfo) when there is
// one, then the display rectangle in window coordinates.
void MeasureObject(ObjectHeader& object);
void SetDisplayRect(ObjectHeader& object);

// An object's display routine: the kind's for built-in kinds; an
// extension's surface when it has one, else its DisplayRunObject.
void DrawObject(ObjectHeader& object);

}  // namespace qvx::player
