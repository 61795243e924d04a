// What loading a plug-in of the application (an extension or a movement
// plug-in) shares: its file in the extension folder, loading it with the
// system's error boxes off, the message when it cannot be had, and its
// translation file.
#pragma once

#include <windows.h>

#include <string>

namespace qvx::player {

// The plug-in's file in the extension folder with the name's extension
// replaced by `suffix` (".zpx", ".mvx"); false when the name would leave
// the folder or the path would not fit. Without an extension folder the
// program's own is taken, where the system would look first, so that a
// name from the data never reaches the system's search path.
bool PluginPath(const wchar_t* name, const wchar_t* suffix, std::wstring& path);

// Null when the library cannot be loaded.
HMODULE LoadPluginQuietly(const std::wstring& path);

// Message 21 ("Cannot load %s...") when the file is there to be opened,
// else message 13 ("Cannot find %s!"), with the path's file name, while
// errors are reported.
void ReportPluginLoadFailure(const wchar_t* name, const std::wstring& path);
// Message 21 alone: the plug-in loaded but refused to start.
void ReportPluginCannotLoad(const std::wstring& path);

// The module's translation file: its name with ".txt" in the translation
// folder; nothing without that folder.
void AttachPluginTranslation(HMODULE module, const std::wstring& path);
void ReleasePluginTranslation(HMODULE module);

}  // namespace qvx::player
