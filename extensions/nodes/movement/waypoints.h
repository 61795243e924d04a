// The waypoint text of "Move a Node: %0 with waypoints: %1, ...": groups
// "x,y,z" separated by "|". A group with fewer than two commas adds no
// point; in one with more, the third number ends at the third comma and the
// rest of the group is ignored; text that is no number reads as 0.
#pragma once

#include <vector>

#include "nodes/node_definition.h"

namespace qvx::nodes::movement {

// Appends the text's points in order; a null text has none.
void ParseWaypoints(const char* text, std::vector<Vector3>& points);

}  // namespace qvx::nodes::movement
