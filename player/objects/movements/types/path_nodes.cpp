/*
 * Reads path nodes in place from a movement record and counts, steps through and looks them up
 * without copying the path. The other routines rely on CountPathNodes: it checks node sizes
 * against the record, while NodeAt, NodeBefore and the name routines follow the size bytes
 * unchecked. A name lookup goes from FindNamedNode through NodeNameEquals to WidenNodeName, so
 * 8-bit and wide names are both compared as UTF-16.
 */
#include "objects/movements/types/path_nodes.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace qvx::player {

namespace {

// The name of nodes without one: a zero unit of either width.
constexpr std::uint16_t kEmptyName = 0;

// Units before the terminator, or npos when none lies inside the node. The node's size must be at
// least 16, or the subtraction wraps; a node of 21 bytes has 5 name bytes, so two units are looked
// at and the odd byte is left.
std::size_t WideNameUnits(const std::uint8_t* node) {
  const std::size_t bytes = node[kNodeSize] - kNodeName;
  for (std::size_t i = 0; i + 1 < bytes; i += 2) {
    if (Load<std::uint16_t>(node + kNodeName + i) == 0) return i / 2;
  }
  return std::wstring::npos;
}

std::size_t NarrowNameBytes(const std::uint8_t* node) {
  const std::size_t bytes = node[kNodeSize] - kNodeName;
  for (std::size_t i = 0; i < bytes; ++i) {
    if (node[kNodeName + i] == 0) return i;
  }
  return std::string::npos;
}

}  // namespace

// A node is at most 255 bytes: its name, of either width, widens into
// fewer units than kLongestNodeName.
int WidenNodeName(const std::uint8_t* node, bool wide, wchar_t (&out)[kLongestNodeName + 1]) {
  out[0] = 0;
  if (wide) {
    const std::size_t units = WideNameUnits(node);
    if (units == std::wstring::npos) return 0;
    std::memcpy(out, node + kNodeName, units * 2);
    out[units] = 0;
    return static_cast<int>(units);
  }
  const std::size_t bytes = NarrowNameBytes(node);
  // A zero length is turned away here because MultiByteToWideChar fails on it.
  if (bytes == std::string::npos || bytes == 0) return 0;
  const auto* text = reinterpret_cast<const char*>(node + kNodeName);
  const int length = MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(bytes), out, static_cast<int>(bytes));
  out[length > 0 ? length : 0] = 0;
  return length > 0 ? length : 0;
}

const std::uint8_t* PathOf(const MovementRecord& record) {
  return record.bytes && record.size >= kPathStart + kPathHeaderSize ? record.bytes + kPathStart : nullptr;
}

std::int32_t CountPathNodes(const MovementRecord& record) {
  const std::uint8_t* path = PathOf(record);
  if (!path) return 0;
  const std::int32_t stored = Load<std::uint16_t>(path + kPathNodeCount);
  std::size_t offset = kPathStart + kPathHeaderSize;
  std::size_t previous = 0;
  std::int32_t count = 0;
  for (; count < stored; ++count) {
    // The 16-byte head must lie inside the record before the size byte in it is read.
    if (offset + kNodeName > record.size) break;
    const std::size_t size = record.bytes[offset + kNodeSize];
    if (size < kNodeName || offset + size > record.size) break;
    // Walks back go through this byte: where it does not name the node
    // before, the path ends.
    if (count > 0 && record.bytes[offset + kNodePreviousSize] != previous) break;
    previous = size;
    offset += size;
  }
  return count;
}

const std::uint8_t* NodeAt(const std::uint8_t* path, std::int32_t k) {
  const std::uint8_t* node = FirstNode(path);
  for (std::int32_t i = 0; i < k; ++i) node = NextNode(node);
  return node;
}

const std::uint8_t* NodeBefore(const std::uint8_t* path, const std::uint8_t* node, std::int32_t k,
                               std::int32_t nodes) {
  // The place after the last node has no previous-size byte, so k == nodes walks from the first
  // node instead: with 3 nodes, k = 3 takes two steps to node 2.
  if (k > 0 && k < nodes) return node - node[kNodePreviousSize];
  return NodeAt(path, k - 1);
}

const void* NodeName(const std::uint8_t* node, bool wide) {
  const std::size_t length = wide ? WideNameUnits(node) : NarrowNameBytes(node);
  // npos is the largest size_t for both string types, so one comparison serves either width.
  return length == std::wstring::npos ? static_cast<const void*>(&kEmptyName) : node + kNodeName;
}

bool NodeNameEquals(const std::uint8_t* node, bool wide, const wchar_t* name) {
  wchar_t own[kLongestNodeName + 1];
  const int length = WidenNodeName(node, wide, own);
  return CompareStringOrdinal(own, length, name, -1, TRUE) == CSTR_EQUAL;
}

std::int32_t FindNamedNode(const std::uint8_t* path, std::int32_t nodes, bool wide, const wchar_t* name) {
  const std::uint8_t* node = FirstNode(path);
  for (std::int32_t k = 0; k < nodes; ++k, node = NextNode(node)) {
    if (NodeNameEquals(node, wide, name)) return k;
  }
  return -1;
}

}  // namespace qvx::player
