// Menus, scroll bars and move-and-size loops hold the thread in a modal
// loop. A window hook notices them and pauses the application, or, for an
// application that asks to keep running, starts a timer on the main window
// whose messages step it.
#pragma once

#include <windows.h>

#include <cstdint>

namespace qvx::player {

inline constexpr UINT_PTR kModalStepTimer = 11;

// The stepping timer's period in milliseconds: max(10, 1000 / rate), a
// rate of 0 counting as 1.
std::uint32_t ModalStepInterval(std::uint32_t rate);

// One hook per process; installing twice keeps the first.
void InstallModalLoopHook();
void RemoveModalLoopHook();
bool ModalLoopHookInstalled();

LRESULT CALLBACK ModalLoopHookProc(int code, WPARAM wParam, LPARAM lParam);

// Nest through one process-wide flag: a pause while paused does nothing,
// and only the resume that clears the flag undoes it.
void PauseForModalLoop();
void ResumeAfterModalLoop();

}  // namespace qvx::player
