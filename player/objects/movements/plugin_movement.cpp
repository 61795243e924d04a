/*
 * Passes movement actions, the per-cycle step and plug-in commands on to the instance stored in
 * the object's motion part. The rows, the step and the command call look the instance up anew
 * through PluginInstanceOf and do nothing when it gives null. The routine table ties the rows and
 * the release to the movement type.
 */
#include "objects/movements/plugin_movement.h"

#include "objects/movements/movement_framework.h"

namespace qvx::player {

namespace {

void StartRow(ObjectHeader* object, std::int32_t) {
  if (CMovementInstance* instance = PluginInstanceOf(object)) instance->Start(object);
}
void MaximumSpeedRow(ObjectHeader* object, std::int32_t value) {
  if (CMovementInstance* instance = PluginInstanceOf(object)) instance->SetMaxSpeed(object, value);
}
void SpeedRow(ObjectHeader* object, std::int32_t value) {
  if (CMovementInstance* instance = PluginInstanceOf(object)) instance->SetSpeed(object, value);
}
void StopRow(ObjectHeader* object, std::int32_t) {
  // Like Bounce, Stop also hears whether the object made the last movement step, which is worked
  // out at the time of the call.
  if (CMovementInstance* instance = PluginInstanceOf(object)) instance->Stop(object, MadeLastMovementStep(object));
}
void ReverseRow(ObjectHeader* object, std::int32_t) {
  if (CMovementInstance* instance = PluginInstanceOf(object)) instance->Reverse(object);
}
void BounceRow(ObjectHeader* object, std::int32_t) {
  if (CMovementInstance* instance = PluginInstanceOf(object)) instance->Bounce(object, MadeLastMovementStep(object));
}
void DirectionRow(ObjectHeader* object, std::int32_t value) {
  if (CMovementInstance* instance = PluginInstanceOf(object)) instance->SetDirection(object, value);
}

void ReleaseInstance(ObjectHeader* object) {
  ObjectMotion& motion = *MotionOf(object);
  auto* instance = static_cast<CMovementInstance*>(motion.movementInstance);
  // The pointer is cleared before Release, so that a lookup made while the instance is being
  // released finds none.
  motion.movementInstance = nullptr;
  if (instance) instance->Release();
}

}  // namespace

// Without an instance (no plug-in, or none was made) the object moves as
// a static one.
const MovementTypeRoutines kPluginMovementRoutines{
    SetUpStaticMovement,
    {StartRow, MaximumSpeedRow, SpeedRow, StopRow, ReverseRow, BounceRow, DirectionRow},
    ReleaseInstance};

CMovementInstance* PluginInstanceOf(ObjectHeader* object) {
  // The flag has to be tested before the motion part is read, and the type before the pointer is
  // cast.
  if (!(object->flags & kObjectHasMovement)) return nullptr;
  const ObjectMotion& motion = *MotionOf(object);
  return motion.movementType == kPluginMovement ? static_cast<CMovementInstance*>(motion.movementInstance) : nullptr;
}

std::int32_t QVX_STDCALL PluginMovementStep(ObjectHeader* object) {
  CMovementInstance* instance = PluginInstanceOf(object);
  // The flag is set on a nonzero answer but not cleared on zero, so a change noted earlier in the
  // cycle is kept.
  if (instance && instance->Move(object)) MotionOf(object)->changed = 1;
  return 0;
}

}  // namespace qvx::player

namespace qvx::player {

Word QVX_STDCALL MovementPluginCall(ObjectHeader* object, Word code, Word argument) {
  // A null object is accepted here, unlike in PluginInstanceOf. The caller cannot tell a missing
  // instance from a command that answered 0.
  CMovementInstance* instance = object ? PluginInstanceOf(object) : nullptr;
  return instance ? instance->Command(object, code, argument) : 0;
}

}  // namespace qvx::player
