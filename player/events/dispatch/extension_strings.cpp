#include "events/dispatch/extension_strings.h"

#include <windows.h>

#include <limits>

#include "events/expressions/temporary_strings.h"
#include "events/expressions/value_conversions.h"
#include "objects/extension_slots.h"
#include "qvx/memory.h"
#include "runner/data/wide_strings.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

const char kEmptyNarrow[] = "";

UINT CodePageOf(const RunHeader& header) {
  return header.application && header.application->codePage ? header.application->codePage : CP_ACP;
}

}  // namespace

bool TakesNarrowStrings(const RunHeader& header, std::int16_t kind) {
  if (!header.application) return false;
  const ExtensionSlot* slot = ExtensionOfKind(*header.application, kind);
  return slot && !slot->wideStrings;
}

const char* NarrowTemporaryString(RunHeader& header, std::wstring_view text) {
  if (text.size() >= static_cast<std::size_t>(std::numeric_limits<int>::max() / 4)) return kEmptyNarrow;
  const UINT codePage = CodePageOf(header);
  const int units = static_cast<int>(text.size());
  const int bytes = units ? WideCharToMultiByte(codePage, 0, text.data(), units, nullptr, 0, nullptr, nullptr) : 0;
  char* copy = nullptr;
  if (bytes < 0 || !AllocateBlock(static_cast<std::size_t>(bytes) + 1, copy, false)) return kEmptyNarrow;
  if (bytes) WideCharToMultiByte(codePage, 0, text.data(), units, copy, bytes, nullptr, nullptr);
  copy[bytes] = 0;
  // The pool frees what it holds as it was allocated, whatever its width.
  const wchar_t* kept = AddTemporaryString(header.state->events, reinterpret_cast<wchar_t*>(copy));
  return kept == kEmptyText ? kEmptyNarrow : copy;
}

const wchar_t* WideTemporaryString(RunHeader& header, const char* text) {
  if (!text || !*text) return kEmptyText;
  return AddTemporaryString(header.state->events, AnsiToHeapWide(text, CodePageOf(header)));
}

Word ExtensionStringWord(RunHeader& header, std::int16_t kind, const wchar_t* text) {
  if (!text) text = kEmptyText;
  if (!TakesNarrowStrings(header, kind)) return reinterpret_cast<Word>(text);
  return reinterpret_cast<Word>(NarrowTemporaryString(header, text));
}

}  // namespace qvx::player
