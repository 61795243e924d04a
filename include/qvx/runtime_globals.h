// The runtime program's one global record. Its address is handed to every
// entry point of extension and movement plug-ins and kept in every run
// header; plug-ins read some of its fields and call its host routines in
// place, so those keep fixed offsets. The runtime's other state lives in the
// gaps.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"

class CImageFilterMgr;
class CSoundFilterMgr;
class CSoundManager;
class MediaApp;
class PlayWindow;
class cSurfaceHandle;
struct ApplicationRecord;
struct FrameRecord;
struct RunHeader;
struct TransitionLibraryEntry;

// Host routines: the callee removes its arguments (GetRuntimeVersion takes none).
namespace qvx::host {

using GetExtensionUserData = Word(QVX_STDCALL*)(ApplicationRecord* application, HMODULE module);
using SetExtensionUserData = Word(QVX_STDCALL*)(ApplicationRecord* application, HMODULE module, Word value);
using ModelessDialog = void(QVX_STDCALL*)(HWND dialog);
using AddBackdropFromSurface = void(QVX_STDCALL*)(cSurfaceHandle* surface, std::int32_t x, std::int32_t y,
                                                  std::uint32_t ink, void* effect, std::int32_t obstacleType,
                                                  std::int32_t layer);
using GetEmbeddedFileAsTempFileA = Bool32(QVX_STDCALL*)(const char* name, char* path, Word ignored);
using GetEmbeddedFileAsTempFileW = Bool32(QVX_STDCALL*)(const wchar_t* name, wchar_t* path, Word ignored);
using ReleaseEmbeddedTempFileA = void(QVX_STDCALL*)(const char* name);
using ReleaseEmbeddedTempFileW = void(QVX_STDCALL*)(const wchar_t* name);
// The handle of the embedded or named file, INVALID_HANDLE_VALUE when none.
using OpenEmbeddedFileA = HANDLE(QVX_STDCALL*)(const char* name, std::uint32_t* size, Word ignored);
using OpenEmbeddedFileW = HANDLE(QVX_STDCALL*)(const wchar_t* name, std::uint32_t* size, Word ignored);
using CloseEmbeddedFile = void(QVX_STDCALL*)(HANDLE file);
using GetRuntimeVersion = std::uint32_t(QVX_STDCALL*)();
using CallHostFunction = Word(QVX_STDCALL*)(Word ignored, std::int32_t code, Word a, Word b, Word c);

}  // namespace qvx::host

struct RuntimeGlobals {
  HINSTANCE instance;
  MediaApp* mediaApp;  // of the running application
  PlayWindow* mainPlayWindow;
  PlayWindow* framePlayWindow;
  HWND mainWindow;
  HWND frameWindow;
  HPALETTE palette;
  std::uint16_t displayMode;  // low 4 bits the depth mode; 0x10 a display driver draws, 0x80 the second driver
  std::uint16_t displayModePrivate;
  std::uint8_t reserved20[0x28 - 0x20];
  CImageFilterMgr* imageFilters;
  CSoundFilterMgr* soundFilters;
  CSoundManager* soundPlayer;  // of the main window
  ApplicationRecord* application;  // current
  FrameRecord* frame;              // current
  RunHeader* runHeader;            // current
  std::uint32_t soundFlags;        // 0x8000 samples on, 0x4000 music on
  const wchar_t* extensionSecondString;  // of the extension being asked for its RunObjectInfos
  std::int32_t fullScreen;
  const wchar_t* programPath;
  std::uint8_t reserved50[0x5C - 0x50];
  std::int32_t extractedFileCount;
  std::int32_t extractedFileCapacity;
  wchar_t** extractedFiles;
  // The cache of loaded transition libraries, shared by every open
  // application.
  TransitionLibraryEntry* transitionLibraries;
  std::int32_t transitionLibraryCount;
  std::uint8_t reserved70[0xF0 - 0x70];
  HHOOK stateMachineHook;
  std::int32_t modalLoopPause;
  std::uint8_t reservedF8[0x124 - 0xF8];
  qvx::host::GetExtensionUserData getExtensionUserData;
  qvx::host::SetExtensionUserData setExtensionUserData;
  qvx::host::ModelessDialog registerModelessDialog;
  qvx::host::ModelessDialog unregisterModelessDialog;
  qvx::host::AddBackdropFromSurface addBackdropFromSurface;
  qvx::host::GetEmbeddedFileAsTempFileA getEmbeddedFileAsTempFileA;
  qvx::host::ReleaseEmbeddedTempFileA releaseEmbeddedTempFileA;
  qvx::host::OpenEmbeddedFileA openEmbeddedFileA;
  qvx::host::CloseEmbeddedFile closeEmbeddedFile;
  void* unusedRoutines148[2];  // null
  qvx::host::GetRuntimeVersion getRuntimeVersion;
  qvx::host::CallHostFunction callHostFunction;
  void* unusedRoutines158[5];  // null
  qvx::host::GetEmbeddedFileAsTempFileW getEmbeddedFileAsTempFileW;
  qvx::host::ReleaseEmbeddedTempFileW releaseEmbeddedTempFileW;
  qvx::host::OpenEmbeddedFileW openEmbeddedFileW;
};

QVX_ASSERT_SIZE_I686(RuntimeGlobals, 0x178);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, instance, 0x000);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, mediaApp, 0x004);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, mainPlayWindow, 0x008);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, framePlayWindow, 0x00C);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, mainWindow, 0x010);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, frameWindow, 0x014);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, palette, 0x018);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, displayMode, 0x01C);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, displayModePrivate, 0x01E);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, imageFilters, 0x028);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, soundFilters, 0x02C);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, soundPlayer, 0x030);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, application, 0x034);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, frame, 0x038);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, runHeader, 0x03C);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, soundFlags, 0x040);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, extensionSecondString, 0x044);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, fullScreen, 0x048);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, programPath, 0x04C);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, extractedFileCount, 0x05C);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, extractedFileCapacity, 0x060);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, extractedFiles, 0x064);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, transitionLibraries, 0x068);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, transitionLibraryCount, 0x06C);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, stateMachineHook, 0x0F0);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, modalLoopPause, 0x0F4);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, getExtensionUserData, 0x124);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, setExtensionUserData, 0x128);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, registerModelessDialog, 0x12C);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, unregisterModelessDialog, 0x130);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, addBackdropFromSurface, 0x134);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, getEmbeddedFileAsTempFileA, 0x138);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, releaseEmbeddedTempFileA, 0x13C);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, openEmbeddedFileA, 0x140);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, closeEmbeddedFile, 0x144);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, unusedRoutines148, 0x148);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, getRuntimeVersion, 0x150);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, callHostFunction, 0x154);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, unusedRoutines158, 0x158);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, getEmbeddedFileAsTempFileW, 0x16C);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, releaseEmbeddedTempFileW, 0x170);
QVX_ASSERT_OFFSET_I686(RuntimeGlobals, openEmbeddedFileW, 0x174);
