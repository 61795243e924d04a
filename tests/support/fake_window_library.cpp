// A stand-in for the runtime library QVXS2 in the folder of the camera's
// test program, with the play-window export that the camera imports by
// ordinal, GetWindowClientRect (47), writing {0, 0, display width, display
// height} of a FakePlayWindow, and the two palette services that every test
// program's entry calls (test_main.cpp), which have nothing to do here.
#include <windows.h>

#include "qvx/abi.h"
#include "support/fake_play_window.h"

extern "C" {

void QVX_CDECL GetWindowClientRect(const qvx::test::FakePlayWindow* window, RECT* rectangle) {
  if (window == nullptr) return;
  *rectangle = RECT{0, 0, window->displayWidth, window->displayHeight};
}

void* QVX_CDECL CaptureSystemPalette() { return nullptr; }
void QVX_CDECL DetachPaletteThread() {}

}  // extern "C"
