/*
 * Ends the frame's current run and starts a new one in place, with sounds stopped and scrolling
 * back at the origin.
 */
#include "objects/extension_manager.h"
#include "runner/cycle/frame_run_steps.h"
#include "runner/cycle/next_frame.h"
#include "runner/cycle/player_input.h"
#include "runner/cycle/run_start_and_end.h"
#include "runner/header/run_header_setup.h"
#include "runner/header/run_header_state.h"
#include "shell/sound/sound_player.h"

namespace qvx::player {

std::int32_t RestartFrameRun(ApplicationRecord& application, FrameRecord& frame) {
  StopSamplesAndMusic(application);
  if (frame.runHeader) EndRun(application, frame, true);
  frame.scrollX = frame.scrollY = frame.drawnScrollX = frame.drawnScrollY = 0;
  // Either failure becomes kEndQuit, which RunFrameCycle passes on as the frame's end code.
  if (CreateRunHeader(application)) return kEndQuit;
  RunHeader& header = *frame.runHeader;
  // The false stands where PrepareFrameRun passes fadeIn: a restart plays no transition.
  if (StartRun(application, frame, false, kRedrawLayersOnRestart)) return kEndQuit;
  NotifyExtensionsStartFrame(application, application.currentFrameIndex);
  InitRunHeader(header);
  if (header.state->mouseControlledPlayers) EnterMouseControlMode(header);
  header.state->endParameter = 0;
  return 0;
}

}  // namespace qvx::player
