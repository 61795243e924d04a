// What the event tests share: written events read back through the
// frame's events reader as an application of either string width holds
// them, and a run header whose event state evaluates token streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "appdata/event_chunks.h"
#include "events/event_state.h"
#include "events/expressions/expression_evaluator.h"
#include "qvx/application_record.h"
#include "runner/frames/frame_events.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"

namespace qvx::test {

using Bytes = std::vector<std::uint8_t>;

// A frame record whose events the reader filled, freed with it.
struct LoadedEvents {
  LoadedEvents() = default;
  LoadedEvents(const LoadedEvents&) = delete;
  LoadedEvents& operator=(const LoadedEvents&) = delete;
  ~LoadedEvents() { player::ResetFrameEventState(frame); }

  std::int32_t result = 0;
  FrameRecord frame{};

  std::span<std::byte> buffer() const {
    return frame.events ? std::span<std::byte>(frame.events, frame.eventsSize) : std::span<std::byte>();
  }
  // The buffer's bytes up to `size`.
  Bytes Prefix(std::size_t size) const {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame.events);
    return frame.events ? Bytes(bytes, bytes + std::min<std::size_t>(size, frame.eventsSize)) : Bytes();
  }
};

inline std::unique_ptr<LoadedEvents> ReadEventsChunk(std::span<const std::uint8_t> chunk, tools::StringWidth width,
                                                     std::uint32_t codePage = 0) {
  ApplicationRecord application{};
  application.wideStrings = width == tools::StringWidth::Wide;
  application.codePage = codePage;
  auto loaded = std::make_unique<LoadedEvents>();
  loaded->result = player::ReadFrameEvents(application, loaded->frame, chunk);
  return loaded;
}

inline std::unique_ptr<LoadedEvents> ReadEvents(const tools::EventsHeaderSpec& events, tools::StringWidth width) {
  return ReadEventsChunk(tools::EncodeEventsChunk(events, width), width);
}

// A run header with nothing but its program-side state, for the evaluator.
class EventStateFixture {
 public:
  EventStateFixture() : state_(std::make_unique<RunHeaderState>()) { header.state = state_.get(); }
  ~EventStateFixture() { player::FreeEventState(state_->events); }

  EventState& events() { return state_->events; }

  // The written stream evaluated as a parameter's expression.
  RunValue Evaluate(const tools::Tokens& tokens) {
    const Bytes bytes = tokens.Encode(tools::StringWidth::Wide);
    stream_.assign(reinterpret_cast<const std::byte*>(bytes.data()),
                   reinterpret_cast<const std::byte*>(bytes.data()) + bytes.size());
    return player::EvaluateTokens(header, stream_.data(), stream_.data() + stream_.size());
  }

  RunHeader header{};

 private:
  std::unique_ptr<RunHeaderState> state_;
  std::vector<std::byte> stream_;  // kept: string results point into it
};

}  // namespace qvx::test
