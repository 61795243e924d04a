/*
 * Makes owned copies by length, so the source view needs no terminator of its own.
 */
#include "runner/data/heap_string.h"

#include <algorithm>

#include "qvx/memory.h"

namespace qvx::player {

wchar_t* NewHeapString(std::wstring_view text) {
  wchar_t* copy;
  if (!AllocateBlock(text.size() + 1, copy, false)) return nullptr;
  std::copy(text.begin(), text.end(), copy);
  copy[text.size()] = 0;
  return copy;
}

}  // namespace qvx::player
