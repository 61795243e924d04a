/*
 * Drives the events of one game cycle by handing prepared lists to EvaluateEventList in a fixed
 * order. RunCycleEvents drains the deferred queue last, so whatever the earlier lists queued still
 * runs in the same cycle. A start-of-frame list that runs during a fade-in sets
 * startOfFrameInFade, and the first later pass that finds such a list again reads it to hold back
 * the actions already done.
 */
#include "events/evaluation/cycle_events.h"

#include "events/evaluation/deferred_events.h"
#include "events/evaluation/event_evaluation.h"
#include "events/evaluation/named_timers.h"
#include "events/event_groups.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

inline constexpr std::int32_t kStartOfFrame = 1;  // storyboard condition -1
inline constexpr std::int32_t kTimerEveryCycle = 2;
inline constexpr std::int32_t kTimerAlways = 1;

// Sets (or clears) the suppressed flag of every action of the list's groups
// that found an object when it ran.
void SuppressActionsThatRan(RunHeader& header, const std::int32_t* list, bool suppress) {
  std::byte* buffer = header.state->events.eventBuffer;
  for (; list[0] != -1; list += 2) {
    std::byte* at = buffer + list[0];
    // The size is stored negated, so a stored -40 gives 40 bytes. An OR group comes up once per
    // pair, which does no harm because setting or clearing the flag twice gives the same result.
    const EventGroupView group{at, static_cast<std::size_t>(-static_cast<std::int32_t>(Load<std::int16_t>(at)))};
    ForEachEventRecord(group, [&](const EventRecordView& record) {
      if (record.condition) return;
      auto flags = static_cast<std::uint8_t>(record.at[kRecordFlags]);
      if (flags & kActionFoundNoObject) return;
      flags = suppress ? flags | kActionSuppressed : flags & ~kActionSuppressed;
      record.at[kRecordFlags] = static_cast<std::byte>(flags);
    });
  }
}

}  // namespace

void RunEventLoopPass(RunHeader& header) {
  EventState& state = header.state->events;
  const std::int32_t* startOfFrame = nullptr;
  if (header.state->flags & kRunFadingIn) {
    if (TakeSystemEventList(header, kStoryboardKind, kStartOfFrame, startOfFrame)) {
      EvaluateEventList(header, startOfFrame, 0);
      state.startOfFrameInFade = 1;
    }
    return;
  }
  EvaluateEventList(header, state.timerList, 1);
  // Taking the list clears its table entry, so this branch is entered again only once the entry
  // has been refilled.
  if (TakeSystemEventList(header, kStoryboardKind, kStartOfFrame, startOfFrame)) {
    if (state.startOfFrameInFade) {
      SuppressActionsThatRan(header, startOfFrame, true);
      EvaluateEventList(header, startOfFrame, 0);
      // The flag must come off again, or these actions would stay held back in later runs.
      SuppressActionsThatRan(header, startOfFrame, false);
      state.startOfFrameInFade = 0;
    } else {
      EvaluateEventList(header, startOfFrame, 0);
    }
  }
  EvaluateEventList(header, SystemEventList(header, kTimerObjectKind, kTimerEveryCycle), 0);
  EvaluateEventList(header, SystemEventList(header, kTimerObjectKind, kTimerAlways), 0);
}

void RunCycleEvents(RunHeader& header) {
  RunEventLoopPass(header);
  RunTimerEvents(header);
  EventState& state = header.state->events;
  if (!(header.state->flags & kRunFadingIn)) EvaluateEventList(header, state.everyCycleList, 0);
  if (state.deferredHead) RunDeferredEvents(header);
}

}  // namespace qvx::player
