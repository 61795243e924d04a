// Text helpers shared inside the library.
#pragma once

#include <windows.h>

#include <memory>

#include "qvx/text.h"

namespace qvx::lib {

// Whether the wide Win32 functions are called directly (set by DetectUnicodeApi).
bool UseWideApi();
void SetUseWideApi(bool useWide);

// The code page a converter argument names: -1 is the conversion code page.
UINT ResolveCodePage(int codePage);

struct ConvertedStringDeleter {
  void operator()(void* text) const { FreeConvertedString(text); }
};
using AnsiText = std::unique_ptr<char, ConvertedStringDeleter>;
using WideText = std::unique_ptr<wchar_t, ConvertedStringDeleter>;

// Converts into a fixed buffer of `capacity` characters (terminator
// included): at most capacity - 1 characters, always terminated.
void CopyAnsiToWide(wchar_t* out, int capacity, const char* text, UINT codePage);
void CopyWideToAnsi(char* out, int capacity, const wchar_t* text, UINT codePage);

}  // namespace qvx::lib
