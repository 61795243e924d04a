#include "shell/frame_run.h"

#include "shell/pending_steps.h"

namespace qvx::player {

namespace {
FrameRun* g_frameRun = nullptr;
}  // namespace

FrameRun& CurrentFrameRun() { return g_frameRun ? *g_frameRun : PendingFrameRun(); }

ScopedFrameRun::ScopedFrameRun(FrameRun& run) : previous_(g_frameRun) { g_frameRun = &run; }

ScopedFrameRun::~ScopedFrameRun() { g_frameRun = previous_; }

}  // namespace qvx::player
