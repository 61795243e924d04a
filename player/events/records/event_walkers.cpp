/*
 * Walks a frame's event parameters to hand its sounds and musics to a callback, or to gather its
 * frame options into one mask.
 */
#include "events/records/event_walkers.h"

#include "runner/data/unaligned.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kSoundBank = 2;
constexpr std::int32_t kMusicBank = 3;

}  // namespace

std::int32_t CountEventSoundUsage(FrameRecord& frame, BankItemRoutine callback, Word counts, Word arrays) {
  ForEachParameterOfEvents(EventsOf(frame), [&](std::int16_t code, std::byte* data, std::size_t) {
    if (IsSoundParameter(code)) {
      callback(reinterpret_cast<std::uint16_t*>(data), IsMusicParameter(code) ? kMusicBank : kSoundBank, counts, arrays);
    }
  });
  return 0;
}

void ScanEventsForFrameOptions(FrameRecord& frame) {
  // Cleared first, so a repeated scan keeps no bit from an earlier one.
  frame.collisionKinds = 0;
  ForEachParameterOfEvents(EventsOf(frame), [&](std::int16_t code, std::byte* data, std::size_t size) {
    if (code != kParameterFrameOption || size < sizeof(std::int16_t)) return;
    const auto option = Load<std::int16_t>(data);
    // The values 1 and 2 are the bits themselves: events holding both give 3.
    if (option == 1 || option == 2) frame.collisionKinds |= static_cast<std::uint32_t>(option);
  });
}

}  // namespace qvx::player
