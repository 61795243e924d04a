// File names kept by the buffered file streams: owned copies on the library
// heap, converted on demand with the system ANSI code page.
#pragma once

namespace qvx::lib {

// An owned copy, or null when there is no text or no memory.
char* CopyName(const char* name);
wchar_t* CopyName(const wchar_t* name);

void FreeNames(wchar_t*& wide, char*& ansi);

// The ANSI name; made from the wide one when only that is stored, as a block
// that holds the ANSI name and, behind its zero, the wide name again.
char* AnsiFileName(const wchar_t* wide, char*& ansi);
// The wide name; made from the ANSI one when only that is stored.
wchar_t* WideFileName(wchar_t*& wide, const char* ansi);

}  // namespace qvx::lib
