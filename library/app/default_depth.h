// How the library chooses its default DepthMode from the screen when it is
// attached to a process. The screen is read through ScreenQueries so that
// the decisions can be followed for screens this machine does not have.
#pragma once

#include <windows.h>

#include <cstdint>

namespace qvx::lib {

class ScreenQueries {
 public:
  // The screen's device context, null when there is none.
  virtual HDC OpenScreen() = 0;
  virtual void CloseScreen(HDC screen) = 0;
  virtual int DeviceCaps(HDC screen, int index) = 0;
  // Entries first .. first + count - 1 of the system palette; how many were read.
  virtual UINT ReadSystemPalette(HDC screen, UINT first, UINT count, PALETTEENTRY* entries) = 0;
  // The display's current settings; false when they cannot be read.
  virtual bool ReadCurrentSettings(DEVMODEA& settings) = 0;
  virtual COLORREF ReadPixel(HDC screen, int x, int y) = 0;
  virtual void WritePixel(HDC screen, int x, int y, COLORREF colour) = 0;

 protected:
  ~ScreenQueries() = default;
};

// The real screen.
ScreenQueries& SystemScreen();

// Reads the screen, takes a palette screen's static colours into the
// default palettes, and stores and returns the DepthMode it shows: 2 up to
// 4 bits, 3 up to 8, 6 below 16, 16 bits as 6 or 7 by the display's
// settings (or by a probe pixel when they cannot be read), 4 up to 24, else
// 8. Without a screen the mode stays 8.
std::uint16_t DetectDefaultDepthMode(ScreenQueries& screen);

}  // namespace qvx::lib
