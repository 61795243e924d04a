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

// Every layout at once, in groups of every shape (an empty one, an OR
// group, a nested group a reference aims at).
inline tools::EventsHeaderSpec EveryLayoutEvents() {
  using namespace tools;
  using namespace player;
  PositionSpec position;
  position.parent = 4;
  position.x = -20;
  position.y = 30;
  position.direction = 8;
  position.frameInstance = 2;
  const Tokens tokens = Tokens(L"-(1 + 2.5) * 3 mod 2 + \"x\"").Operator(kOperatorAdd).Object(2, 81, 6, {1, 0});
  RecordSpec condition = Record(2, -14, {ObjectParameter(6, 2), ComparisonParameter(23, 2, tokens)});
  condition.flags = kConditionEveryCycle;
  condition.handledKey = 3;
  const RecordSpec start = Record(-1, EventNumber(kGroupStartCode), {GroupDefinitionParameter(1, 1, L"Level", L"", 9)});
  const RecordSpec end = Record(-1, EventNumber(kGroupEndCode));
  const RecordSpec actions[] = {
      Record(-2, 4, {SoundParameter(6, 1, 0, L"Boom"), SoundParameter(36, 2, 1, L"Theme")}),
      Record(-1, 20, {ProgramParameter(1, L"C:\\Tools\\edit.exe", L"readme.txt"), FileNameParameter(63, L"notes")}),
      Record(-1, 22, {GroupReferenceParameter(1), TextParameter(3, L"Name"), StringParameter(L"Plain")}),
      Record(2, 80, {PositionParameter(21, position), ShortStringParameter(-1, L"Here"), CounterParameter(5, 5)}),
      Record(-1, 19, {ExpressionParameter(59, Tokens(L"2")), ExpressionParameter(45, Tokens(L"\"ab\" + \"cd\""))}),
      Record(-1, 21, {ValueComparisonParameter(1000, 5), FrameOptionParameter(2), WordParameter(29, 0xFF)}),
      Record(-1, 23, {RawParameter(55, {1, 2, 3, 4}), FileNameParameter(40, L"C:\\Data\\a.bin")}),
  };
  EventsHeaderSpec events;
  events.groups = {GroupSpec{0, {condition}, {actions[0], actions[1]}}, GroupSpec{0, {start}, {}},
                   GroupSpec{0x0400, {Record(-1, -1)}, {actions[2], actions[3], actions[4]}},
                   GroupSpec{0, {}, {}}, GroupSpec{0, {Record(-4, -3)}, {actions[5], actions[6]}},
                   GroupSpec{0, {end}, {}}};
  return events;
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
