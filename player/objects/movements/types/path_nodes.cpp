#include "objects/movements/types/path_nodes.h"

#include <windows.h>

#include <string>

namespace qvx::player {

namespace {

// The name of nodes without one: a zero unit of either width.
constexpr std::uint16_t kEmptyName = 0;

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

std::wstring WidenedName(const std::uint8_t* node, bool wide) {
  if (wide) {
    const std::size_t units = WideNameUnits(node);
    if (units == std::wstring::npos) return {};
    std::wstring name(units, L'\0');
    std::memcpy(name.data(), node + kNodeName, units * 2);
    return name;
  }
  const std::size_t bytes = NarrowNameBytes(node);
  if (bytes == std::string::npos || bytes == 0) return {};
  const auto* text = reinterpret_cast<const char*>(node + kNodeName);
  std::wstring name(bytes, L'\0');
  const int length = MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(bytes), name.data(), static_cast<int>(bytes));
  name.resize(static_cast<std::size_t>(length > 0 ? length : 0));
  return name;
}

}  // namespace

const std::uint8_t* PathOf(const MovementRecord& record) {
  return record.bytes && record.size >= kPathStart + kPathHeaderSize ? record.bytes + kPathStart : nullptr;
}

std::int32_t CountPathNodes(const MovementRecord& record) {
  const std::uint8_t* path = PathOf(record);
  if (!path) return 0;
  const std::int32_t stored = Load<std::uint16_t>(path + kPathNodeCount);
  std::size_t offset = kPathStart + kPathHeaderSize;
  std::int32_t count = 0;
  for (; count < stored; ++count) {
    if (offset + kNodeName > record.size) break;
    const std::size_t size = record.bytes[offset + kNodeSize];
    if (size < kNodeName || offset + size > record.size) break;
    offset += size;
  }
  return count;
}

const std::uint8_t* NodeAt(const std::uint8_t* path, std::int32_t k) {
  const std::uint8_t* node = FirstNode(path);
  for (std::int32_t i = 0; i < k; ++i) node = NextNode(node);
  return node;
}

const void* NodeName(const std::uint8_t* node, bool wide) {
  const std::size_t length = wide ? WideNameUnits(node) : NarrowNameBytes(node);
  return length == std::wstring::npos ? static_cast<const void*>(&kEmptyName) : node + kNodeName;
}

bool NodeNameEquals(const std::uint8_t* node, bool wide, const wchar_t* name) {
  const std::wstring own = WidenedName(node, wide);
  return CompareStringOrdinal(own.c_str(), static_cast<int>(own.size()), name, -1, TRUE) == CSTR_EQUAL;
}

std::int32_t FindNamedNode(const std::uint8_t* path, std::int32_t nodes, bool wide, const wchar_t* name) {
  const std::uint8_t* node = FirstNode(path);
  for (std::int32_t k = 0; k < nodes; ++k, node = NextNode(node)) {
    if (NodeNameEquals(node, wide, name)) return k;
  }
  return -1;
}

}  // namespace qvx::player
