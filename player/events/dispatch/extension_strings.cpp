#include "events/dispatch/extension_strings.h"

#include <windows.h>

#include <limits>

#include "events/expressions/temporary_strings.h"
#include "events/expressions/value_conversions.h"
#include "events/selection/scratch_pool.h"
#include "objects/extension_slots.h"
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
  // From the scratch pool, which keeps what a cycle takes through the next
  // one, longer than the temporary strings live, and asks the heap for
  // nothing while its half has room: a walk converts for every instance.
  // Room for the most any code page makes of a unit (4 bytes), converted
  // in one call; the pool's position then moves past what it took.
  const std::size_t room = static_cast<std::size_t>(units) * 4 + 1;
  auto* copy = reinterpret_cast<char*>(MakeScratchRoom(*header.state, room));
  if (!copy) return kEmptyNarrow;
  const int bytes =
      units ? WideCharToMultiByte(codePage, 0, text.data(), units, copy, static_cast<int>(room - 1), nullptr, nullptr)
            : 0;
  const std::size_t length = bytes > 0 ? static_cast<std::size_t>(bytes) : 0;
  copy[length] = 0;
  TakeScratch(*header.state, length + 1);
  return copy;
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
