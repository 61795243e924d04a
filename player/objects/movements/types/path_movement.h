// The path movement's routines that actions and the rest of the program
// reach besides its rows: sending the object to a named node, and
// shifting its path along when an action moves the object.
#pragma once

#include <cstdint>

#include "qvx/object_header.h"

namespace qvx::player {

// Restarts the object on the first node of that name (case ignored), from
// where it stands; nothing when none has it.
void JumpToPathNode(ObjectHeader* object, const wchar_t* name);
// Heads for the first node of that name and stops there; the name is kept
// and stops the object at every later arrival at such a node.
void MoveToPathNode(ObjectHeader* object, const wchar_t* name);

// The node the object was sent to by MoveToPathNode, as the number of the
// first node of that name; -1 for none. Setting it by number keeps that
// node's name as the target (-1 clears it); false for a number that is not
// one of the path's nodes, which leaves the target as it was.
std::int32_t PathTargetNode(ObjectHeader* object);
bool SetPathTargetNode(ObjectHeader* object, std::int32_t node);

// The object was moved by (dx, dy) from outside its movement: the
// segment's ends and the origin move with it.
void ShiftPath(ObjectHeader* object, std::int32_t dx, std::int32_t dy);

}  // namespace qvx::player
