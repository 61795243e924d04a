// The event records and the evaluator: reading a megabyte of 8-bit events
// (some 4700 groups) as a frame's events chunk, which widens and validates
// them, beside what the fresh memory of its buffers alone costs;
// evaluating 1 + 2 * 3, and the heap blocks that asks for; 10 000 string
// concatenations of one cycle and the pool's release, with the pool's
// array kept from cycle to cycle.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "appdata/event_chunks.h"
#include "events/expressions/expression_evaluator.h"
#include "events/expressions/temporary_strings.h"
#include "events/expressions/value_conversions.h"
#include "events/expressions/value_operators.h"
#include "harness.h"
#include "player/comparison_bench.h"
#include "player/cycle_events_bench.h"
#include "player/dispatch_bench.h"
#include "player/global_values_bench.h"
#include "player/object_state_bench.h"
#include "player/special_object_bench.h"
#include "player/system_objects_bench.h"
#include "qvx/memory.h"
#include "support/counted_heap.h"
#include "runner/frames/frame_events.h"
#include "runner/header/run_header_state.h"

namespace {

using namespace qvx;
using namespace qvx::player;

// A group of the kinds most events have: a comparison, setting a value to
// an expression, setting a string to a string expression (about 220
// bytes stored).
tools::GroupSpec TypicalGroup(int n) {
  using namespace tools;
  RecordSpec condition = Record(-1, -28, {ComparisonParameter(23, 4, Tokens(L"1 + 2 * 3"))});
  condition.flags = kConditionEveryCycle;
  return GroupSpec{0,
                   {condition},
                   {Record(-1, 3, {ExpressionParameter(52, Tokens().Integer(n)), ExpressionParameter(22, Tokens(L"4 * 2"))}),
                    Record(-1, 19, {WordParameter(5, 2), ExpressionParameter(45, Tokens(L"\"Level \" + \"one\""))})}};
}

void LoadWidenValidate() {
  tools::EventsHeaderSpec events;
  events.groups = {TypicalGroup(0)};
  const std::size_t group = tools::WriteEvents(events, tools::StringWidth::Narrow).stored.size();
  events.groups.clear();
  events.groups.reserve((1 << 20) / group);
  for (std::size_t i = 0; i < (1 << 20) / group; ++i) events.groups.push_back(TypicalGroup(static_cast<int>(i)));
  const std::vector<std::uint8_t> chunk = tools::EncodeEventsChunk(events, tools::StringWidth::Narrow);
  ApplicationRecord application{};
  std::int32_t result = 0;
  std::uint32_t widened = 0;
  const double seconds = bench::FastestSeconds(
      [&] {
        FrameRecord frame{};
        result = ReadFrameEvents(application, frame, chunk);
        widened = frame.eventsSize;
        ResetFrameEventState(frame);
      },
      11);
  // The reader's two buffers are blocks of fresh memory, whose first touch
  // costs what it costs on the machine: the same bytes allocated and
  // written alone, for comparison.
  const std::size_t fresh = chunk.size() + widened;
  const double touching = bench::FastestSeconds(
      [&] {
        std::uint8_t* block = nullptr;
        if (!AllocateBlock(fresh, block, false)) return;
        std::memset(block, 1, fresh);
        bench::Keep(block[fresh / 2]);
        FreeBlock(block);
      },
      11);
  std::printf("events: %zu groups, %zu bytes of 8-bit events read, widened to %u and validated: %.2f ms%s\n",
              events.groups.size(), chunk.size(), widened, seconds * 1e3, result ? " (refused)" : "");
  std::printf("events: of which a fresh block of as many bytes takes, allocated and written alone: %.2f ms\n",
              touching * 1e3);
}

void Evaluate(RunHeader& header) {
  const std::vector<std::uint8_t> stream = tools::Tokens(L"1 + 2 * 3").Encode(tools::StringWidth::Wide);
  const auto* tokens = reinterpret_cast<const std::byte*>(stream.data());
  RunValue value{};
  const double seconds = bench::FastestSeconds([&] {
    value = EvaluateTokens(header, tokens, tokens + stream.size());
    bench::Keep(value);
  });
  long allocations = -1;
  {
    qvx::test::CountedHeap heap;
    if (heap.counting()) {
      for (int i = 0; i < 1000; ++i) value = EvaluateTokens(header, tokens, tokens + stream.size());
      allocations = heap.allocations();
    }
  }
  std::printf("events: 1 + 2 * 3 = %d: %.1f ns, heap blocks asked per evaluation: %s\n", value.integer, seconds * 1e9,
              allocations < 0 ? "not counted" : allocations == 0 ? "0" : std::to_string(allocations / 1000.0).c_str());
}

void Concatenations(EventState& state) {
  constexpr int kConcatenations = 10000;
  const wchar_t left[] = L"Score: ";
  const wchar_t right[] = L"12345";
  auto cycle = [&] {
    for (int i = 0; i < kConcatenations; ++i) {
      RunValue value = TextValue(left);
      ApplyOperator(state, kOperatorAdd, value, TextValue(right));
    }
    FreeTemporaryStrings(state);
  };
  cycle();
  wchar_t** const array = state.temporaryStrings;
  const std::int32_t capacity = state.temporaryCapacity;
  const double seconds = bench::FastestSeconds(cycle, 11);
  const bool stable = state.temporaryStrings == array && state.temporaryCapacity == capacity;
  std::printf("events: %d concatenations and their release: %.1f us per cycle; the pool's array of %d slots %s\n",
              kConcatenations, seconds * 1e6, capacity, stable ? "stays" : "moved");
}

}  // namespace

int wmain() {
  LoadWidenValidate();
  auto state = std::make_unique<RunHeaderState>();
  RunHeader header{};
  header.state = state.get();
  Evaluate(header);
  Concatenations(state->events);
  FreeEventState(state->events);
  SelectionAndDispatch();
  CycleEventsAndPreparation();
  CommonComparisons();
  SystemObjects();
  ObjectStateActions();
  GlobalValueForms();
  SpecialObject();
  return 0;
}
