// The live instances of each object definition, chained through their
// records newest first from their ObjectInfo.
#include "events/event_engine.h"
#include "objects/object_instances.h"
#include "objects/object_walk.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

// A back link naming the ObjectInfo at `index` rather than an object.
std::int16_t InfoLink(std::ptrdiff_t index) { return static_cast<std::int16_t>(kObjectInfoLink | index); }

}  // namespace

ObjectInfo* FindObjectInfo(RunHeader& header, std::int16_t definitionHandle) {
  RunHeaderState& state = *header.state;
  // The search ends at the count or at an entry numbered kObjectInfoEnd, whichever comes first.
  for (std::int32_t i = 0; i < state.objectInfoCount; ++i) {
    ObjectInfo& info = state.objectInfos[i];
    if (info.number == kObjectInfoEnd) break;
    if (info.number == definitionHandle) return &info;
  }
  return nullptr;
}

// Puts the object at the head of its definition's chain. The head's back link carries the
// ObjectInfo's index marked with kObjectInfoLink, which tells unlinking that there is no
// predecessor. An object without an ObjectInfo stays unlinked.
void LinkObjectInstance(RunHeader& header, ObjectHeader* object) {
  ObjectInfo* info = FindObjectInfo(header, object->definitionHandle);
  if (!info) return;
  object->nextInstance = info->firstInstance;
  object->previousInstance = InfoLink(info - header.state->objectInfos);
  // The old head must be looked up before firstInstance is overwritten below.
  if (ObjectHeader* next = ObjectInSlot(header, info->firstInstance)) next->previousInstance = object->number;
  info->firstInstance = object->number;
  object->objectInfo = info;
  object->eventLists = Events().EventListTableOf(header, *info);
  object->infoFlags = info->eventFlags;
  // Whichever side has a frame instance (0 or more) passes it to the other; when both have one,
  // each keeps its own.
  if (object->frameInstance < 0) {
    object->frameInstance = info->frameInstance;
  } else if (info->frameInstance < 0) {
    info->frameInstance = object->frameInstance;
  }
  ++info->instanceCount;
}

// Call once per link: objectInfo stays set, so a second call would lower the count again.
void UnlinkObjectInstance(RunHeader& header, ObjectHeader* object) {
  ObjectInfo* info = object->objectInfo;
  if (!info) return;
  --info->instanceCount;
  const std::int16_t previous = object->previousInstance;
  const std::int16_t next = object->nextInstance;
  if (ObjectHeader* successor = ObjectInSlot(header, next)) successor->previousInstance = previous;
  // A marked back link means the object was the head, so the ObjectInfo takes over its successor.
  if (previous & kObjectInfoLink) {
    info->firstInstance = next;
  } else if (ObjectHeader* predecessor = ObjectInSlot(header, previous)) {
    predecessor->nextInstance = next;
  }
  object->previousInstance = object->nextInstance = kNoInstance;
}

ObjectHeader* FindObjectByFrameInstance(RunHeader& header, std::int32_t frameInstance) {
  ObjectHeader* found = nullptr;
  ForEachLiveObject(header, [&](ObjectHeader& object) {
    // The visitor cannot stop the walk, so the test on found keeps the first match.
    if (!found && object.frameInstance == frameInstance) found = &object;
  });
  return found;
}

}  // namespace qvx::player
