#include "runner/frame_run_start.h"

#include <algorithm>

#include "events/event_engine.h"
#include "objects/extension_manager.h"
#include "objects/display_flags.h"
#include "objects/extension_slots.h"
#include "objects/window_paint.h"
#include "objects/layer_redraw.h"
#include "objects/object_instances.h"
#include "objects/object_sprites.h"
#include "qvx/object_parts.h"
#include "qvx/play_windows.h"
#include "runner/bank_items.h"
#include "runner/frame_loader.h"
#include "events/event_groups.h"
#include "runner/next_frame.h"
#include "runner/platform.h"
#include "runner/object_info_setup.h"
#include "runner/player_input.h"
#include "runner/unaligned.h"
#include "runner/object_definitions.h"
#include "runner/run_header_setup.h"
#include "runner/run_header_state.h"
#include "shell/frame_wait.h"
#include "shell/program_options.h"
#include "shell/pending_steps.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

// Object flags: "no object at start" and "made while a fade-in plays".
constexpr std::uint32_t kObjectNotAtStart = 0x20000;
constexpr std::uint32_t kObjectDuringTransition = 0x08;

// What the layers redraw as a run starts (the first display pass shows
// it) and as it restarts.
constexpr std::uint32_t kRedrawLayersAtStart = kRedrawNoWindowUpdate | kRedrawRenderingToo;
constexpr std::uint32_t kRedrawLayersOnRestart = kRedrawNoWindowUpdate | kRedrawRendering;

// Run flags of the first run of a frame's objects.
constexpr std::uint16_t kRunMakingInitialObjects = 0x0200;
constexpr std::uint16_t kRunStarting = 0x0020;

// Creation flags of the objects a frame starts with.
constexpr std::uint16_t kCreateAtStart = 8;
constexpr std::uint16_t kCreateText = 4;

const std::uint8_t* PropertiesOf(ApplicationRecord& application, const FrameInstance& instance) {
  ObjectDefinition* definition = FindDefinitionByHandle(application, instance.definitionHandle);
  return definition ? definition->properties : nullptr;
}

// An extension whose definition's second name string is set is asked for
// its routines again after each of its objects made at start, with that
// string current.
void RefreshExtensionInfos(ApplicationRecord& application, std::int16_t kind) {
  ExtensionSlot* extension = ExtensionOfKind(application, kind);
  if (!extension || !extension->secondString || !extension->getRunObjectInfos) return;
  Globals().extensionSecondString = extension->secondString;
  ExtensionRunRoutines* routines = ExtensionRoutinesOfKind(application, kind);
  if (routines) extension->getRunObjectInfos(&Globals(), &routines->infos);
}

std::uint16_t SecondFlags(const std::uint8_t* properties) {
  return Load<std::uint16_t>(properties + kPropertySecondFlags);
}

std::uint32_t ObjectFlags(const std::uint8_t* properties) {
  return Load<std::uint32_t>(properties + kPropertyObjectFlags);
}

// The definitions of kind 2 and above that the frame uses.
std::int16_t CountFrameObjectDefinitions(ApplicationRecord& application) {
  std::int16_t count = 0;
  for (const ObjectDefinition* definition : DefinitionsOf(application)) {
    if (definition && definition->stored.kind >= kKindActive && (definition->runFlags & kDefinitionUsed)) ++count;
  }
  return count;
}

// Held back during a fade-in: extension objects that do not ask to exist
// while the transition plays.
bool HeldBackByFadeIn(std::int16_t kind, const std::uint8_t* properties) {
  return kind >= kFirstExtensionKind && !(ObjectFlags(properties) & kObjectDuringTransition);
}

}  // namespace

std::int32_t CreateInitialObjects(ApplicationRecord& application, FrameRecord& frame, bool fadeIn) {
  RunHeader& header = *frame.runHeader;
  const WindowPaintSuspended paint(application.framePlayWindow);
  for (FrameInstance* instance = FirstFrameInstance(frame); instance; instance = NextFrameInstance(frame)) {
    if (instance->parentType != 0) continue;
    const std::uint8_t* properties = PropertiesOf(application, *instance);
    if (!properties) continue;
    const bool visibleAtStart = SecondFlags(properties) & kPropertiesVisibleAtStart;
    // Question objects not shown at start wait for the action that asks.
    if (!visibleAtStart && instance->kind == kKindQuestion) continue;
    if (fadeIn && HeldBackByFadeIn(instance->kind, properties)) continue;
    std::uint16_t flags = kCreateAtStart;
    if (instance->kind == kKindText) flags |= kCreateText;
    if (!visibleAtStart) flags |= kCreateHidden;
    if (!(ObjectFlags(properties) & kObjectNotAtStart)) {
      CreateObjectInstance(header, instance->number, instance->definitionHandle, kUseInstanceCoordinate,
                           kUseInstanceCoordinate, 0, flags, -1, -1);
    }
    RefreshExtensionInfos(application, instance->kind);
  }
  header.state->flags &= static_cast<std::uint16_t>(~kRunMakingInitialObjects);
  return 0;
}

std::int32_t ResumeFrameAfterFadeIn(ApplicationRecord& application, FrameRecord& frame) {
  RunHeader& header = *frame.runHeader;
  header.state->flags &= static_cast<std::uint16_t>(~kRunFadingIn);
  RedrawLayers(header, kRedrawLayersAtStart);
  static constexpr ObjectMaskEntry kRecreate[] = {{kObjectHasSprite, RecreateObjectSprite}, {kEndOfMaskList, nullptr}};
  BroadcastToObjects(header, nullptr, 0, kRecreate);
  {
    const WindowPaintSuspended paint(application.framePlayWindow);
    for (FrameInstance* instance = FirstFrameInstance(frame); instance; instance = NextFrameInstance(frame)) {
      if (instance->parentType != 0) continue;
      const std::uint8_t* properties = PropertiesOf(application, *instance);
      if (!properties || !HeldBackByFadeIn(instance->kind, properties)) continue;
      // Only those shown at start: one hidden at start that was held back
      // stays out.
      if (!(SecondFlags(properties) & kPropertiesVisibleAtStart)) continue;
      if (!(ObjectFlags(properties) & kObjectNotAtStart)) {
        CreateObjectInstance(header, instance->number, instance->definitionHandle, kUseInstanceCoordinate,
                             kUseInstanceCoordinate, 0, kCreateAtStart, -1, -1);
      }
      RefreshExtensionInfos(application, instance->kind);
    }
  }
  Events().PrepareFrameEvents(header);
  RunHeaderState& state = *header.state;
  state.runStartTime = SystemCalls().timeGetTime() - frame.fadeInTimeOffset;
  state.frameNumber = FramesElapsed() - frame.fadeInFrameOffset;
  return 0;
}

std::int32_t ResetFrameRunState(ApplicationRecord& application, FrameRecord& frame) {
  RunHeaderState& state = *frame.runHeader->state;
  const ProgramOptions& options = Options();
  const bool fixedSpeed = options.fixedSpeedOverridden ? options.fixedSpeed != 0
                                                       : (application.header.flags1 & kHeaderFixedSpeed) != 0;
  state.flags = static_cast<std::uint16_t>((state.flags & ~kRunFixedSpeed) | (fixedSpeed ? kRunFixedSpeed : 0) |
                                           kRunStarting | kRunMakingInitialObjects);
  if (frame.events) ResetEventGroupsForRun({frame.events, frame.eventsSize});
  SetUpObjectInfos(*frame.runHeader);
  return 0;
}

namespace {

// A new run header's run, from its empty object table to its event lists:
// 0, or the events' preparation error.
std::int16_t StartRun(ApplicationRecord& application, FrameRecord& frame, bool fadeIn, std::uint32_t redraw) {
  RunHeader& header = *frame.runHeader;
  ResetObjectSlots(header);
  ResetFrameLayers(application, frame, false);
  ResetFrameRunState(application, frame);
  InitRunHeader(header);
  CreateInitialObjects(application, frame, fadeIn);
  RedrawLayers(header, redraw);
  RestoreGlobalObjects(application);
  return Events().PrepareFrameEvents(header);
}

}  // namespace

std::int32_t PrepareFrameRun(ApplicationRecord& application, bool fadeIn) {
  FrameRecord& frame = *application.currentFrame;
  const std::int16_t needed = static_cast<std::int16_t>(1 + CountFrameObjectDefinitions(application));
  frame.objectInfoCount = std::max(frame.objectInfoCount, needed);
  if (const std::int32_t error = CreateRunHeader(application)) return error;
  RunHeader& header = *frame.runHeader;
  if (fadeIn) header.state->flags |= kRunFadingIn;
  if (const std::int16_t error = StartRun(application, frame, fadeIn, kRedrawLayersAtStart)) return error;
  if (header.state->mouseControlledPlayers) EnterMouseControlMode(header);
  header.state->endParameter = 0;
  InitRunHeader(header);
  header.state->currentObject = nullptr;
  return 0;
}

namespace {

// What a run leaves behind as it stops, whether the frame ends or starts
// again: layers, sounds, objects, event lists (a restart keeps them), the
// mouse, the run header.
void EndRun(ApplicationRecord& application, FrameRecord& frame, bool restarting) {
  RunHeader& header = *frame.runHeader;
  ResetFrameLayers(application, frame, false);
  if (!(application.header.flags2 & kHeaderSoundsSurviveLoading)) StopApplicationSounds(application);
  DestroyAllObjects(header);
  if (restarting) {
    Events().ResetPreparedEvents(header);
  } else {
    FreePreparedEvents(frame);
  }
  LeaveMouseControlMode(header);
  FreeRunHeader(frame);
}

}  // namespace

void FreePreparedEvents(FrameRecord& frame) {
  if (!frame.eventsPrepared || !frame.runHeader) return;
  Events().FreeEventLists(*frame.runHeader);
  frame.eventsPrepared = 0;
}

std::int32_t FinishFrameRun(ApplicationRecord& application, FrameRecord& frame, std::int32_t request) {
  if (!frame.runHeader) return MakeEndCode(static_cast<std::int16_t>(request), 0);
  const std::int32_t parameter = frame.runHeader->state->endParameter;
  StoreGlobalObjects(application);
  EndRun(application, frame, false);
  return MakeEndCode(static_cast<std::int16_t>(request), parameter);
}

std::int32_t RestartFrameRun(ApplicationRecord& application, FrameRecord& frame) {
  StopSamplesAndMusic(application);
  if (frame.runHeader) EndRun(application, frame, true);
  frame.scrollX = frame.scrollY = frame.drawnScrollX = frame.drawnScrollY = 0;
  if (CreateRunHeader(application)) return kEndQuit;
  RunHeader& header = *frame.runHeader;
  if (StartRun(application, frame, false, kRedrawLayersOnRestart)) return kEndQuit;
  NotifyExtensionsStartFrame(application, application.currentFrameIndex);
  InitRunHeader(header);
  if (header.state->mouseControlledPlayers) EnterMouseControlMode(header);
  header.state->endParameter = 0;
  return 0;
}

}  // namespace qvx::player
