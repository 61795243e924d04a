// Files embedded in the current application's data, as extensions reach
// them: opened in place inside the application file, or copied out to a
// temporary file that lives while anyone holds it. A name that is not
// embedded stands for a file of that name on disk.
#pragma once

#include <windows.h>

#include <cstdint>
#include <type_traits>

#include "qvx/abi.h"
#include "qvx/application_record.h"
#include "qvx/runtime_globals.h"

namespace qvx::player {

// A name of an 8-bit caller into `wide` (MAX_PATH units), and a text for
// one into `narrow` (MAX_PATH bytes), in the ANSI code page; false when it
// does not fit (the buffer then holds "").
bool WidenName(const char* name, wchar_t* wide);
bool NarrowName(const wchar_t* text, char* narrow);

// A handle positioned at the file's first byte with its size, or
// INVALID_HANDLE_VALUE (an empty name, a failed open). 8-bit names are
// converted with the system code page into at most 260 units first.
HANDLE QVX_STDCALL OpenEmbeddedFileW(const wchar_t* name, std::uint32_t* size, Word ignored);
HANDLE QVX_STDCALL OpenEmbeddedFileA(const char* name, std::uint32_t* size, Word ignored);
// Leaves INVALID_HANDLE_VALUE and the application's own file handle open.
void QVX_STDCALL CloseEmbeddedFile(HANDLE file);

// The path of a temporary copy of the embedded file into `path` (260
// units; 260 bytes for the 8-bit form), 1; a name that is not embedded is
// handed back as it is, 1, unless it does not fit (0, empty path). 0 for
// an empty name, an empty embedded file or a copy that fails. Each call
// that answers with a copy holds it once.
Bool32 QVX_STDCALL GetEmbeddedFileAsTempFileW(const wchar_t* name, wchar_t* path, Word ignored);
Bool32 QVX_STDCALL GetEmbeddedFileAsTempFileA(const char* name, char* path, Word ignored);
// Lets go of one hold; the last deletes the copy.
void QVX_STDCALL ReleaseEmbeddedTempFileW(const wchar_t* name);
void QVX_STDCALL ReleaseEmbeddedTempFileA(const char* name);

static_assert(std::is_same_v<decltype(&OpenEmbeddedFileW), host::OpenEmbeddedFileW>);
static_assert(std::is_same_v<decltype(&OpenEmbeddedFileA), host::OpenEmbeddedFileA>);
static_assert(std::is_same_v<decltype(&CloseEmbeddedFile), host::CloseEmbeddedFile>);
static_assert(std::is_same_v<decltype(&GetEmbeddedFileAsTempFileW), host::GetEmbeddedFileAsTempFileW>);
static_assert(std::is_same_v<decltype(&GetEmbeddedFileAsTempFileA), host::GetEmbeddedFileAsTempFileA>);
static_assert(std::is_same_v<decltype(&ReleaseEmbeddedTempFileW), host::ReleaseEmbeddedTempFileW>);
static_assert(std::is_same_v<decltype(&ReleaseEmbeddedTempFileA), host::ReleaseEmbeddedTempFileA>);

}  // namespace qvx::player
