// Temporary files and folders of a run, and the purge of the folders that
// earlier runs left behind.
#pragma once

#include <windows.h>

#include <cstdint>

namespace qvx::player {

// A unique temporary file name (the file is created) in the system's
// temporary folder, into a MAX_PATH buffer. The system's result: 0 on failure.
UINT MakeTempFileName(const wchar_t* prefix, wchar_t* name);

// Creates a unique "Qrx" folder in the system's temporary folder and hands
// back a heap copy of its path ending in "\". Returns 0, or
// kErrorNoTemporarySpace (and no folder) when the system gives no name or
// the folder cannot be made.
std::int32_t CreateTempFolder(wchar_t** folder);

// The day count the purge compares: year * 365, the days of the months
// before this one (February always 28) and the day of the month.
std::int32_t DayNumber(const SYSTEMTIME& time);

// Empties and removes "Qrx*.tmp" folders of the temporary folder made more
// than 3 days ago (by day number), except the one holding the extension
// folder in use. Every failure is ignored.
void PurgeStaleTempFolders();

}  // namespace qvx::player
