// Written events damaged at the fields the runtime trusts: lying sizes and
// counts, cut streams, missing end tokens, unterminated strings, references
// aimed elsewhere. Every copy is read from memory that ends at a no-access
// page, and every step after reading (widening, validating, the walkers,
// evaluating every expression) runs on such copies: a refusal is the
// reader's error, never a crash, a hang or a leak.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

#include "appdata/data_mutators.h"
#include "events/event_groups.h"
#include "events/expressions/temporary_strings.h"
#include "events/records/event_validation.h"
#include "events/records/event_walkers.h"
#include "events/records/event_widening.h"
#include "player/events/events_fixture.h"
#include "qvx/errors.h"
#include "qvx/memory.h"
#include "runner/data/load_errors.h"
#include "support/guarded_memory.h"
#include "support/heap_blocks.h"

namespace qvx::tools {
namespace {

int EventCorpusSize() {
  const char* size = std::getenv("QVX_CORPUS_SIZE");
  return size ? std::atoi(size) : 3000;
}

std::unique_ptr<test::GuardedBlock> Guarded(const void* data, std::size_t size) {
  auto block = std::make_unique<test::GuardedBlock>(size);
  if (size) std::memcpy(block->data(), data, size);
  return block;
}

std::span<std::byte> Span(const test::GuardedBlock& block) {
  return {reinterpret_cast<std::byte*>(block.data()), block.size()};
}

qvx::Word QVX_STDCALL CountNothing(std::uint16_t* number, std::int32_t, qvx::Word, qvx::Word) { return *number; }

// Everything that walks accepted events, over a guarded copy of them.
void WalkAccepted(test::EventStateFixture& evaluator, const FrameRecord& frame) {
  const auto copy = Guarded(frame.events, frame.eventsSize);
  const std::span<std::byte> events = Span(*copy);
  ASSERT_TRUE(player::ValidateEvents(events));
  FrameRecord view{};
  view.events = events.data();
  view.eventsSize = static_cast<std::uint32_t>(events.size());
  player::WalkEventFileParameters(events, [](wchar_t* path, std::size_t units) {
    ASSERT_LT(std::wcslen(path), units);
  });
  player::CountEventSoundUsage(view, CountNothing, 0, 0);
  player::ScanEventsForFrameOptions(view);
  player::ForEachParameterOfEvents(events, [&](std::int16_t code, std::byte* data, std::size_t) {
    if (player::IsExpressionParameter(code)) {
      player::EvaluateParameterExpression(evaluator.header, data - player::kParameterHeaderSize);
      ASSERT_EQ(evaluator.events().level, 0);
    }
  });
  player::ResetEventGroupsForRun(events);
  player::FreeTemporaryStrings(evaluator.events());
}

// The stored chain as read without widening (an 8-bit chain is refused,
// but its buffer stays), widened and validated from guarded copies.
void WidenAndValidateRaw(std::span<const std::uint8_t> chunk) {
  const auto raw = test::ReadEventsChunk(chunk, StringWidth::Wide);
  if (!raw->frame.events) return;
  const auto copy = Guarded(raw->frame.events, raw->frame.eventsSize);
  player::ValidateEvents(Span(*copy));
  std::byte* widened = nullptr;
  std::uint32_t size = 0;
  if (player::WidenEvents(Span(*copy), 0, widened, size) != 0) return;
  const auto widenedCopy = Guarded(widened, size);
  FreeBlock(widened);
  player::ValidateEvents(Span(*widenedCopy));
}

// Reads one copy as an application of the width holds it, and walks it
// when it is accepted; false when it is refused.
bool CheckCopy(test::EventStateFixture& evaluator, const std::vector<std::uint8_t>& data, StringWidth width) {
  static const std::set<std::int32_t> kRefusals = {player::kErrorFile, player::kErrorNotEnoughMemory,
                                                   static_cast<std::int32_t>(LibErrorEndOfFile)};
  const auto body = Guarded(data.data(), data.size());
  const std::span<const std::uint8_t> chunk(body->data(), data.size());
  const auto loaded = test::ReadEventsChunk(chunk, width);
  if (loaded->result == 0 && loaded->frame.events) WalkAccepted(evaluator, loaded->frame);
  EXPECT_TRUE(loaded->result == 0 || kRefusals.count(loaded->result)) << "result " << loaded->result;
  if (width == StringWidth::Narrow) WidenAndValidateRaw(chunk);
  return loaded->result == 0;
}

TEST(MalformedData, WrittenEventsAreRefusedCleanly) {
  test::EventStateFixture evaluator;
  // Once through every path first: what is made on first use stays.
  for (StringWidth width : {StringWidth::Narrow, StringWidth::Wide}) {
    const WrittenEvents written = WriteEvents(test::EveryLayoutEvents(), width);
    ASSERT_TRUE(CheckCopy(evaluator, written.chunk, width)) << "the source itself is sound";
    ASSERT_FALSE(CheckCopy(evaluator, Truncated(written.chunk, written.chunk.size() - 1), width));
  }
  int refused = 0;
  int total = 0;
  const int before = test::BusyHeapBlocks();
  for (StringWidth width : {StringWidth::Narrow, StringWidth::Wide}) {
    const WrittenEvents written = WriteEvents(test::EveryLayoutEvents(), width);
    DataMutator mutator(written.chunk, written.sites, width == StringWidth::Wide ? 38 : 83);
    for (int n = 0; n < EventCorpusSize(); ++n, ++total) {
      const bool accepted = CheckCopy(evaluator, mutator.Next(), width);
      if (!accepted) ++refused;
      if (HasFailure()) FAIL() << "damaged copy " << n;
    }
  }
  // Blocks of the process's other threads come and go meanwhile; what any
  // kind of copy left behind would number in the hundreds.
  EXPECT_LE(test::BusyHeapBlocks(), before + 16) << "nothing leaks";
  EXPECT_GT(refused, total / 2) << "the damage reaches the checks";
  std::printf("[ corpus   ] %d of %d damaged copies refused\n", refused, total);
}

}  // namespace
}  // namespace qvx::tools
