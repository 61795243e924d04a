// The event engine's state in a frame's run header (RunHeaderState::events):
// made zero-filled with the run header, which is the state every field
// starts from, and given back by FreeEventState when the header is freed.
// Each part of the engine keeps its fields here, grouped by concern; keep
// the record trivially constructible.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "qvx/run_value.h"

namespace qvx::player {

// The evaluator's levels: one value slot and one pending operator each.
inline constexpr std::int32_t kExpressionLevels = 256;

}  // namespace qvx::player

struct EventState {
  // The expression evaluator (events/expressions/expression_evaluator.h).
  // The token being read, and where the stream being read ends: from
  // there on every read gives the end token.
  const std::byte* token;
  const std::byte* tokenEnd;
  std::int32_t level;  // the current level
  // The level the evaluation of the stream being read started from, and
  // whether it needed more levels than there are.
  std::int32_t streamLevel;
  std::uint8_t levelsExhausted;
  // Slot n holds the value of level n (all zero: integer 0); the pending
  // operator of level n combines slots n and n + 1 (0: none).
  RunValue values[qvx::player::kExpressionLevels];
  std::uint32_t pendingOperators[qvx::player::kExpressionLevels];

  // The strings expressions and services made in this frame cycle
  // (events/expressions/temporary_strings.h).
  wchar_t** temporaryStrings;
  std::int32_t temporaryCount;
  std::int32_t temporaryCapacity;
};

static_assert(std::is_trivially_default_constructible_v<EventState>, "made zero-filled with the run header");

namespace qvx::player {

// Gives back what the state holds (the run header's record itself stays).
void FreeEventState(EventState& state);

}  // namespace qvx::player
