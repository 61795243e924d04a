// The clipboard's Unicode text, the files dropped on the window, and the
// temporary copies of the files embedded in the application.
#include <windows.h>

#include <cwchar>
#include <string_view>

#include "events/common/common_records.h"
#include "events/expressions/expression_evaluator.h"
#include "events/expressions/temporary_strings.h"
#include "events/expressions/value_conversions.h"
#include "events/special/special_object.h"
#include "host/embedded_file_access.h"
#include "qvx/application_record.h"
#include "qvx/memory.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

bool Answer(const std::byte* record, bool holds) { return holds != IsNegated(record); }

void PutText(RunHeader& header, const wchar_t* text) { CurrentValue(header.state->events) = TextValue(text); }

// The clipboard's text copied into the cycle's pool: no further than the
// block it lies in, whether or not a zero ends it there.
const wchar_t* ClipboardText(EventState& state) {
  HANDLE block = GetClipboardData(CF_UNICODETEXT);
  const auto* text = block ? static_cast<const wchar_t*>(GlobalLock(block)) : nullptr;
  if (!text) return kEmptyText;
  const std::size_t room = GlobalSize(block) / sizeof(wchar_t);
  std::size_t length = 0;
  while (length < room && text[length]) ++length;
  const wchar_t* copy = NewTemporaryString(state, std::wstring_view(text, length));
  GlobalUnlock(block);
  return copy;
}

}  // namespace

bool ClipboardHoldsText(RunHeader&, std::byte* record) {
  return Answer(record, IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE);
}

void ActionSetClipboardText(RunHeader& header, std::byte* record) {
  const std::wstring_view text = ParameterText(header, ActionParameter(record, 0));
  // Emptying makes the opening window the owner; with no window the data
  // would be refused.
  if (!OpenClipboard(header.mainWindow)) return;
  EmptyClipboard();
  if (!text.empty()) {
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes)) {
      auto* copy = static_cast<wchar_t*>(GlobalLock(block));
      if (copy) {
        text.copy(copy, text.size());
        copy[text.size()] = L'\0';
        GlobalUnlock(block);
      }
      // The clipboard owns the block once it takes it.
      if (!copy || !SetClipboardData(CF_UNICODETEXT, block)) GlobalFree(block);
    }
  }
  CloseClipboard();
}

void ActionEmptyClipboard(RunHeader& header, std::byte*) {
  if (!OpenClipboard(header.mainWindow)) return;
  EmptyClipboard();
  CloseClipboard();
}

void ClipboardTextExpression(RunHeader& header) {
  const wchar_t* text = kEmptyText;
  if (IsClipboardFormatAvailable(CF_UNICODETEXT) && OpenClipboard(nullptr)) {
    text = ClipboardText(header.state->events);
    CloseClipboard();
  }
  PutText(header, text);
}

void DroppedFileCountExpression(RunHeader& header) {
  CurrentValue(header.state->events) = IntegerValue(header.state->events.droppedFileCount);
}

void DroppedFileNameExpression(RunHeader& header) {
  EventState& state = header.state->events;
  StepOverToken(state);
  std::int32_t n = ValueAsInteger(EvaluateExpression(header));
  if (n < 0) n = 0;
  const wchar_t* name = state.droppedFiles;
  if (!name || n >= state.droppedFileCount) {
    PutText(header, kEmptyText);
    return;
  }
  for (; n > 0; --n) name += std::wcslen(name) + 1;
  PutText(header, name);
}

void ActionMakeEmbeddedFileCopy(RunHeader& header, std::byte* record) {
  wchar_t path[MAX_PATH] = {};
  GetEmbeddedFileAsTempFileW(ParameterText(header, ActionParameter(record, 0)), path, 0);
}

void ActionReleaseEmbeddedFileCopy(RunHeader& header, std::byte* record) {
  ReleaseEmbeddedTempFileW(ParameterText(header, ActionParameter(record, 0)));
}

}  // namespace qvx::player
