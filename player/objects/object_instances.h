// Run-time objects: creation and destruction, their identity, instance
// lists and per-frame routines, the deferred destruction and the walks over
// all objects.
#pragma once

#include <cstdint>

#include "events/object_info.h"
#include "qvx/abi.h"
#include "qvx/object_header.h"
#include "qvx/run_header.h"

struct ObjectProperties;
struct FrameRecord;

namespace qvx::player {

// Record bytes of an object of that kind: built-in kinds by their size
// routine, extensions by their GetRunObjectDataSize; 0 refuses the object.
std::int32_t GetObjectRecordSize(RunHeader& header, std::int16_t kind, const std::uint8_t* properties);

// x or y kUseInstanceCoordinate take the frame instance's; layer -1 the
// instance's; slot < 0 the first free one. The object number, or -1.
inline constexpr std::int32_t kUseInstanceCoordinate = static_cast<std::int32_t>(0x80000000u);
std::int32_t CreateObjectInstance(RunHeader& header, std::int32_t frameInstance, std::int16_t definitionHandle,
                                  std::int32_t x, std::int32_t y, std::int32_t direction, std::uint16_t creationFlags,
                                  std::int32_t layer, std::int32_t slot);

// ObjectCreateParams::creationFlags.
inline constexpr std::uint16_t kCreateWithoutMovement = 0x1;
inline constexpr std::uint16_t kCreateHidden = 0x2;

// fast: failed creations and frame end.
void DestroyObject(RunHeader& header, std::int32_t number, bool fast);
// Every object, the physics engine object last, as a frame ends; the
// redraw lists are empty afterwards.
void DestroyAllObjects(RunHeader& header);
// Frees a destroyed record still held by its slot: clears the slot, frees
// the record, takes it from the live count.
void FreeObjectRecord(RunHeader& header, ObjectHeader* object);

// Object flag 0x4000 (never deactivated) as its info flags and the frame
// ask, unless the object keeps the flag its definition gave it.
void ChooseObjectActivation(ObjectHeader& object, const FrameRecord* frame);

// Numbers outside the table are ignored.
void MarkObjectForDestruction(RunHeader& header, std::int32_t number);
void DestroyMarkedObjects(RunHeader& header);

// Chooses the object's per-frame routine in its slot again. 0.
std::int32_t SetObjectFrameRoutine(ObjectHeader* object);
// Service slot 0 (object, -, -).
Word QVX_STDCALL SetObjectFrameRoutineService(ObjectHeader* object, Word unused1, Word unused2);

void DisplayChangedObjects(RunHeader& header);
void RedisplayObject(ObjectHeader* object);
// Service slot 12 (object, -, -): RedisplayObject under the object's
// application. 0.
Word QVX_STDCALL CallDisplayRoutine(ObjectHeader* object, Word unused1, Word unused2);
void RedisplayAllObjects(RunHeader& header);

// Broadcast mask lists: {mask, routine} entries ended by kEndOfMaskList.
using ObjectBroadcastRoutine = void (*)(ObjectHeader* object, std::int32_t argument);
struct ObjectMaskEntry {
  std::uint32_t mask;
  ObjectBroadcastRoutine routine;
};
inline constexpr std::uint32_t kEndOfMaskList = 0xFFFF;
// Broadcast codes that extension objects answer.
inline constexpr std::int32_t kBroadcastPause = 20;
inline constexpr std::int32_t kBroadcastContinue = 24;
// A kind table has an entry per built-in kind (kBuiltInKinds), null none.
using KindRoutine = void (*)(ObjectHeader* object);
void BroadcastToObjects(RunHeader& header, const KindRoutine* kindTable, std::int32_t code,
                        const ObjectMaskEntry* masks);

// The entry of the frame's object-info array for a definition, or null.
ObjectInfo* FindObjectInfo(RunHeader& header, std::int16_t definitionHandle);
void LinkObjectInstance(RunHeader& header, ObjectHeader* object);
void UnlinkObjectInstance(RunHeader& header, ObjectHeader* object);
ObjectHeader* FindObjectByFrameInstance(RunHeader& header, std::int32_t frameInstance);

// The display routine of background objects.
std::int32_t QVX_STDCALL RequestBackgroundRedraw(ObjectHeader* object);

}  // namespace qvx::player
