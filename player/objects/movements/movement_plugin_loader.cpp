/*
 * Loads movement plug-in libraries into the application's slots and creates plug-in objects from
 * them. A slot owns its module and a copy of its name until it is unloaded. The list loader works
 * all or nothing: one failure unloads the slots already filled. Objects made through CreateMvt run
 * code inside the module, so they must be released before their slot is unloaded.
 */
#include "objects/movements/movement_plugin_loader.h"

#include <windows.h>

#include "objects/plugin_files.h"
#include "qvx/memory.h"
#include "runner/application/plugin_lists.h"
#include "runner/data/heap_string.h"
#include "runner/data/load_errors.h"
#include "shell/resource_ids.h"

namespace qvx::player {

namespace {

constexpr const wchar_t* kMovementSuffix = L".mvx";

}  // namespace

std::int32_t LoadMovementPlugins(ApplicationRecord& application, std::int32_t slotCount,
                                 const PluginListEntry* entries, std::size_t entryCount) {
  // A second list replaces the first rather than leaking it.
  if (application.movementPlugins) UnloadMovementPlugins(application);
  // An empty list counts as success and leaves no slots.
  if (slotCount <= 0) return 0;
  if (!AllocateBlock(static_cast<std::size_t>(slotCount), application.movementPlugins)) {
    UnloadMovementPlugins(application);
    return kErrorNotEnoughMemory;
  }
  // Set before the loop because LoadMovementPlugin checks each slot index against it.
  application.movementPluginCount = slotCount;
  for (std::size_t i = 0; i < entryCount; ++i) {
    const std::int32_t result = LoadMovementPlugin(application, entries[i].slot, entries[i].name.c_str());
    if (result != 0) {
      UnloadMovementPlugins(application);
      return result;
    }
  }
  return 0;
}

std::int32_t LoadMovementPlugin(ApplicationRecord& application, std::int32_t slotIndex, const wchar_t* name) {
  if (slotIndex < 0 || slotIndex >= application.movementPluginCount || !application.movementPlugins)
    return IDS_CANNOT_FIND;
  MovementPluginSlot& slot = application.movementPlugins[slotIndex];
  // A loaded slot is kept as it is, even when the name differs.
  if (slot.module) return 0;
  slot = MovementPluginSlot{};
  if (!name || !*name) return 0;

  std::wstring path;
  // Either failure, no path or no module, ends in the same report, with the error value that goes
  // with it.
  HMODULE module = PluginPath(name, kMovementSuffix, path) ? LoadPluginQuietly(path) : nullptr;
  if (!module) {
    ReportPluginLoadFailure(name, path);
    return kErrorSilent;
  }
  AttachPluginTranslation(module, path);
  // The module is stored before the name is copied, so that running out of memory can be undone by
  // UnloadMovementPlugin, which frees what the slot holds.
  slot.module = module;
  slot.name = NewHeapString(name);
  if (!slot.name) {
    UnloadMovementPlugin(application, slotIndex);
    return kErrorNotEnoughMemory;
  }
  slot.createMvt = reinterpret_cast<CreateMvtRoutine>(reinterpret_cast<void (*)()>(GetProcAddress(module, "CreateMvt")));
  slot.createMvtAgain = slot.createMvt;
  // Without the export the slot still holds module and name; CreateMovementPluginObject then sees
  // the null routine and returns null.
  return slot.createMvt ? 0 : kErrorSilent;
}

// The translation is released while the module handle is still valid, before FreeLibrary. Clearing
// the slot afterwards makes a second call harmless and lets the slot be loaded again.
void UnloadMovementPlugin(ApplicationRecord& application, std::int32_t slotIndex) {
  if (slotIndex < 0 || slotIndex >= application.movementPluginCount || !application.movementPlugins) return;
  MovementPluginSlot& slot = application.movementPlugins[slotIndex];
  if (slot.module) {
    ReleasePluginTranslation(slot.module);
    FreeLibrary(slot.module);
  }
  FreeBlock(slot.name);
  slot = MovementPluginSlot{};
}

void UnloadMovementPlugins(ApplicationRecord& application) {
  // The slots are emptied before the array goes, as it holds the handles and names needed for
  // that.
  for (std::int32_t i = 0; i < application.movementPluginCount; ++i) UnloadMovementPlugin(application, i);
  FreeBlock(application.movementPlugins);
  application.movementPluginCount = 0;
}

MovementPluginSlot* FindMovementPlugin(ApplicationRecord& application, const wchar_t* name) {
  if (!name || !application.movementPlugins) return nullptr;
  for (std::int32_t i = 0; i < application.movementPluginCount; ++i) {
    MovementPluginSlot& slot = application.movementPlugins[i];
    // Length -1 marks both strings as null-terminated, and TRUE ignores case.
    if (slot.module && slot.name && CompareStringOrdinal(slot.name, -1, name, -1, TRUE) == CSTR_EQUAL) return &slot;
  }
  return nullptr;
}

// The caller owns the object and gives it back through ReleaseMovementPluginObject. Null means
// that no loaded plug-in has the name, that it lacks the routine, or that the routine made
// nothing.
void* CreateMovementPluginObject(ApplicationRecord& application, const wchar_t* name, std::uint32_t identifier,
                                 const std::uint8_t* data, std::uint32_t size, std::uint32_t stringMode) {
  MovementPluginSlot* slot = FindMovementPlugin(application, name);
  if (!slot || !slot->createMvt) return nullptr;
  CMovementPlugin* plugin = slot->createMvt(identifier);
  if (plugin) plugin->LoadData(data, size, stringMode);
  return plugin;
}

void ReleaseMovementPluginObject(void* plugin) {
  if (plugin) static_cast<CMovementPlugin*>(plugin)->Release();
}

}  // namespace qvx::player
