// Named loops: the run header's list of the loop names a frame's events
// use (an entry per name, compared without regard to case, with its stop
// flag and current index), and what preparation links to each start-loop
// action whose name is a constant: the groups whose on-loop condition
// names the same loop (NamedLoopGroups), numbered from 1 in the action's
// first parameter.
#pragma once

#include <cstdint>
#include <span>

#include "events/event_state.h"
#include "qvx/run_header.h"

namespace qvx::player {

inline constexpr std::uint16_t kLoopStopRequested = 0x0001;

struct NamedLoop {
  wchar_t* name;  // owned
  std::uint16_t flags;
  std::int32_t index;
};

struct NamedLoopGroups {
  std::int32_t* groups;  // {group offset, has-OR} pairs, ended by -1
  std::int32_t capacity;  // in pairs
  std::int32_t count;
  const wchar_t* name;  // in the start-loop action's parameter
  std::int32_t slowPath;  // some group holds an OR separator
  std::int32_t loopIndex;  // in the named-loop list
};

// The entry of that name, appended (index 0, flags 0) when there is none;
// false when it could not be added.
bool FindOrAddLoopName(EventState& state, const wchar_t* name, std::int32_t& index);
void FreeLoopNames(EventState& state);
void FreeNamedLoopGroups(EventState& state);

// The text of an expression parameter's stream when it is one string
// constant (the data holds a 16-bit word, then the tokens), else null.
const wchar_t* ConstantName(std::byte* data, std::size_t size);

// Links the frame's start-loop actions (special 14) and on-loop conditions
// (special -16) that name their loop by a constant; on-loop conditions that
// compute their name set the loops-unresolved flag. False when memory ran out.
bool LinkNamedLoops(RunHeader& header, std::span<std::byte> events);

}  // namespace qvx::player
