// Steps of the program whose work is built later: frame loading and
// running, windows, sounds, filters, extensions and the resource
// translator. Each answers as the program does when that work has nothing
// to do, or refuses where it cannot go on; an entry leaves this file when
// its work lands.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "qvx/application_record.h"
#include "shell/frame_run.h"

namespace qvx::player {

// The frame run before frames can be loaded: entering a frame fails
// without a message, which ends the application.
FrameRun& PendingFrameRun();

// Start-up.
void UpdateScreenSize();
void FillHostServices();
void AttachTranslationFile(HMODULE module, const std::wstring& path);
// True when the plug-in modules packed with the program are ready.
bool ExtractEmbeddedModules();
// The library's application object: a result of 32 or less is a failure.
std::uintptr_t CreateMediaApp(HINSTANCE instance);
// Null after the loader reported its own error.
ApplicationRecord* OpenApplication(const wchar_t* path, std::int32_t startFrame, ApplicationRecord* parent,
                                   void* descriptor, DWORD windowStyle, std::int32_t windowExtra);
void CloseApplication(ApplicationRecord* application);
void LoadFilterManagers();
void CreateMainSoundManager();
// Channels 1 to 32 of the library's sound code.
void SetChannelCount(MediaApp* mediaApp, std::int32_t count);

// The windows.
LRESULT CALLBACK MainWindowClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK FrameWindowClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Switches the current frame record, run header and frame windows to the
// application's.
void SwitchCurrentFrame(ApplicationRecord* application);

// The message pump.
bool DispatchModelessDialogMessage(MSG& message);
HWND MdiClientOfMainWindow();
// The application's menu accelerators; true when one posted a command.
bool TranslateMenuAccelerator(HWND window, bool alt, WPARAM key, ApplicationRecord& application);

// Teardown.
void FreeTransitionLibraries();
void DeleteExtractedFiles();
void StopProgramSounds();
void ReleaseSoundPlayer();
void FreeImageFilterManager();
void DestroyMainWindow();
void ClearOpenApplications();
void DeleteDialogFonts();

}  // namespace qvx::player
