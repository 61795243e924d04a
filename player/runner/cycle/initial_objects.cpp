/*
 * Walks the frame's instances once and makes the objects a run starts with, leaving out those with
 * a parent type, without properties or held back by a fade-in.
 */
#include "objects/display_flags.h"
#include "objects/object_instances.h"
#include "objects/window_paint.h"
#include "qvx/object_parts.h"
#include "runner/cycle/frame_run_steps.h"
#include "runner/cycle/initial_object_rules.h"
#include "runner/definitions/object_definitions.h"
#include "runner/frames/frame_loader.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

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
    // A text object visible at start gets 8 | 4 = 12. One that is not visible is still made, with
    // kCreateHidden added.
    std::uint16_t flags = kCreateAtStart;
    if (instance->kind == kKindText) flags |= kCreateText;
    if (!visibleAtStart) flags |= kCreateHidden;
    if (!(ObjectFlags(properties) & kObjectNotAtStart)) {
      CreateObjectInstance(header, instance->number, instance->definitionHandle, kUseInstanceCoordinate,
                           kUseInstanceCoordinate, 0, flags, -1, -1);
    }
    // Reached even when kObjectNotAtStart kept this instance's object from being made.
    RefreshExtensionInfos(application, instance->kind);
  }
  // Cleared only after the loop, so the flag set by ResetFrameRunState holds while each object is
  // created.
  header.state->flags &= static_cast<std::uint16_t>(~kRunMakingInitialObjects);
  return 0;
}

}  // namespace qvx::player
