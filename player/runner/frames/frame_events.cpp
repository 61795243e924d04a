#include "runner/frames/frame_events.h"

#include <algorithm>

#include "qvx/errors.h"
#include "qvx/memory.h"
#include "runner/data/block_reader.h"
#include "runner/data/load_errors.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kTruncated = static_cast<std::int32_t>(LibErrorEndOfFile);
constexpr std::size_t kStoredQualifierSize = 4;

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

}  // namespace

void ResetFrameEventState(FrameRecord& frame) {
  FreeBlock(frame.qualifiers);
  frame.qualifierCount = 0;
  FreeBlock(frame.events);
  frame.eventsSize = 0;
  frame.players = 0;
}

std::int32_t ReadFrameEvents(FrameRecord& frame, std::span<const std::uint8_t> body) {
  BlockReader reader(body);
  bool sized = false;
  std::uint32_t room = 0;  // of the event groups announced, not yet brought
  for (;;) {
    const std::uint32_t marker = reader.U32();
    if (!reader.ok()) return kTruncated;
    switch (marker) {
      case kEventsHeaderMarker:
        if (const std::int32_t code = ReadEventsHeader(frame, reader)) return code;
        break;
      case kEventsSizeMarker:
        room = reader.U32();
        sized = true;
        break;
      case kEventsBlockMarker: {
        const std::uint32_t size = reader.U32();
        if (!reader.ok()) return kTruncated;
        if (!sized || size > room) return kErrorFile;
        if (!reader.Skip(size)) return kTruncated;
        room -= size;
        break;
      }
      case kEventsEndMarker:
        return 0;
      default:
        break;  // not a marker: the next 4 bytes are read as one
    }
  }
}

}  // namespace qvx::player
