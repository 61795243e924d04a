/*
 * Collects heap strings in a growing array in EventState so that they can be freed together. New
 * texts are joined into one block, then registered, and each failure on the way yields the shared
 * empty string, so callers get no null.
 */
#include "events/expressions/temporary_strings.h"

#include <algorithm>

#include "events/expressions/value_conversions.h"
#include "qvx/memory.h"
#include "runner/data/growable.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kPoolGrowth = 64;

}  // namespace

const wchar_t* AddTemporaryString(EventState& state, wchar_t* string) {
  if (!string) return kEmptyText;
  if (!MakeRoom(state.temporaryStrings, state.temporaryCount, state.temporaryCapacity, kPoolGrowth)) {
    // The pool took over the string with the call, so it must free what it cannot register.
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
  // The inner copy runs first and returns the place where the right text starts; "abc" and "de"
  // take 6 units with the terminator.
  std::copy(right.begin(), right.end(), std::copy(left.begin(), left.end(), joined));
  joined[left.size() + right.size()] = 0;
  return AddTemporaryString(state, joined);
}

void FreeTemporaryStrings(EventState& state) {
  for (std::int32_t i = 0; i < state.temporaryCount; ++i) FreeBlock(state.temporaryStrings[i]);
  state.temporaryCount = 0;
}

void FreeTemporaryPool(EventState& state) {
  // The strings go first, because the array holds the only list of them.
  FreeTemporaryStrings(state);
  FreeBlock(state.temporaryStrings);
  state.temporaryCapacity = 0;
}

}  // namespace qvx::player
