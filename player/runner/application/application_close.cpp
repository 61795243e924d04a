/*
 * Tears down an application record together with what it owns, and switches input methods off
 * through Imm32. CloseApplication makes the record current, frees its parts in an order that
 * matters for shared files and temporary folders, and then puts the previously current application
 * back. OpenApplication also calls it when an open fails, so it must work on a record that is only
 * partly filled in. The input method routines are looked up by name at run time, and a missing
 * library or export just skips the call.
 */
#include "objects/display/frame_surfaces.h"
#include "objects/movements/movement_plugin_loader.h"
#include "objects/extension_manager.h"
#include "qvx/memory.h"
#include "qvx/play_windows.h"
#include "qvx/surface_handle.h"
#include "runner/application/application_opening.h"
#include "runner/application/application_loader.h"
#include "runner/banks/bank_items.h"
#include "runner/definitions/object_definitions.h"
#include "runner/state/run_state.h"
#include "runner/data/chunk_cipher.h"
#include "runner/persistence/global_objects.h"
#include "shell/current_application.h"
#include "shell/locale_names.h"
#include "shell/full_screen/full_screen.h"
#include "shell/menu/application_menu.h"
#include "shell/pending_steps.h"
#include "shell/play_windows.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

// The major version is in the high byte and the minor in the low one (6.1), so versions in this
// form compare as plain numbers.
constexpr std::uint16_t kWindows7 = 0x0601;

using ImmDisableImeRoutine = BOOL(WINAPI*)(DWORD thread);
using ImmIsImeRoutine = BOOL(WINAPI*)(HKL layout);

template <typename Routine>
Routine Export(HMODULE module, const char* name) {
  // The result is null when the module does not export the name, so callers test it before
  // calling.
  return reinterpret_cast<Routine>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

template <typename T>
void Free(T*& block) {
  FreeBlock(block);
}

void FreeStringArray(wchar_t**& strings, std::uint32_t count) {
  if (!strings) return;
  // The strings go before the array, which holds the only pointers to them used here.
  for (std::uint32_t i = 0; i < count; ++i) FreeBlock(strings[i]);
  FreeBlock(strings);
}

void ReleaseEmbeddedFiles(ApplicationRecord& application) {
  HandleList& list = application.embeddedFiles;
  // Each pass takes whichever entry is first now, and removing it is what moves the loop on.
  while (list.first) {
    const std::int32_t handle = list.first;
    ReleaseEmbeddedFile(reinterpret_cast<EmbeddedFile*>(HandleList_Get(&list, handle)));
    HandleList_Remove(&list, handle);
  }
}

// The window surface is the last frame's: each frame entry attaches one of
// its own, and the library never frees it.
void DestroyFramePlayWindow(ApplicationRecord& application) {
  RuntimeGlobals& globals = Globals();
  if (!globals.framePlayWindow) return;
  // The surface can only be asked for while the window exists, but it is deleted after the window
  // that uses it.
  cSurfaceHandle* surface = GetWindowSurface(globals.framePlayWindow, 0);
  PlayWindows().Destroy(globals.framePlayWindow);
  if (surface) DeleteSurfaceHandle(surface);
  globals.framePlayWindow = nullptr;
  globals.frameWindow = nullptr;
  application.framePlayWindow = nullptr;
  application.frameWindow = nullptr;
}

}  // namespace

void CloseApplication(ApplicationRecord* application) {
  if (!application) return;
  ApplicationRecord* previous = SetCurrentApplication(application);
  ApplicationRecord& record = *application;
  DeleteFrameSurface(record);
  Free(record.authoringFilePath);
  Free(record.authoringFolderPath);
  FreeMemory(&record.iconDib);
  Free(record.helpFile);
  Free(record.name);
  Free(record.aboutLine);
  Free(record.aboutText);
  Free(record.frameHandles);
  Free(record.frameOffsets);
  FreeStringArray(record.framePasswords, record.frameTableSize);
  // The key is wiped before its block is given back, so its bytes do not linger on the heap. A
  // plain memset before a free could be optimised away.
  if (record.applicationKey) SecureZeroMemory(record.applicationKey, kApplicationKeySize);
  Free(record.applicationKey);
  FreeMemory(&record.runStateBlock);
  FreeApplicationLocale(record);
  DestroyApplicationMenu(record);
  FreeMemory(&record.menuBlock);
  // This has to run while record.file still holds the data file's handle: the banks compare their
  // own handles with it to avoid closing a shared file.
  FreeApplicationBanks(record);
  FreeObjectDefinitions(record);
  UnloadExtensions(record);
  UnloadMovementPlugins(record);
  FreeGlobalObjectStore(record);
  FreeMemory(&record.effectBank);
  DestroyFramePlayWindow(record);
  FreeRunStateTables(record, true);
  if (record.icon) DestroyIcon(record.icon);
  record.icon = nullptr;
  FreeMemory(&record.menuImages);
  Free(record.extendedHeader);
  if (record.file != INVALID_HANDLE_VALUE) CloseFileHandle(record.file);
  record.file = INVALID_HANDLE_VALUE;
  ReleaseEmbeddedFiles(record);
  RemoveOpenApplication(application);
  // RemoveDirectoryW removes only an empty folder, so this waits until the music items and
  // embedded files have deleted their temporary files.
  if (record.tempFolder) RemoveDirectoryW(record.tempFolder);
  Free(record.tempFolder);
  if (!record.parent && Globals().fullScreen) LeaveFullScreen(record);
  SetCurrentApplication(nullptr);
  // When the closing record was itself the current one, restoring it would leave the current
  // application pointing at freed memory, so none stays current.
  if (previous != application) SetCurrentApplication(previous);
  HandleList_Free(&record.embeddedFiles);
  Free(record.musicName);
  Free(record.positionFile);
  for (wchar_t*& name : record.channelFileNames) Free(name);
  FreeBlock(application);
}

void DisableInputMethod(DWORD thread) {
  HMODULE imm = LoadLibraryW(L"Imm32.dll");
  if (!imm) return;
  if (auto disable = Export<ImmDisableImeRoutine>(imm, "ImmDisableIME")) disable(thread);
  FreeLibrary(imm);
}

void DisableInputMethodForShutdown() {
  const SystemInfo& system = System();
  if (!system.ntFamily || system.version <= kWindows7) return;
  HMODULE imm = LoadLibraryW(L"Imm32.dll");
  if (!imm) return;
  auto disable = Export<ImmDisableImeRoutine>(imm, "ImmDisableIME");
  auto isIme = Export<ImmIsImeRoutine>(imm, "ImmIsIME");
  if (disable) {
    HKL layout = GetKeyboardLayout(0);
    // The call is skipped only when the layout is known not to be an input method's. Without
    // ImmIsIME or a layout the input method is switched off anyway.
    if (!(isIme && layout && !isIme(layout))) disable(static_cast<DWORD>(-1));
  }
  FreeLibrary(imm);
}

}  // namespace qvx::player
