// The two records the program keeps per extension kind (32 to 127): the
// slot with the plug-in's module, names and the exports that the
// application and its definitions call, and the run-object exports with
// the plug-in's RunObjectInfos, which the run header reaches as an array.
// Every export is called stdcall through a pointer of its own type, so
// that a call with the wrong arguments fails to compile; an export the
// plug-in lacks stays null and callers test for it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"
#include "qvx/application_record.h"
#include "qvx/edit_data_items.h"
#include "qvx/run_object_infos.h"

class cSurfaceHandle;
struct CollisionMask;
struct ObjectCreateParams;
struct ObjectDefinition;
struct ObjectHeader;
struct RunHeader;
struct RuntimeGlobals;

namespace qvx::exports {

// The host's path relocator handed to UpdateFileNames, of the extension's
// string width; the path is a buffer of MAX_PATH characters. The ANSI form
// answers the bytes written back.
using RelocatePathW = std::int32_t(QVX_STDCALL*)(Word unused, wchar_t* path);
using RelocatePathA = std::int32_t(QVX_STDCALL*)(Word unused, char* path);
union PathRelocator {
  RelocatePathW wide;
  RelocatePathA narrow;
};
static_assert(sizeof(PathRelocator) == sizeof(void*), "passed as one word");

// Application and definition entry points.
using Initialize = std::int32_t(QVX_STDCALL*)(RuntimeGlobals* globals, Word zero);  // nonzero refuses
using Free = void(QVX_STDCALL*)(RuntimeGlobals* globals);
using GetInfos = std::int32_t(QVX_STDCALL*)(std::int32_t query);
using LoadObject = void(QVX_STDCALL*)(RuntimeGlobals* globals, ObjectDefinition* definition, void* editData,
                                      Word one);
using UnloadObject = void(QVX_STDCALL*)(RuntimeGlobals* globals, void* editData, Word one);
using UpdateFileNames = void(QVX_STDCALL*)(RuntimeGlobals* globals, Word zero, void* editData,
                                           PathRelocator relocate);
// 16-bit 0 is a failure.
using GetRunObjectInfos = std::int32_t(QVX_STDCALL*)(RuntimeGlobals* globals, RunObjectInfos* infos);
// Low 16 bits: 0x04 handled, 0x08 stops the chain, 0x10 default processing,
// 0x40 answer the value left in the run header.
using WindowProc = std::uint32_t(QVX_STDCALL*)(RunHeader* runHeader, HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam);
// Calls `item` for each bank item of the edit data; `undo` (null from the
// runtime) takes back what was done when one fails.
using EnumElts = Word(QVX_STDCALL*)(RuntimeGlobals* globals, void* editData, BankItemRoutine item,
                                    BankItemRoutine undo, Word user1, Word user2);
using StartApp = void(QVX_STDCALL*)(RuntimeGlobals* globals, ApplicationRecord* application);
using EndApp = StartApp;
using StartFrame = void(QVX_STDCALL*)(RuntimeGlobals* globals, ApplicationRecord* application,
                                      std::int32_t frame);
using EndFrame = StartFrame;
// A global memory handle of new edit data (its first u32 its size), or null
// to keep the old.
using UpdateEditStructure = HGLOBAL(QVX_STDCALL*)(RuntimeGlobals* globals, void* editData);

// Run-object exports.
using GetRunObjectDataSize = std::int32_t(QVX_STDCALL*)(RunHeader* runHeader, const void* editData);  // 16 bits
using CreateRunObject = std::int32_t(QVX_STDCALL*)(ObjectHeader* object, const void* editData,
                                                   ObjectCreateParams* params);  // 16-bit nonzero fails
using DestroyRunObject = std::int32_t(QVX_STDCALL*)(ObjectHeader* object, Bool32 fast);
// Low 16 bits: 1 no further calls, 2 redisplay.
using HandleRunObject = std::int32_t(QVX_STDCALL*)(ObjectHeader* object);
using ObjectStep = Word(QVX_STDCALL*)(ObjectHeader* object);  // Display, Pause, Continue, GetZoneInfo
using BackgroundStep = void(QVX_STDCALL*)(ObjectHeader* object);  // Save, Restore, Kill
using GetRunObjectSurface = cSurfaceHandle*(QVX_STDCALL*)(ObjectHeader* object);
// The font is a LOGFONTW for a wide extension, a LOGFONTA otherwise.
using GetRunObjectFont = Word(QVX_STDCALL*)(ObjectHeader* object, void* font);
using SetRunObjectFont = void(QVX_STDCALL*)(ObjectHeader* object, const void* font, const RECT* area);
using GetRunObjectTextColor = std::uint32_t(QVX_STDCALL*)(ObjectHeader* object);
using SetRunObjectTextColor = void(QVX_STDCALL*)(ObjectHeader* object, std::uint32_t colour);
using GetRunObjectCollisionMask = CollisionMask*(QVX_STDCALL*)(ObjectHeader* object, Word parameter);
// Nonzero on success.
using SaveRunObject = Bool32(QVX_STDCALL*)(ObjectHeader* object, HANDLE file);
using LoadRunObject = SaveRunObject;
// Bound for the plug-in's sake but never called: no form is relied on.
using NeverCalled = void(QVX_STDCALL*)();

}  // namespace qvx::exports

// One per extension kind, index kind - 32; all zero for an empty slot.
struct ExtensionSlot {
  HMODULE module;
  wchar_t* name;
  wchar_t* secondString;  // may be null
  qvx::Word userData;
  qvx::exports::GetInfos getInfos;
  qvx::exports::LoadObject loadObject;
  qvx::exports::UnloadObject unloadObject;
  qvx::exports::UpdateFileNames updateFileNames;
  qvx::exports::GetRunObjectInfos getRunObjectInfos;
  qvx::exports::WindowProc windowProc;
  qvx::exports::EnumElts enumElts;
  void* unbound[2];  // null
  qvx::exports::StartApp startApp;
  qvx::exports::EndApp endApp;
  qvx::exports::StartFrame startFrame;
  qvx::exports::EndFrame endFrame;
  qvx::exports::UpdateEditStructure updateEditStructure;
  qvx::Bool32 wideStrings;  // GetInfos(8); 0 without GetInfos: 8-bit strings
};
QVX_ASSERT_SIZE_I686(ExtensionSlot, 76);
QVX_ASSERT_OFFSET_I686(ExtensionSlot, userData, 12);
QVX_ASSERT_OFFSET_I686(ExtensionSlot, getInfos, 16);
QVX_ASSERT_OFFSET_I686(ExtensionSlot, enumElts, 40);
QVX_ASSERT_OFFSET_I686(ExtensionSlot, startApp, 52);
QVX_ASSERT_OFFSET_I686(ExtensionSlot, updateEditStructure, 68);
QVX_ASSERT_OFFSET_I686(ExtensionSlot, wideStrings, 72);

// One per extension kind, index kind - 32: 146 bytes on the release target,
// so the array has no padding between records.
#pragma pack(push, 2)
struct ExtensionRunRoutines {
  qvx::exports::CreateRunObject createRunObject;
  qvx::exports::DestroyRunObject destroyRunObject;
  qvx::exports::HandleRunObject handleRunObject;
  qvx::exports::ObjectStep displayRunObject;
  qvx::exports::GetRunObjectSurface getRunObjectSurface;
  qvx::exports::NeverCalled reInitRunObject;
  qvx::exports::ObjectStep pauseRunObject;
  qvx::exports::ObjectStep continueRunObject;
  qvx::exports::NeverCalled prepareToSaveRunObject;
  qvx::exports::NeverCalled restartRunObject;
  qvx::exports::GetRunObjectDataSize getRunObjectDataSize;
  qvx::exports::BackgroundStep saveBackground;
  qvx::exports::BackgroundStep restoreBackground;
  qvx::exports::NeverCalled changeRunData;
  qvx::exports::BackgroundStep killBackground;
  qvx::exports::ObjectStep getZoneInfo;
  qvx::exports::NeverCalled getDebugTree;
  qvx::exports::NeverCalled getDebugItem;
  qvx::exports::NeverCalled editDebugItem;
  qvx::exports::GetRunObjectFont getRunObjectFont;
  qvx::exports::SetRunObjectFont setRunObjectFont;
  qvx::exports::GetRunObjectTextColor getRunObjectTextColor;
  qvx::exports::SetRunObjectTextColor setRunObjectTextColor;
  qvx::exports::NeverCalled getRunObjectWindow;
  qvx::exports::GetRunObjectCollisionMask getRunObjectCollisionMask;
  qvx::exports::SaveRunObject saveRunObject;
  qvx::exports::LoadRunObject loadRunObject;
  qvx::exports::NeverCalled getRunObjectMemoryUsage;
  RunObjectInfos infos;
};
#pragma pack(pop)
QVX_ASSERT_SIZE_I686(ExtensionRunRoutines, 146);
QVX_ASSERT_OFFSET_I686(ExtensionRunRoutines, getRunObjectDataSize, 40);
QVX_ASSERT_OFFSET_I686(ExtensionRunRoutines, getRunObjectCollisionMask, 96);
QVX_ASSERT_OFFSET_I686(ExtensionRunRoutines, getRunObjectMemoryUsage, 108);
QVX_ASSERT_OFFSET_I686(ExtensionRunRoutines, infos, 112);
static_assert(offsetof(ExtensionRunRoutines, infos) == 28 * sizeof(void*));

namespace qvx::player {

// Object kinds 32 to 127 are extensions; slot = kind - 32.
inline constexpr std::int32_t kFirstExtensionKind = 32;
inline constexpr std::int32_t kLastExtensionKind = 127;

// The slot of an extension kind, or null when the kind is no extension
// kind, lies past the application's list or its slot holds no module.
ExtensionSlot* ExtensionOfKind(const ApplicationRecord& application, std::int32_t kind);
// The same by slot number (kind - 32).
ExtensionSlot* ExtensionInSlot(const ApplicationRecord& application, std::int32_t slot);
// The run-object exports and RunObjectInfos of a loaded extension kind, or null.
ExtensionRunRoutines* ExtensionRoutinesOfKind(const ApplicationRecord& application, std::int32_t kind);

}  // namespace qvx::player
