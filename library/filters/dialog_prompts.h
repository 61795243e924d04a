// The image file dialog's message box, replaceable so that tests never wait
// on a modal prompt.
#pragma once

#include <windows.h>

namespace qvx::lib {

struct DialogPromptCalls {
  int(WINAPI* messageBox)(HWND, LPCWSTR, LPCWSTR, UINT) = MessageBoxW;
};
DialogPromptCalls& DialogPrompts();

}  // namespace qvx::lib
