// The display driver's brackets around a display pass: the frame surface
// (and the effect surface, when the frame draws through one) begin their
// rendering; at the end the effect surface is composed into the frame
// surface with the frame's effect, scaled to the window and letter-boxed
// on the full screen, and the sub-applications drawn into it are added.
#pragma once

#include "qvx/application_record.h"
#include "qvx/run_header.h"
#include "runner/frames/frame_record.h"

namespace qvx::player {

void BeginFrameRendering(const ApplicationRecord& application, FrameRecord& frame, bool clear);
void CompleteFrameSurface(const ApplicationRecord& application, FrameRecord& frame);

// The same for the run header's application and frame.
void BeginFrameRendering(RunHeader& header, bool clear);
void CompleteFrameSurface(RunHeader& header);

}  // namespace qvx::player
