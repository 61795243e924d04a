/*
 * Packs the way a frame's run ended into one 32-bit code and turns that code into the
 * application's next state and frame. MakeEndCode puts the request below its parameter;
 * ChooseNextFrame switches on the request and has JumpTarget resolve a jump. The indexes of next,
 * previous and jump requests meet one range check at the end.
 */
#include "runner/cycle/next_frame.h"

namespace qvx::player {

std::int32_t MakeEndCode(std::int16_t request, std::int32_t parameter) {
  const std::uint16_t low = request > kEndApplication ? static_cast<std::uint16_t>(kEndQuit)
                                                      : static_cast<std::uint16_t>(request);
  // A jump to index 5 is request 3 with parameter 0x8005, packed as 0x80050003.
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(parameter) << 16) | low);
}

namespace {

std::int32_t JumpTarget(const ApplicationRecord& application, std::uint16_t parameter) {
  const std::int32_t current = application.currentFrameIndex;
  if (parameter & kJumpToIndex) {
    const std::int32_t last = application.header.frameCount - 1;
    const std::int32_t index = parameter & 0x7FFF;
    // With no frames, last is -1 and the result 0, which the caller's range check turns into
    // quitting.
    return index > last ? (last < 0 ? 0 : last) : index;
  }
  if (parameter >= application.frameHandleCount || !application.frameHandles) return current + 1;
  const std::uint16_t handle = application.frameHandles[parameter];
  return handle == kNoFrameHandle ? current + 1 : handle;
}

}  // namespace

NextFrame ChooseNextFrame(const ApplicationRecord& application, std::int32_t endCode) {
  NextFrame next{ApplicationQuitting, application.nextFrameIndex};
  if (application.header.flags2 & kHeaderOneFrameOnly) return next;
  const std::int32_t current = application.currentFrameIndex;
  switch (static_cast<std::int16_t>(endCode & 0xFFFF)) {
    case kEndNextFrame:
      next = {ApplicationEnteringFrame, current + 1};
      break;
    case kEndPreviousFrame:
      next = {ApplicationEnteringFrame, current > 0 ? current - 1 : 0};
      break;
    case kEndJump:
      next = {ApplicationEnteringFrame, JumpTarget(application, static_cast<std::uint16_t>(endCode >> 16))};
      break;
    case kEndRestartApplication:
      // Returns past the range check, so the start index is taken as it is.
      return {ApplicationStarting, application.startFrameIndex};
    default:
      return next;
  }
  if (next.index < 0 || next.index >= application.header.frameCount) next.state = ApplicationQuitting;
  return next;
}

}  // namespace qvx::player
