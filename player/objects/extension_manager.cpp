/*
 * Fills an application's two parallel tables, one slot record and one routines record per
 * extension kind, and empties them again. LoadExtensions sizes both tables and passes each list
 * entry to LoadExtension, which maps the module, lets it initialize and binds its exports by name.
 * A non-null module marks a slot as loaded: loading, unloading and the notifications all test it.
 * UnloadExtension undoes one slot and UnloadExtensions the whole, also after a load that stopped
 * halfway.
 */
#include "objects/extension_manager.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "qvx/files.h"
#include "qvx/memory.h"
#include "runner/data/heap_string.h"
#include "runner/data/load_errors.h"
#include "runner/data/paths.h"
#include "objects/plugin_files.h"
#include "runner/application/plugin_lists.h"
#include "shell/error_messages.h"
#include "shell/pending_steps.h"
#include "shell/program_options.h"
#include "shell/program_state.h"
#include "shell/translation/resource_translator.h"

namespace qvx::player {

namespace {

constexpr const wchar_t* kExtensionSuffix = L".zpx";
// Kinds 32 to 127 give 127 - 32 + 1 = 96 slots, numbered 0 to 95.
constexpr std::int32_t kExtensionSlotLimit = kLastExtensionKind - kFirstExtensionKind + 1;

// An export the module lacks leaves the entry null, because GetProcAddress answers null for it.
// The name must match the type of the entry, since the cast accepts any signature.
template <typename Export>
void Bind(HMODULE module, const char* name, Export& entry) {
  entry = reinterpret_cast<Export>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

void BindSlotExports(HMODULE module, ExtensionSlot& slot) {
  Bind(module, "GetInfos", slot.getInfos);
  Bind(module, "LoadObject", slot.loadObject);
  Bind(module, "UnloadObject", slot.unloadObject);
  Bind(module, "UpdateFileNames", slot.updateFileNames);
  Bind(module, "GetRunObjectInfos", slot.getRunObjectInfos);
  Bind(module, "WindowProc", slot.windowProc);
  Bind(module, "EnumElts", slot.enumElts);
  Bind(module, "StartApp", slot.startApp);
  Bind(module, "EndApp", slot.endApp);
  Bind(module, "StartFrame", slot.startFrame);
  Bind(module, "EndFrame", slot.endFrame);
  Bind(module, "UpdateEditStructure", slot.updateEditStructure);
}

void BindRunRoutines(HMODULE module, ExtensionRunRoutines& routines) {
  Bind(module, "CreateRunObject", routines.createRunObject);
  Bind(module, "DestroyRunObject", routines.destroyRunObject);
  Bind(module, "HandleRunObject", routines.handleRunObject);
  Bind(module, "DisplayRunObject", routines.displayRunObject);
  Bind(module, "GetRunObjectSurface", routines.getRunObjectSurface);
  Bind(module, "ReInitRunObject", routines.reInitRunObject);
  Bind(module, "PauseRunObject", routines.pauseRunObject);
  Bind(module, "ContinueRunObject", routines.continueRunObject);
  Bind(module, "PrepareToSaveRunObject", routines.prepareToSaveRunObject);
  Bind(module, "RestartRunObject", routines.restartRunObject);
  Bind(module, "GetRunObjectDataSize", routines.getRunObjectDataSize);
  Bind(module, "SaveBackground", routines.saveBackground);
  Bind(module, "RestoreBackground", routines.restoreBackground);
  Bind(module, "ChangeRunData", routines.changeRunData);
  Bind(module, "KillBackground", routines.killBackground);
  Bind(module, "GetZoneInfo", routines.getZoneInfo);
  Bind(module, "GetDebugTree", routines.getDebugTree);
  Bind(module, "GetDebugItem", routines.getDebugItem);
  Bind(module, "EditDebugItem", routines.editDebugItem);
  Bind(module, "GetRunObjectFont", routines.getRunObjectFont);
  Bind(module, "SetRunObjectFont", routines.setRunObjectFont);
  Bind(module, "GetRunObjectTextColor", routines.getRunObjectTextColor);
  Bind(module, "SetRunObjectTextColor", routines.setRunObjectTextColor);
  Bind(module, "GetRunObjectWindow", routines.getRunObjectWindow);
  Bind(module, "GetRunObjectCollisionMask", routines.getRunObjectCollisionMask);
  Bind(module, "SaveRunObject", routines.saveRunObject);
  Bind(module, "LoadRunObject", routines.loadRunObject);
  Bind(module, "GetRunObjectMemoryUsage", routines.getRunObjectMemoryUsage);
}

// Slots may be empty between loaded ones, so the module is tested for each rather than stopping at
// the first gap.
template <typename Call>
void ForEachLoaded(ApplicationRecord& application, Call&& call) {
  for (std::int32_t i = 0; i < application.extensionCount; ++i) {
    if (application.extensions[i].module) call(application.extensions[i]);
  }
}

}  // namespace

std::int32_t LoadExtensions(ApplicationRecord& application, std::int32_t slotCount, const PluginListEntry* entries,
                            std::size_t entryCount) {
  // A second list replaces the first rather than leaking it.
  if (application.extensions || application.extensionRoutines) UnloadExtensions(application);
  if (slotCount > 0) {
    // Only the extension kinds reach a slot: the tables hold no more,
    // whatever the list claims.
    const auto count = static_cast<std::size_t>(std::min(slotCount, kExtensionSlotLimit));
    if (!AllocateBlock(count, application.extensions) || !AllocateBlock(count, application.extensionRoutines)) {
      UnloadExtensions(application);
      return kErrorNotEnoughMemory;
    }
    // Set only once both tables exist, since LoadExtension and UnloadExtension check a slot
    // against this count and not against the pointers.
    application.extensionCount = static_cast<std::int32_t>(count);
  }
  // With a slot count of 0 the tables stay absent, and any entry then fails with the file error.
  for (std::size_t i = 0; i < entryCount; ++i) {
    const PluginListEntry& entry = entries[i];
    const std::int32_t result =
        LoadExtension(application, entry.slot, entry.name.c_str(), entry.secondString.c_str());
    // The failed entry itself may still hold its module, so this cleanup is needed even when the
    // first entry fails.
    if (result != 0) {
      UnloadExtensions(application);
      return result;
    }
  }
  return 0;
}

std::int32_t LoadExtension(ApplicationRecord& application, std::int32_t slotIndex, const wchar_t* name,
                           const wchar_t* secondString) {
  // A slot outside the tables is damaged data.
  if (slotIndex < 0 || slotIndex >= application.extensionCount) return kErrorFile;
  ExtensionSlot& slot = application.extensions[slotIndex];
  ExtensionRunRoutines& routines = application.extensionRoutines[slotIndex];
  // A second entry for the same slot succeeds without replacing the plug-in that is already there.
  if (slot.module) return 0;
  slot = ExtensionSlot{};
  if (!name || !*name) return 0;

  std::wstring path;
  // A name that would leave the folder is not looked for anywhere.
  HMODULE module = PluginPath(name, kExtensionSuffix, path) ? LoadPluginQuietly(path) : nullptr;
  if (!module) {
    ReportPluginLoadFailure(name, path);
    return kErrorSilent;
  }
  AttachPluginTranslation(module, path);

  RuntimeGlobals& globals = Globals();
  exports::Initialize initialize = nullptr;
  Bind(module, "Initialize", initialize);
  // The slot does not own the module yet, so a refusal is undone here by hand, and the plug-in's
  // Free export is not called.
  if (initialize && initialize(&globals, 0) != 0) {
    ReportPluginCannotLoad(path);
    ReleasePluginTranslation(module);
    FreeLibrary(module);
    return kErrorSilent;
  }

  // From here the slot owns the module, and a failure has to go through UnloadExtension, which
  // also calls Free.
  slot.module = module;
  slot.name = NewHeapString(name);
  const bool hasSecondString = secondString && *secondString;
  slot.secondString = hasSecondString ? NewHeapString(secondString) : nullptr;
  // A null second string is an error only when there was text to copy.
  if (!slot.name || (hasSecondString && !slot.secondString)) {
    UnloadExtension(application, slotIndex);
    return kErrorNotEnoughMemory;
  }
  BindSlotExports(module, slot);
  routines = ExtensionRunRoutines{};
  BindRunRoutines(module, routines);
  slot.wideStrings = slot.getInfos ? slot.getInfos(8) : 0;

  // Failing here or on the next call leaves the module in its slot. LoadExtensions then unloads
  // everything; a caller that loads a single slot has to call UnloadExtension itself.
  if (!slot.getRunObjectInfos) return kErrorSilent;
  // The global borrows the slot's string and must be set before the call so that the plug-in can
  // read it there. It keeps pointing at this string after the call, until another load replaces it
  // or the unload clears it.
  globals.extensionSecondString = slot.secondString;
  // Only the low 16 bits count: an answer of 0x10000 is a failure, 0x10001 a success.
  return static_cast<std::uint16_t>(slot.getRunObjectInfos(&globals, &routines.infos)) == 0 ? kErrorSilent : 0;
}

// Free has to run while the module is still mapped, so it comes before FreeLibrary, and the
// records are cleared last. Calling this for an empty slot or one out of range does nothing.
void UnloadExtension(ApplicationRecord& application, std::int32_t slotIndex) {
  if (slotIndex < 0 || slotIndex >= application.extensionCount) return;
  ExtensionSlot& slot = application.extensions[slotIndex];
  if (!slot.module) return;
  RuntimeGlobals& globals = Globals();
  exports::Free free = nullptr;
  Bind(slot.module, "Free", free);
  if (free) free(&globals);
  ReleasePluginTranslation(slot.module);
  FreeLibrary(slot.module);
  // The string goes with the slot; no plug-in may read it afterwards.
  if (globals.extensionSecondString == slot.secondString) globals.extensionSecondString = nullptr;
  FreeBlock(slot.name);
  FreeBlock(slot.secondString);
  slot = ExtensionSlot{};
  // The bound pointers lead into the unmapped module, so they are cleared along with the slot.
  application.extensionRoutines[slotIndex] = ExtensionRunRoutines{};
}

// Each plug-in is unloaded before the tables that hold its record are freed. The count is reset
// last because UnloadExtension checks its slot against it.
void UnloadExtensions(ApplicationRecord& application) {
  if (application.extensions && application.extensionRoutines) {
    for (std::int32_t i = 0; i < application.extensionCount; ++i) UnloadExtension(application, i);
  }
  FreeBlock(application.extensions);
  FreeBlock(application.extensionRoutines);
  application.extensionCount = 0;
}

// ForEachLoaded vouches for a module but not for an export, so each notification tests its own
// pointer.
void NotifyExtensionsStartApp(ApplicationRecord& application) {
  ForEachLoaded(application, [&](ExtensionSlot& slot) {
    if (slot.startApp) slot.startApp(&Globals(), &application);
  });
}

void NotifyExtensionsEndApp(ApplicationRecord& application) {
  ForEachLoaded(application, [&](ExtensionSlot& slot) {
    if (slot.endApp) slot.endApp(&Globals(), &application);
  });
}

void NotifyExtensionsStartFrame(ApplicationRecord& application, std::int32_t frame) {
  ForEachLoaded(application, [&](ExtensionSlot& slot) {
    if (slot.startFrame) slot.startFrame(&Globals(), &application, frame);
  });
}

void NotifyExtensionsEndFrame(ApplicationRecord& application, std::int32_t frame) {
  ForEachLoaded(application, [&](ExtensionSlot& slot) {
    if (slot.endFrame) slot.endFrame(&Globals(), &application, frame);
  });
}

}  // namespace qvx::player
