// Nested event groups switched on and off by the events. A group is a
// start marker, the groups inside it, then an end marker; its definition
// flags tell whether it was deactivated itself (kDefinitionInactive) or
// lies inside an inactive group (kDefinitionInsideInactive), and every
// group it holds carries kGroupInactive while it is off. The walks keep a
// depth count rather than recurse, so that no nesting deepens the stack,
// and a start marker without its end ends them at the end of the chain.
#pragma once

#include <cstddef>
#include <span>

#include "qvx/run_header.h"

namespace qvx::player {

// The group-start marker that a group reference (a code-39 parameter, its
// head first, lying in the frame's events) aims at, or null.
std::byte* ReferencedGroup(RunHeader& header, const std::byte* parameter);

// The start marker at `offset`: deactivating disables it and what it holds,
// but the groups inside it that were already off keep their own state;
// activating enables it and the groups inside it that were not deactivated
// themselves (nothing while an enclosing group is off), and clears the
// once-after-activation mark of the groups it enables.
void DeactivateNestedGroup(std::span<std::byte> events, std::size_t offset);
void ActivateNestedGroup(std::span<std::byte> events, std::size_t offset);

}  // namespace qvx::player
