/*
 * Lays out a transition as a fixed record of 32-bit values, then the encoded library name and the
 * raw parameters, with offsets in the record pointing at both.
 */
#include "appdata/transition_records.h"

#include "runner/frames/transition_records.h"

namespace qvx::tools {

std::vector<std::uint8_t> EncodeTransition(StringWidth width, const TransitionSpec& transition) {
  const std::vector<std::uint8_t> name = EncodeString(width, transition.library);
  const auto nameAt = static_cast<std::uint32_t>(player::kTransitionRecordSize);
  // Both offsets count from the record's start: a name of 16 bytes puts the parameters at 32 + 16
  // = 48.
  const auto parametersAt = static_cast<std::uint32_t>(nameAt + name.size());
  std::vector<std::uint8_t> bytes;
  AppendValue(bytes, std::uint32_t{0});
  AppendValue(bytes, transition.identifier);
  AppendValue(bytes, transition.duration);
  // The flag tells black from no colour, as both store 0 in the next value.
  AppendValue(bytes, transition.colour ? player::kTransitionHasColour : 0u);
  AppendValue(bytes, static_cast<std::uint32_t>(transition.colour.value_or(0)));
  AppendValue(bytes, nameAt);
  AppendValue(bytes, parametersAt);
  AppendValue(bytes, static_cast<std::uint32_t>(transition.parameters.size()));
  bytes.insert(bytes.end(), name.begin(), name.end());
  bytes.insert(bytes.end(), transition.parameters.begin(), transition.parameters.end());
  return bytes;
}

}  // namespace qvx::tools
