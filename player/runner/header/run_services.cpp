/*
 * Connects the slots of a RunServiceTable to the functions that answer them and defines the small
 * services that need little more than a run header. The other functions come from the event,
 * object and cycle headers included below. Services that accept a null object go through
 * RunHeaderFor, which falls back to the run header in Globals(); that one can be null too, so they
 * test the result before using it.
 */
#include "runner/header/run_services.h"

#include "events/collisions/collision_events.h"
#include "events/dispatch/parameter_services.h"
#include "events/evaluation/event_services.h"
#include "events/special/program_runs.h"
#include "events/selection/condition_walk.h"
#include "host/host_run_services.h"
#include "objects/display/background_collision.h"
#include "objects/animations/animation_routines.h"
#include "objects/movements/move_by_speed.h"
#include "objects/movements/object_position.h"
#include "objects/movements/plugin_movement.h"
#include "objects/movements/position_tests.h"
#include "objects/object_instances.h"
#include "runner/cycle/frame_pause.h"
#include "runner/cycle/random_generator.h"
#include "runner/header/run_header_state.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

// The object's run header, or the current one for services that may be
// called without an object. A flag set there needs no switch of the current
// application.
RunHeader* RunHeaderFor(ObjectHeader* object) { return object ? object->runHeader : Globals().runHeader; }

}  // namespace

void FillServiceTable(RunServiceTable& table) {
  // Value-initialising first means nothing the caller's memory held before survives in a slot that
  // is not assigned below.
  table = RunServiceTable{};
  table.setObjectFrameRoutine = SetObjectFrameRoutineService;
  table.generateEvent = GenerateEvent;
  table.pushEvent = PushEvent;
  table.getStringBuffer = GetStringBuffer;
  table.pushEventForObject = PushEventForObject;
  table.generateEventWithParameters = GenerateEventWithParameters;
  table.callDisplayRoutine = CallDisplayRoutine;
  table.pauseFrame = PauseFrame;
  table.continueFrame = ContinueFrame;
  table.redrawFrame = RedrawFrame;
  table.getApplicationPath = GetApplicationPath;
  table.subclassWindows = SubclassWindows;
  table.destroyObjectLater = DestroyObjectLater;
  table.getStringBuffer2 = GetStringBuffer2;
  // Both slots share one function that ignores its arguments, so a call through either gets a
  // defined answer.
  table.returnZero20 = ReturnZero;
  table.returnZero21 = ReturnZero;
  table.randomService = RandomService;
  table.randomBitOfMask = RandomBitOfMaskService;
  table.getPlayerControlBits = GetPlayerControlBits;
  table.testRectangleFree = TestRectangleFree;
  table.testPointFree = TestPointFree;
  table.movementPluginCall = MovementPluginCall;
  table.setPosition = SetPositionService;
  table.setAnimationValue = SetAnimationValue;
  table.moveWithOwnSpeed = MoveWithOwnSpeed;
  table.findFreePositionOnSegment = FindFreePositionOnSegment;
  table.checkObjectNow = CheckObjectNow;
  table.testPositionFree = TestPositionFreeService;
  table.getFirstExpressionParameter = GetFirstExpressionParameter;
  table.getNextExpressionParameter = GetNextExpressionParameter;
  table.getActionParameter = GetActionParameter;
  table.getComparisonValue = GetComparisonValue;
  table.createDispatcherRecord = CreateDispatcherRecord;
  table.addToSelection = AddToSelection;
  table.getExpressionParameter = GetExpressionParameter;
  table.executeProgram = ExecuteProgram;
}

// The flags are or-ed in, so redraw requests already pending are kept, and no drawing happens
// during the call. With neither an object nor a current run header nothing is set, and the answer
// is still 0.
Word QVX_STDCALL RedrawFrame(ObjectHeader* object, Word, Word) {
  if (RunHeader* header = RunHeaderFor(object)) header->state->redrawFlags |= kRedrawLayers | kRedrawEverything;
  return 0;
}

Word QVX_STDCALL DestroyObjectLater(ObjectHeader* object, Word, Word) {
  // There is no fallback to the current run header here: a null object changes nothing. The number
  // goes together with the object's own run header, because the same number under another header
  // could mean another object.
  if (object) MarkObjectForDestruction(*object->runHeader, object->number);
  return 0;
}

Word QVX_STDCALL ReturnZero(ObjectHeader*, Word, Word) { return 0; }

Word QVX_CDECL GetPlayerControlBits(ObjectHeader* object, std::int32_t player) {
  RunHeader* header = RunHeaderFor(object);
  // Players count from 1 and the array from 0, so player 1 reads controls[0] and player 4 reads
  // controls[3]. The range test stands before the access, so 0 or 5 never reaches the array.
  return header && player >= 1 && player <= 4 ? header->controls[player - 1] : 0;
}

}  // namespace qvx::player
