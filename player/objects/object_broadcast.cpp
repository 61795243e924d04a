// A step for every live object: the routines of a mask list whose mask
// meets the object's flags, then the kind's routine or, for pausing and
// continuing, the extension's export.
#include "objects/extension_slots.h"
#include "objects/object_instances.h"
#include "objects/object_kinds.h"
#include "objects/object_walk.h"

namespace qvx::player {

namespace {

void CallExtension(RunHeader& header, ObjectHeader& object, std::int32_t code) {
  const ExtensionRunRoutines* routines = ExtensionRoutinesOfKind(*header.application, object.kind);
  if (!routines) return;
  if (code == kBroadcastPause && routines->pauseRunObject) routines->pauseRunObject(&object);
  if (code == kBroadcastContinue && routines->continueRunObject) routines->continueRunObject(&object);
}

}  // namespace

void BroadcastToObjects(RunHeader& header, const KindRoutine* kindTable, std::int32_t code,
                        const ObjectMaskEntry* masks) {
  ForEachLiveObject(header, [&](ObjectHeader& object) {
    for (const ObjectMaskEntry* entry = masks; entry && entry->mask != kEndOfMaskList; ++entry) {
      if (entry->mask & object.flags) entry->routine(&object, 0);
    }
    if (!kindTable) return;
    if (object.kind < kFirstExtensionKind) {
      if (object.kind >= 0 && object.kind < kBuiltInKinds && kindTable[object.kind]) kindTable[object.kind](&object);
    } else {
      CallExtension(header, object, code);
    }
  });
}

}  // namespace qvx::player
