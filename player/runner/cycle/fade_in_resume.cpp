/*
 * Takes a frame from its fade-in to its normal run. Layers and existing sprites are rebuilt first,
 * then the instances the fade-in held back are created while window painting is suspended, and
 * after that the events are prepared. The clocks are set last, so the time spent on these steps
 * does not count as run time.
 */
#include "events/event_engine.h"
#include "objects/display_flags.h"
#include "objects/display/layer_redraw.h"
#include "objects/object_instances.h"
#include "objects/object_sprites.h"
#include "objects/window_paint.h"
#include "qvx/object_parts.h"
#include "runner/cycle/frame_run_steps.h"
#include "runner/cycle/initial_object_rules.h"
#include "runner/cycle/platform.h"
#include "runner/cycle/run_start_and_end.h"
#include "runner/frames/frame_loader.h"
#include "runner/header/run_header_state.h"
#include "shell/frame_wait.h"

namespace qvx::player {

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
      // An instance flagged this way is not created here, but the extension infos of its kind are
      // still refreshed.
      if (!(ObjectFlags(properties) & kObjectNotAtStart)) {
        CreateObjectInstance(header, instance->number, instance->definitionHandle, kUseInstanceCoordinate,
                             kUseInstanceCoordinate, 0, kCreateAtStart, -1, -1);
      }
      RefreshExtensionInfos(application, instance->kind);
    }
  }
  Events().PrepareFrameEvents(header);
  RunHeaderState& state = *header.state;
  // The run goes on from the stored offset instead of zero: at clock 5000 with an offset of 300
  // the start becomes 4700, so 300 ms have already elapsed. The frame number is shifted the same
  // way.
  state.runStartTime = SystemCalls().timeGetTime() - frame.fadeInTimeOffset;
  state.frameNumber = FramesElapsed() - frame.fadeInFrameOffset;
  return 0;
}

}  // namespace qvx::player
