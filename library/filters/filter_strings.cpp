// Made strings: one block per string, one block per array (the pointers
// with their null end, then the strings).
#include "filters/filter_strings.h"

#include <algorithm>
#include <cstddef>

#include "qvx/memory.h"
#include "qvx/text.h"
#include "services/text_internal.h"

namespace qvx::lib {

namespace {

// Characters of the converted string, terminator included.
int ConvertedLength(const wchar_t* text) {
  // The length -1 makes the call measure up to and including the terminator, so "abc" gives 4. A
  // result of 0 means the conversion failed.
  return WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
}
int ConvertedLength(const char* text) { return MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0); }
void ConvertInto(char* out, int capacity, const wchar_t* text) { CopyWideToAnsi(out, capacity, text, CP_ACP); }
void ConvertInto(wchar_t* out, int capacity, const char* text) { CopyAnsiToWide(out, capacity, text, CP_ACP); }

// Works in two passes over the null-ended source: the first measures, the second converts.
// Everything lands in one block, so a single free releases the table and its strings together.
// Without memory the result is null.
template <typename To, typename From>
const To* const* MakeStringArray(const From* const* strings) {
  std::size_t count = 0;
  std::size_t characters = 0;
  // A string that cannot be measured still counts as one character, so it gets room for a
  // terminator and its entry stays non-null. A null entry would end the array early for a reader.
  for (; strings[count]; ++count) characters += static_cast<std::size_t>(std::max(ConvertedLength(strings[count]), 1));
  // One pointer more than there are strings, for the null end. Widening "bmp" and "dib" with
  // 8-byte pointers takes 3 * 8 = 24 bytes, then 8 characters of 2 bytes.
  const std::size_t pointerBytes = (count + 1) * sizeof(To*);
  void* block = nullptr;
  // The memory must come zeroed: the loop below never writes the entry after the last string, and
  // that zero is the array's null end.
  if (!AllocZeroedMemory(pointerBytes + characters * sizeof(To), &block)) return nullptr;
  auto** table = static_cast<To**>(block);
  To* text = reinterpret_cast<To*>(static_cast<std::uint8_t*>(block) + pointerBytes);
  for (std::size_t i = 0; i < count; ++i) {
    // Must be the same clamped length as in the first pass, or the strings would run past the
    // space reserved for them.
    const int length = std::max(ConvertedLength(strings[i]), 1);
    ConvertInto(text, length, strings[i]);
    table[i] = text;
    text += length;
  }
  return table;
}

// The string in `target`, made from `source` when it is missing.
template <typename To, typename From>
const To* MadeString(const To*& target, const From* source, std::uint32_t& made, std::uint32_t flag,
                     const To* missing) {
  // A string already present, given or made earlier, is returned as it is, so the conversion runs
  // once. A failed one leaves the target null and is tried again at the next query.
  if (!target && source) {
    if constexpr (sizeof(To) == 1) {
      target = WideToAnsi(source, CP_ACP);
    } else {
      target = AnsiToWide(source, CP_ACP);
    }
    // The flag records ownership: FreeFilterStrings frees a string in this field only when its bit
    // is set.
    if (target) made |= flag;
  }
  return target ? target : missing;
}

template <typename To, typename From>
const To* const* MadeArray(const To* const*& target, const From* const* source, std::uint32_t& made,
                           std::uint32_t flag, const To* const* missing) {
  // An empty source array still gives a block, holding just the null end.
  if (!target && source) {
    target = MakeStringArray<To>(source);
    if (target) made |= flag;
  }
  return target ? target : missing;
}

void FreeIfMade(const void* text, std::uint32_t made, std::uint32_t flag) {
  if (made & flag) FreeConvertedString(const_cast<void*>(text));
}

}  // namespace

const char* FilterNameA(FilterDescriptor& filter) {
  return MadeString(filter.nameA, filter.nameW, filter.made, kMadeNameA, kNoTextA);
}

const wchar_t* FilterNameW(FilterDescriptor& filter) {
  return MadeString(filter.nameW, filter.nameA, filter.made, kMadeNameW, kNoTextW);
}

const char* FilterPathA(FilterDescriptor& filter) {
  return MadeString(filter.pathA, filter.pathW, filter.made, kMadePathA, kNoTextA);
}

const char* const* FilterExtensionsA(FilterDescriptor& filter) {
  return MadeArray(filter.extensionsA, filter.extensionsW, filter.made, kMadeExtensionsA, kNoStringsA);
}

const wchar_t* const* FilterExtensionsW(FilterDescriptor& filter) {
  return MadeArray(filter.extensionsW, filter.extensionsA, filter.made, kMadeExtensionsW, kNoStringsW);
}

const char* const* FilterDependenciesA(FilterDescriptor& filter) {
  return MadeArray(filter.dependenciesA, filter.dependenciesW, filter.made, kMadeDependenciesA, kNoStringsA);
}

const wchar_t* const* FilterDependenciesW(FilterDescriptor& filter) {
  return MadeArray(filter.dependenciesW, filter.dependenciesA, filter.made, kMadeDependenciesW, kNoStringsW);
}

void FreeFilterStrings(FilterDescriptor& filter) {
  // The wide path has no flag and is released unconditionally; the strings below go only when
  // their bit says they were made here.
  FreeBlock(filter.pathW);
  FreeIfMade(filter.pathA, filter.made, kMadePathA);
  FreeIfMade(filter.nameA, filter.made, kMadeNameA);
  FreeIfMade(filter.nameW, filter.made, kMadeNameW);
  FreeIfMade(filter.extensionsA, filter.made, kMadeExtensionsA);
  FreeIfMade(filter.extensionsW, filter.made, kMadeExtensionsW);
  FreeIfMade(filter.dependenciesA, filter.made, kMadeDependenciesA);
  FreeIfMade(filter.dependenciesW, filter.made, kMadeDependenciesW);
  filter.pathA = nullptr;
  filter.made = 0;
}

}  // namespace qvx::lib
