// A path as the movement record stores it, read in place: a 10-byte
// header (node count, minimum and maximum speed, loop, reposition and
// reverse bytes), then nodes of their own sizes, each a segment with its
// speed, direction, offsets, unit steps, length, pause and name.
#pragma once

#include <cstdint>

#include "objects/movements/movement_types.h"
#include "runner/data/unaligned.h"

namespace qvx::player {

// Offsets in the path (from record byte 12).
inline constexpr std::size_t kPathStart = 12;
inline constexpr std::size_t kPathNodeCount = 0;
inline constexpr std::size_t kPathMinimumSpeed = 2;
inline constexpr std::size_t kPathMaximumSpeed = 4;
inline constexpr std::size_t kPathLoops = 6;
inline constexpr std::size_t kPathRepositions = 7;
inline constexpr std::size_t kPathReverses = 8;
inline constexpr std::size_t kPathHeaderSize = 10;

// Offsets in a node.
inline constexpr std::size_t kNodePreviousSize = 0;
inline constexpr std::size_t kNodeSize = 1;
inline constexpr std::size_t kNodeSpeed = 2;
inline constexpr std::size_t kNodeDirection = 3;
inline constexpr std::size_t kNodeDx = 4;
inline constexpr std::size_t kNodeDy = 6;
inline constexpr std::size_t kNodeXStep = 8;
inline constexpr std::size_t kNodeYStep = 10;
inline constexpr std::size_t kNodeLength = 12;
inline constexpr std::size_t kNodePause = 14;
inline constexpr std::size_t kNodeName = 16;

// The path of a record, null when the record is too short for one.
const std::uint8_t* PathOf(const MovementRecord& record);
// The nodes that lie whole in the record, in order, up to the stored
// count: a node whose size is below its 16-byte head or reaches past the
// record, or whose previous-size byte is not the size of the node before
// it, ends the path there.
std::int32_t CountPathNodes(const MovementRecord& record);

inline const std::uint8_t* FirstNode(const std::uint8_t* path) { return path + kPathHeaderSize; }
inline const std::uint8_t* NextNode(const std::uint8_t* node) { return node + node[kNodeSize]; }
// Node k of a path whose first k nodes were counted (k may be the count:
// the place after the last node, which is never read).
const std::uint8_t* NodeAt(const std::uint8_t* path, std::int32_t k);
// Node k - 1, for node k (0 < k <= nodes) of a path of `nodes` counted
// nodes: stepped back through the node's previous-size byte, except from
// the place after the last node, which is never read.
const std::uint8_t* NodeBefore(const std::uint8_t* path, const std::uint8_t* node, std::int32_t k,
                               std::int32_t nodes);

inline std::int32_t NodeField(const std::uint8_t* node, std::size_t offset) { return Load<std::int16_t>(node + offset); }

// The node's stored name in the application's width, zero-terminated;
// an empty name when the node holds none that ends inside it.
const void* NodeName(const std::uint8_t* node, bool wide);
// Whether the node's name equals `name`, without regard to case (8-bit
// names are widened through the system's ANSI code page).
bool NodeNameEquals(const std::uint8_t* node, bool wide, const wchar_t* name);
// The node's name widened to UTF-16 into `out` (room for kLongestNodeName
// units and the terminator); its length in units, 0 for none.
inline constexpr std::size_t kLongestNodeName = 256;
int WidenNodeName(const std::uint8_t* node, bool wide, wchar_t (&out)[kLongestNodeName + 1]);
// The first node, counted from the first, whose name equals `name`; -1.
std::int32_t FindNamedNode(const std::uint8_t* path, std::int32_t nodes, bool wide, const wchar_t* name);

}  // namespace qvx::player
