#include "events/expressions/temporary_strings.h"

#include <algorithm>
#include <limits>

#include "events/expressions/value_conversions.h"
#include "qvx/memory.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kPoolGrowth = 64;

bool MakeRoom(EventState& state) {
  if (state.temporaryCount < state.temporaryCapacity) return true;
  const std::int64_t capacity = std::int64_t{state.temporaryCapacity} + kPoolGrowth;
  if (capacity > std::numeric_limits<std::int32_t>::max()) return false;
  wchar_t** strings = state.temporaryStrings;
  const auto slots = static_cast<std::size_t>(capacity);
  if (!(strings ? ReallocateBlock(slots, strings) : AllocateBlock(slots, strings, false))) return false;
  state.temporaryStrings = strings;
  state.temporaryCapacity = static_cast<std::int32_t>(capacity);
  return true;
}

}  // namespace

const wchar_t* AddTemporaryString(EventState& state, wchar_t* string) {
  if (!string) return kEmptyText;
  if (!MakeRoom(state)) {
    FreeBlock(string);
    return kEmptyText;
  }
  state.temporaryStrings[state.temporaryCount++] = string;
  return string;
}

const wchar_t* NewTemporaryString(EventState& state, std::wstring_view text) {
  return ConcatenateTemporary(state, text, {});
}

const wchar_t* ConcatenateTemporary(EventState& state, std::wstring_view left, std::wstring_view right) {
  wchar_t* joined;
  if (!AllocateBlock(left.size() + right.size() + 1, joined, false)) return kEmptyText;
  std::copy(right.begin(), right.end(), std::copy(left.begin(), left.end(), joined));
  joined[left.size() + right.size()] = 0;
  return AddTemporaryString(state, joined);
}

void FreeTemporaryStrings(EventState& state) {
  for (std::int32_t i = 0; i < state.temporaryCount; ++i) FreeBlock(state.temporaryStrings[i]);
  state.temporaryCount = 0;
}

void FreeTemporaryPool(EventState& state) {
  FreeTemporaryStrings(state);
  FreeBlock(state.temporaryStrings);
  state.temporaryCapacity = 0;
}

}  // namespace qvx::player
