// The alterable values and strings of an object, with their initial
// contents from the definition's property block.
#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#include "events/expressions/owned_values.h"
#include "objects/object_sprites.h"
#include "qvx/memory.h"
#include "qvx/object_definition.h"
#include "qvx/object_parts.h"
#include "qvx/run_value.h"
#include "runner/data/block_reader.h"
#include "runner/data/unaligned.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kAlterableValues = 26;
// Second flag word: the values block holds the alterable flags after the values.
constexpr std::uint16_t kPropertiesHaveAlterableFlags = 0x80;

// The property block's own bytes: it is one block of the library's heap.
BlockReader PropertyReader(const std::uint8_t* properties) {
  return BlockReader(properties, GetMemorySize(properties));
}

wchar_t* CopyOfText(std::u16string_view text) {
  wchar_t* copy = nullptr;
  if (text.empty() || !AllocateBlock(text.size() + 1, copy)) return nullptr;
  std::memcpy(copy, text.data(), text.size() * sizeof(wchar_t));
  return copy;
}

// A count and that many 32-bit initial values, then, when the definition
// says so, the alterable flags; a block that does not hold what its count
// says gives nothing.
void ReadInitialValues(ObjectValues& part, const std::uint8_t* properties) {
  const std::uint16_t offset = Load<std::uint16_t>(properties + kPropertyValues);
  if (!offset) return;
  BlockReader reader = PropertyReader(properties);
  reader.Seek(offset);
  const std::uint16_t count = reader.U16();
  if (!reader.Holds(count, sizeof(std::int32_t))) return;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t value = reader.Read<std::int32_t>();
    if (i < part.valueCount) part.values[i].integer = value;
  }
  if (Load<std::uint16_t>(properties + kPropertySecondFlags) & kPropertiesHaveAlterableFlags) {
    const std::uint32_t flags = reader.U32();
    if (reader.ok()) part.alterableFlags = flags;
  }
}

// A count and that many zero-terminated wide strings; a string that runs
// past the block ends the reading.
void ReadInitialStrings(ObjectValues& part, const std::uint8_t* properties) {
  const std::uint16_t offset = Load<std::uint16_t>(properties + kPropertyStrings);
  if (!offset) return;
  BlockReader reader = PropertyReader(properties);
  reader.Seek(offset);
  const std::size_t count = std::min<std::size_t>(reader.U16(), kAlterableStrings);
  for (std::size_t i = 0; i < count; ++i) {
    const std::u16string text = reader.WideString();
    if (!reader.ok()) return;
    part.strings[i] = CopyOfText(text);
  }
}

}  // namespace

void CreateObjectValues(ObjectHeader* object, const std::uint8_t* properties) {
  ObjectValues* part = ValuesOf(object);
  if (!part) return;
  RunValue* values = nullptr;
  if (!AllocateBlock(kAlterableValues, values)) {
    part->valueCount = 0;
    return;
  }
  part->values = values;
  part->valueCount = kAlterableValues;
  if (!properties) return;
  ReadInitialValues(*part, properties);
  ReadInitialStrings(*part, properties);
}

void FreeObjectValues(ObjectHeader* object) {
  ObjectValues* part = ValuesOf(object);
  if (!part) return;
  RunValue* values = part->values;
  ReleaseValues(values, part->valueCount);
  FreeBlock(values);
  part->values = nullptr;
  part->valueCount = 0;
  for (std::size_t i = 0; i < kAlterableStrings; ++i) {
    wchar_t* text = part->strings[i];
    FreeBlock(text);
    part->strings[i] = nullptr;
  }
}

bool GrowObjectValues(ObjectValues* part, std::int64_t count) {
  if (!part || count <= part->valueCount || count > std::numeric_limits<std::int32_t>::max()) return false;
  RunValue* values = part->values;
  const std::int32_t old = values ? part->valueCount : 0;
  if (!ReallocateBlock(static_cast<std::size_t>(count), values)) return false;
  std::fill(values + old, values + count, RunValue{});
  part->values = values;
  part->valueCount = static_cast<std::int32_t>(count);
  return true;
}

void SetAlterableString(ObjectHeader* object, std::int32_t n, const wchar_t* text) {
  ObjectValues* part = ValuesOf(object);
  if (!part || n < 0 || n >= static_cast<std::int32_t>(kAlterableStrings)) return;
  wchar_t* old = part->strings[n];
  FreeBlock(old);
  const std::wstring_view view = text ? std::wstring_view(text) : std::wstring_view();
  part->strings[n] = CopyOfText(std::u16string_view(reinterpret_cast<const char16_t*>(view.data()), view.size()));
}

}  // namespace qvx::player
