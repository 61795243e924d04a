// Path helpers shared by the loaders. Paths are wide and held in buffers of
// a known capacity in characters (MAX_PATH for stored paths); an operation
// whose result would not fit refuses and leaves the path as it was.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "qvx/abi.h"
#include "qvx/application_record.h"

namespace qvx::player {

// Appends "\" to a non-empty path that does not end with one.
bool AppendBackslash(wchar_t* path, std::size_t capacity);

// Drops a final "\" from a path longer than 3 characters (a drive root keeps it).
void RemoveTrailingBackslash(wchar_t* path);

// `extension` comes with its dot. It replaces everything from the name's
// last "." unless a "\" follows that dot; otherwise it is appended.
bool ReplaceExtension(wchar_t* name, std::size_t capacity, const wchar_t* extension);

// True when `path` lies below the folder of `reference` (the reference up to
// and including its last "\"), compared without regard to case; what follows
// the folder goes into `remainder` when given.
bool GetPathInsideFolder(const wchar_t* reference, const wchar_t* path, wchar_t* remainder,
                         std::size_t remainderCapacity);

// Moves a path stored at authoring time to where the application now runs:
// a path inside the application's authoring folder (or beside its authoring
// file) goes into the extension folder when the application asks for it,
// else beside the application's own file.
void RelocateStoredPath(const ApplicationRecord& application, wchar_t* path, std::size_t capacity);

// The callbacks handed to an extension's UpdateFileNames, for the current
// application; the first argument is not used. The paths are MAX_PATH
// buffers. The ANSI form returns the bytes written back, terminator included.
std::int32_t QVX_STDCALL RelocateStoredPathW(Word unused, wchar_t* path);
std::int32_t QVX_STDCALL RelocateStoredPathA(Word unused, char* path);

// A name that stays in the folder it is put in: not empty, no folder
// separator, drive, "." or "..", and nothing the file system refuses in
// a name.
bool IsBareFileName(std::wstring_view name);

// Parts of the current application's file path, as service slot 10 hands
// them to extensions: 1 the drive ("D:"), 2 the folder with its final
// "\", 3 drive and folder, 4 the file name without its extension, 5 the
// extension folder with a final "\". Any other part, or no application,
// gives an empty string. `buffer` holds MAX_PATH characters; a longer part
// is cut.
inline constexpr std::int32_t kPathDrive = 1;
inline constexpr std::int32_t kPathFolder = 2;
inline constexpr std::int32_t kPathDriveAndFolder = 3;
inline constexpr std::int32_t kPathFileName = 4;
inline constexpr std::int32_t kPathExtensionFolder = 5;
void GetApplicationPathPart(std::int32_t part, wchar_t* buffer);

// Makes the drive and folder of a file path the current ones.
void ChangeToFileFolder(const wchar_t* path);

// Copies `count` bytes from the source's position to the destination's, in
// blocks. Returns 0 or the first library error.
std::uint32_t CopyFileBlock(HANDLE destination, HANDLE source, std::uint32_t count);

}  // namespace qvx::player
