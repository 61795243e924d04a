#include "runner/frames/frame_events.h"

#include <algorithm>
#include <cstring>

#include "events/records/event_validation.h"
#include "events/records/event_widening.h"
#include "qvx/errors.h"
#include "qvx/memory.h"
#include "runner/data/block_reader.h"
#include "runner/data/load_errors.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kTruncated = static_cast<std::int32_t>(LibErrorEndOfFile);
constexpr std::size_t kStoredQualifierSize = 4;
// The 16-bit 0 and -1 that close the chain behind the last block.
constexpr std::uint32_t kEventsEndSize = 4;

std::int32_t ReadEventsHeader(FrameRecord& frame, BlockReader& reader) {
  frame.maximumObjects = std::max(reader.I16(), kMinimumFrameObjects);
  frame.objectInfoCount = reader.I16();
  frame.players = reader.I16();
  for (std::int16_t& count : frame.conditionCounts) count = reader.I16();
  const std::int16_t qualifiers = reader.I16();
  if (!reader.ok()) return kTruncated;
  FreeBlock(frame.qualifiers);
  frame.qualifierCount = 0;
  if (qualifiers <= 0) return 0;
  if (!reader.Holds(static_cast<std::size_t>(qualifiers), kStoredQualifierSize)) return kTruncated;
  if (!AllocateBlock(static_cast<std::size_t>(qualifiers), frame.qualifiers)) return kErrorNotEnoughMemory;
  for (std::int16_t i = 0; i < qualifiers; ++i) {
    frame.qualifiers[i].qualifier = reader.U16();
    frame.qualifiers[i].kind = reader.U16();
  }
  frame.qualifierCount = qualifiers;
  return 0;
}

// "ERes": the buffer the event blocks are copied into, with room for the
// end words; a size the rest of the body cannot bring is refused before
// anything is allocated.
std::int32_t AllocateEvents(FrameRecord& frame, BlockReader& reader) {
  const std::uint32_t size = reader.U32();
  if (!reader.ok()) return kTruncated;
  if (size > reader.remaining()) return kErrorFile;
  FreeBlock(frame.events);
  frame.eventsSize = 0;
  if (!AllocateBlock(std::size_t{size} + kEventsEndSize, frame.events)) return kErrorNotEnoughMemory;
  frame.eventsSize = size + kEventsEndSize;
  return 0;
}

// "<<ER": the chain closed behind the last block, then widened for an
// application with 8-bit strings, then judged as the engine will hold it.
std::int32_t SettleEvents(const ApplicationRecord& application, FrameRecord& frame, std::uint32_t written) {
  if (!frame.events) return 0;
  const std::int16_t end[] = {0, -1};
  std::memcpy(frame.events + written, end, sizeof end);
  if (!application.wideStrings) {
    if (const std::int32_t code = WidenEventStrings(frame, written + kEventsEndSize, application.codePage)) return code;
  }
  return ValidateEvents({frame.events, frame.eventsSize}) ? 0 : kErrorFile;
}

}  // namespace

void ResetFrameEventState(FrameRecord& frame) {
  FreeBlock(frame.qualifiers);
  frame.qualifierCount = 0;
  FreeBlock(frame.events);
  frame.eventsSize = 0;
  frame.eventsPrepared = 0;
  frame.players = 0;
  frame.collisionKinds = 0;
}

std::int32_t ReadFrameEvents(const ApplicationRecord& application, FrameRecord& frame,
                             std::span<const std::uint8_t> body) {
  BlockReader reader(body);
  std::uint32_t written = 0;  // bytes of event groups copied so far
  for (;;) {
    const std::uint32_t marker = reader.U32();
    if (!reader.ok()) return kTruncated;
    switch (marker) {
      case kEventsHeaderMarker:
        if (const std::int32_t code = ReadEventsHeader(frame, reader)) return code;
        break;
      case kEventsSizeMarker:
        if (const std::int32_t code = AllocateEvents(frame, reader)) return code;
        written = 0;
        break;
      case kEventsBlockMarker: {
        const std::uint32_t size = reader.U32();
        if (!reader.ok()) return kTruncated;
        if (!frame.events || size > frame.eventsSize - kEventsEndSize - written) return kErrorFile;
        const std::span<const std::uint8_t> block = reader.Bytes(size);
        if (!reader.ok()) return kTruncated;
        std::memcpy(frame.events + written, block.data(), size);
        written += size;
        break;
      }
      case kEventsEndMarker:
        return SettleEvents(application, frame, written);
      default:
        break;  // not a marker: the next 4 bytes are read as one
    }
  }
}

}  // namespace qvx::player
