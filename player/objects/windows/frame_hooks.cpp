/*
 * Gathers the window procedures that see a message before the program does, and runs them.
 * CollectFrameHooks builds a list of fixed size, sorts it by priority and copies it into the run
 * header's state; CallFrameHooks walks that copy for a message until an answer ends the walk. It
 * must be collected again when the definitions in use or the extensions change, since nothing here
 * refreshes it.
 */
#include "objects/windows/frame_hooks.h"

#include "objects/extension_slots.h"
#include "objects/object_instances.h"
#include "objects/rtf/rich_text_object.h"
#include "objects/windows/object_windows.h"
#include "qvx/object_definition.h"
#include "runner/definitions/object_definitions.h"
#include "runner/header/run_header_state.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

constexpr std::uint32_t kObjectFlagsFrameHook = 0x80;

// Relies on the used flags of the definitions, so these must be set before the hooks are
// collected.
bool FrameUsesKind(ApplicationRecord& application, std::uint16_t kind) {
  for (const ObjectDefinition* definition : DefinitionsOf(application)) {
    if (definition && definition->stored.kind == kind && (definition->runFlags & kDefinitionUsed)) return true;
  }
  return false;
}

struct HookList {
  FrameHook hooks[kMaximumFrameHooks];
  std::uint8_t priorities[kMaximumFrameHooks];
  std::uint16_t count = 0;

  void Add(FrameHook hook, std::uint8_t priority) {
    // A full list drops the hook. This happens in order of arrival, before sorting, whatever its
    // priority.
    if (count == kMaximumFrameHooks) return;
    hooks[count] = hook;
    priorities[count++] = priority;
  }

  // Stable: a hook moves before another only for a strictly lower priority.
  void Sort() {
    for (std::uint16_t i = 1; i < count; ++i) {
      const FrameHook hook = hooks[i];
      const std::uint8_t priority = priorities[i];
      std::uint16_t j = i;
      // The strict comparison keeps equals in place: A5, B3, C5 becomes B3, A5, C5, as C stops
      // behind A.
      for (; j > 0 && priorities[j - 1] > priority; --j) {
        hooks[j] = hooks[j - 1];
        priorities[j] = priorities[j - 1];
      }
      hooks[j] = hook;
      priorities[j] = priority;
    }
  }
};

}  // namespace

void CollectFrameHooks(RunHeader& header) {
  RunHeaderState& state = *header.state;
  // Cleared first, so that a header without an application has no hooks left from before.
  state.frameHookCount = 0;
  if (!header.application) return;
  ApplicationRecord& application = *header.application;
  HookList list;
  if (FrameUsesKind(application, kKindRichText)) list.Add(RichTextScrollMessage, kRichTextHookPriority);
  for (std::int32_t slot = 0; slot < application.extensionCount; ++slot) {
    const ExtensionSlot* extension = ExtensionInSlot(application, slot);
    if (!extension || !extension->windowProc || !application.extensionRoutines) continue;
    const RunObjectInfos& infos = application.extensionRoutines[slot].infos;
    if (infos.objectFlags & kObjectFlagsFrameHook) list.Add(extension->windowProc, infos.hookPriority);
  }
  list.Sort();
  for (std::uint16_t i = 0; i < list.count; ++i) state.frameHooks[i] = list.hooks[i];
  state.frameHookCount = list.count;
}

std::int32_t CallFrameHooks(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  RunHeader* header = Globals().runHeader;
  if (!header) return 0;
  RunHeaderState& state = *header->state;
  // Tab is tried before the hooks. If no object window takes the focus, they still see the key.
  if (message == WM_KEYDOWN && wParam == VK_TAB && state.callbackWindows > 0) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    if (shift ? FocusPreviousObjectWindow(*header) : FocusNextObjectWindow(*header)) return kHookHandled;
  }
  if (message == WM_SIZE && header->application && (header->application->header.flags1 & kHeaderStretchedWindow) &&
      state.windowUpdated) {
    RedisplayAllObjects(*header);
  }
  std::int32_t answer = 0;
  for (std::uint16_t i = 0; i < state.frameHookCount; ++i) {
    // The cast drops the high half: 0x00010004 counts as 4 and stops the walk, while 0x00010000
    // counts as 0 and lets it go on.
    answer = static_cast<std::int16_t>(state.frameHooks[i](header, window, message, wParam, lParam));
    if (answer & kHookStops) break;
  }
  return answer;
}

}  // namespace qvx::player
