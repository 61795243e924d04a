/*
 * Keeps the registered dialog windows in one shared list and offers messages to them in list
 * order. The list exists only while it has an entry: registering creates it, and both registering
 * and removing free it when it turns out empty. The other functions can therefore test the pointer
 * alone.
 */
#include "host/modeless_dialogs.h"

#include "qvx/containers.h"
#include "qvx/memory.h"

namespace qvx::player {

namespace {

HandleList* g_dialogs = nullptr;

}  // namespace

void QVX_STDCALL RegisterModelessDialog(HWND dialog) {
  if (!dialog) return;
  if (!g_dialogs) {
    if (!AllocateBlock(1, g_dialogs)) return;
    HandleList_Init(g_dialogs);
  }
  const Word word = reinterpret_cast<Word>(dialog);
  // Find answers 0 for a window that is not listed.
  if (HandleList_Find(g_dialogs, word) == 0) HandleList_Append(g_dialogs, word);
  if (!g_dialogs->first) {
    // The first registration could not be listed.
    HandleList_Free(g_dialogs);
    FreeBlock(g_dialogs);
  }
}

void QVX_STDCALL UnregisterModelessDialog(HWND dialog) {
  if (!g_dialogs) return;
  if (const std::int32_t handle = HandleList_Find(g_dialogs, reinterpret_cast<Word>(dialog))) {
    HandleList_Remove(g_dialogs, handle);
  }
  if (!g_dialogs->first) {
    HandleList_Free(g_dialogs);
    // The null tests elsewhere count on the pointer being null again after this.
    FreeBlock(g_dialogs);
  }
}

bool DispatchModelessDialogMessage(MSG& message) {
  if (!g_dialogs) return false;
  std::int32_t cursor = g_dialogs->first;
  while (const Word word = HandleList_Next(g_dialogs, &cursor)) {
    if (IsDialogMessageW(reinterpret_cast<HWND>(word), &message)) return true;
    // A dialog's own handling may have emptied and freed the list.
    if (!g_dialogs) break;
  }
  return false;
}

std::int32_t ModelessDialogCount() {
  if (!g_dialogs) return 0;
  std::int32_t count = 0;
  std::int32_t cursor = g_dialogs->first;
  while (HandleList_Next(g_dialogs, &cursor)) ++count;
  return count;
}

}  // namespace qvx::player
