// Entry of the runtime program. Opening and running applications is not
// built yet: the program only binds the library (by ordinal) as it will at
// start-up, and reports that it cannot play.
#include <windows.h>

#include "qvx/text.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  DetectUnicodeApi();
  return 2;
}
