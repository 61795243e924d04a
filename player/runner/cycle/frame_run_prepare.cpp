#include <algorithm>
#include <cstdint>

#include "qvx/object_parts.h"
#include "runner/cycle/frame_run_steps.h"
#include "runner/cycle/player_input.h"
#include "runner/cycle/run_start_and_end.h"
#include "runner/definitions/object_definitions.h"
#include "runner/header/run_header_setup.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

// The definitions of kind 2 and above that the frame uses.
std::int32_t CountFrameObjectDefinitions(ApplicationRecord& application) {
  std::int32_t count = 0;
  for (const ObjectDefinition* definition : DefinitionsOf(application)) {
    if (definition && definition->stored.kind >= kKindActive && (definition->runFlags & kDefinitionUsed)) ++count;
  }
  return count;
}

}  // namespace

std::int32_t PrepareFrameRun(ApplicationRecord& application, bool fadeIn) {
  FrameRecord& frame = *application.currentFrame;
  // The object-info count is 16-bit: it never turns negative.
  const auto needed =
      static_cast<std::int16_t>(std::min<std::int32_t>(1 + CountFrameObjectDefinitions(application), INT16_MAX));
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

}  // namespace qvx::player
