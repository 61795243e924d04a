// The frame window of an application inside the main window (or inside
// the MDI client of a multiple-document main window), kept in place by the
// application's layout options, and the docked sub-application windows.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/application_record.h"

namespace qvx::player {

// Creates the current application's frame window; 0, or 2 when the
// application data has no reserved block or the play window cannot be made.
std::int32_t CreateFrameWindow(HWND parent, DWORD style, DWORD extendedStyle);

// Places and sizes the current application's frame window.
void LayoutFrameWindow();

// Lays out the visible docked sub-application windows along the main
// client area's edges and the MDI client inside them.
void RelayoutChildWindows();

// The subclass procedure of the main window's MDI client.
LRESULT CALLBACK MdiClientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The main window's border, caption and boxes as the current application's
// header asks for them.
void ApplyMainWindowStyle();
// The main window at the application's window size, centred on the screen.
void CenterMainWindow();
// Redraws what lies behind the main window before a frame starts.
void RefreshScreenBehindWindow();

// The application descriptor's sizes are 16-bit words: a window size goes
// in as its low 16 bits.
inline std::int16_t Cut16(std::int32_t value) { return static_cast<std::int16_t>(value); }

}  // namespace qvx::player
