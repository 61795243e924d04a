#include <algorithm>
#include <cstdint>

#include "qvx/object_parts.h"
#include "runner/cycle/frame_run_steps.h"
#include "runner/cycle/player_input.h"
#include "runner/cycle/run_start_and_end.h"
#include "runner/definitions/object_definitions.h"
#include "runner/header/run_header_setup.h"
#include "runner/header/run_header_state.h"
#include "runner/persistence/position_file.h"
#include "shell/sound/sound_player.h"

namespace qvx::player {

namespace {

// Room in the object-info array for every definition the frame uses; the
// count is 16-bit, so it never turns negative.
void GrowObjectInfoCount(ApplicationRecord& application, FrameRecord& frame) {
  const auto needed =
      static_cast<std::int16_t>(std::min<std::int32_t>(1 + CountFrameObjectDefinitions(application), INT16_MAX));
  frame.objectInfoCount = std::max(frame.objectInfoCount, needed);
}

// A position chosen to be loaded at this frame's start: what a rejected
// file left behind is undone, and the frame starts as it would without.
bool LoadSavedPosition(ApplicationRecord& application, FrameRecord& frame, bool fadeIn) {
  GrowObjectInfoCount(application, frame);
  if (LoadPosition(application, INVALID_HANDLE_VALUE, nullptr)) {
    if (fadeIn && frame.runHeader) frame.runHeader->state->flags |= kRunFadingIn;
    return true;
  }
  StopSamplesAndMusic(application);
  if (frame.runHeader) EndRun(application, frame, false);
  return false;
}

}  // namespace

std::int32_t PrepareFrameRun(ApplicationRecord& application, bool fadeIn) {
  FrameRecord& frame = *application.currentFrame;
  if (application.positionFile && LoadSavedPosition(application, frame, fadeIn)) return 0;
  GrowObjectInfoCount(application, frame);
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
