// The program's error boxes: texts from its string table, no caption of
// their own, the information icon. Callers show them only while the report
// flags ask for it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace qvx::player {

// The box for an error number: the string with that id; the library's
// read, end-of-file and open errors show the file error text; the
// "cannot open" text is preceded by the name of the file being opened.
// Returns the message box's result.
int ShowErrorMessage(HWND owner, std::int32_t error);

// "Cannot find %s!" and "Cannot load %s. ..." with the name, owned by the
// main window.
int ShowCannotFindMessage(const wchar_t* name);
int ShowCannotLoadMessage(const wchar_t* name);

// The string `id` in a warning box over `owner`, with that caption.
int ShowWarningMessage(HWND owner, unsigned id, const wchar_t* caption);

// The text of a format string with its first "%s" replaced by `name`
// ("%%" stands for "%"), cut to `limit` characters.
std::wstring FormatWithName(const std::wstring& format, const wchar_t* name, std::size_t limit);

}  // namespace qvx::player
