// The walks other parts of the program make over a frame's validated
// events: every parameter in chain order (groups, their conditions then
// actions, each record's parameters in stored order), skipping nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "events/event_groups.h"
#include "qvx/edit_data_items.h"
#include "runner/frames/frame_record.h"

namespace qvx::player {

// Calls `visit(code, data, dataSize)` for every parameter of the buffer.
template <typename Visit>
void ForEachParameterOfEvents(std::span<std::byte> events, Visit&& visit) {
  ForEachEventGroup(events, [&](const EventGroupView& group) {
    ForEachEventRecord(group, [&](const EventRecordView& record) { ForEachEventParameter(record, visit); });
  });
}

inline std::span<std::byte> EventsOf(const FrameRecord& frame) {
  return frame.events ? std::span<std::byte>(frame.events, frame.eventsSize) : std::span<std::byte>();
}

// Calls `visit(path, units)` for the text of every parameter naming a file
// (a program's path, a file name), a zero-terminated string in a field of
// that many units, which the visit may rewrite within the field.
template <typename Visit>
void WalkEventFileParameters(std::span<std::byte> events, Visit&& visit) {
  ForEachParameterOfEvents(events, [&](std::int16_t code, std::byte* data, std::size_t) {
    const StringField* field = code == kParameterProgram ? &kProgramPath : IsFileNameParameter(code) ? &kFileName : nullptr;
    if (field) visit(reinterpret_cast<wchar_t*>(data + field->at - kParameterHeaderSize), field->units);
  });
}

// The frame's sounds (bank 2: codes 6 and 35) and musics (bank 3: codes 7
// and 36) for the bank step: callback(data, bank, counts, arrays), data
// being the parameter's data, whose first word is the item's number.
// Returns 0.
std::int32_t CountEventSoundUsage(FrameRecord& frame, BankItemRoutine callback, Word counts, Word arrays);

// The frame's event option word (FrameRecord::collisionKinds), cleared,
// then bit 0 set for every frame-option parameter (code 43) holding 1 and
// bit 1 for every one holding 2.
void ScanEventsForFrameOptions(FrameRecord& frame);

}  // namespace qvx::player
