/*
 * Gives callers files stored inside the application's own file, either as an open handle at the
 * data or as a temporary copy on disk with a path. Names are looked up in the current application
 * first, and one that isn't embedded is treated as an ordinary path. Temporary copies are shared
 * and counted in the EmbeddedFile entry, so each successful request for an embedded file needs a
 * matching release. The narrow forms convert their names and hand over to the wide ones.
 */
#include "host/embedded_file_access.h"

#include <cwchar>

#include "qvx/containers.h"
#include "qvx/files.h"
#include "qvx/memory.h"
#include "runner/application/application_loader.h"
#include "runner/data/paths.h"
#include "runner/data/temp_folders.h"
#include "shell/current_application.h"

namespace qvx::player {

namespace {


// The application file opened anew, positioned at the embedded file's data.
HANDLE OpenEmbeddedData(const ApplicationRecord& application, const EmbeddedFile& file) {
  if (!application.filePath) return INVALID_HANDLE_VALUE;
  HANDLE handle = OpenExistingFileW(application.filePath, 0);
  if (handle == INVALID_HANDLE_VALUE) return handle;
  // A failed seek would hand out the application's own header as the file.
  if (SeekFileFromStart(handle, static_cast<std::int32_t>(file.dataPosition)) != file.dataPosition) {
    CloseFileHandle(handle);
    return INVALID_HANDLE_VALUE;
  }
  return handle;
}

// A new file in the system's temporary folder holding the embedded data;
// nothing is left behind when any step fails.
wchar_t* MakeTemporaryCopy(const ApplicationRecord& application, const EmbeddedFile& file) {
  wchar_t path[MAX_PATH];
  if (MakeTempFileName(L"tmp", path) == 0) return nullptr;
  HANDLE source = OpenEmbeddedData(application, file);
  // The destination is created only once the source is open and positioned.
  HANDLE destination = source != INVALID_HANDLE_VALUE ? CreateNewFileW(path) : INVALID_HANDLE_VALUE;
  const bool copied = destination != INVALID_HANDLE_VALUE && CopyFileBlock(destination, source, file.dataSize) == 0;
  // Both handles are closed before the path is handed out or deleted, since an open handle can
  // make the deletion fail.
  if (destination != INVALID_HANDLE_VALUE) CloseFileHandle(destination);
  if (source != INVALID_HANDLE_VALUE) CloseFileHandle(source);
  wchar_t* kept = nullptr;
  const std::size_t units = std::wcslen(path) + 1;
  // The path sits in a local buffer, so it is copied to a block that outlives the call; the count
  // includes the terminator.
  if (copied && AllocateBlock(units, kept, false)) {
    std::wmemcpy(kept, path, units);
    return kept;
  }
  DeleteFileW(path);
  return nullptr;
}

}  // namespace

// Into `wide` (MAX_PATH units); false when the name does not fit.
bool WidenName(const char* name, wchar_t* wide) {
  wide[0] = 0;
  if (!name) return false;
  if (!*name) return true;
  return MultiByteToWideChar(CP_ACP, 0, name, -1, wide, MAX_PATH) > 0;
}

// Into `narrow` (MAX_PATH bytes); false when the text does not fit.
bool NarrowName(const wchar_t* text, char* narrow) {
  narrow[0] = 0;
  if (!*text) return true;
  if (WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, MAX_PATH, nullptr, nullptr) > 0) return true;
  // A failed conversion may have written part of the text, so the result is emptied again.
  narrow[0] = 0;
  return false;
}

// For an embedded file the handle is to the whole application file, so the caller must stop after
// the size given and not read to the end. The size is written only on success.
HANDLE QVX_STDCALL OpenEmbeddedFileW(const wchar_t* name, std::uint32_t* size, Word) {
  if (!name || !*name) return INVALID_HANDLE_VALUE;
  const ApplicationRecord* application = CurrentApplication();
  if (const EmbeddedFile* file = application ? FindEmbeddedFile(*application, name) : nullptr) {
    HANDLE handle = OpenEmbeddedData(*application, *file);
    if (handle != INVALID_HANDLE_VALUE && size) *size = file->dataSize;
    return handle;
  }
  HANDLE handle = OpenExistingFileW(name, 0);
  if (handle != INVALID_HANDLE_VALUE && size) *size = GetFileLength(handle);
  return handle;
}

// An empty name passes WidenName but is refused by the wide form, so both forms fail alike on it.
HANDLE QVX_STDCALL OpenEmbeddedFileA(const char* name, std::uint32_t* size, Word ignored) {
  wchar_t wide[MAX_PATH];
  if (!WidenName(name, wide)) return INVALID_HANDLE_VALUE;
  return OpenEmbeddedFileW(wide, size, ignored);
}

// The application's own handle is left open here, as the application record still holds it.
void QVX_STDCALL CloseEmbeddedFile(HANDLE file) {
  if (file == INVALID_HANDLE_VALUE || !file) return;
  if (const ApplicationRecord* application = CurrentApplication(); application && application->file == file) return;
  CloseFileHandle(file);
}

Bool32 QVX_STDCALL GetEmbeddedFileAsTempFileW(const wchar_t* name, wchar_t* path, Word) {
  if (!path) return 0;
  path[0] = 0;
  if (!name || !*name) return 0;
  const ApplicationRecord* application = CurrentApplication();
  EmbeddedFile* file = application ? FindEmbeddedFile(*application, name) : nullptr;
  if (!file) {
    // The caller's buffer holds 260 units.
    const std::size_t units = std::wcslen(name) + 1;
    if (units > MAX_PATH) return 0;
    std::wmemcpy(path, name, units);
    return 1;
  }
  // An embedded file without data gets no copy, and the call fails.
  if (file->dataSize == 0) return 0;
  if (!file->temporaryCopy) {
    file->temporaryCopy = MakeTemporaryCopy(*application, *file);
    if (!file->temporaryCopy) return 0;
    // The count starts at 0 because the increment below also serves the first caller.
    file->temporaryCopyUses = 0;
  }
  const std::size_t units = std::wcslen(file->temporaryCopy) + 1;
  if (units > MAX_PATH) return 0;
  std::wmemcpy(path, file->temporaryCopy, units);
  ++file->temporaryCopyUses;
  return 1;
}

Bool32 QVX_STDCALL GetEmbeddedFileAsTempFileA(const char* name, char* path, Word ignored) {
  if (!path) return 0;
  path[0] = 0;
  wchar_t wideName[MAX_PATH];
  if (!WidenName(name, wideName)) return 0;
  wchar_t widePath[MAX_PATH];
  if (!GetEmbeddedFileAsTempFileW(wideName, widePath, ignored)) return 0;
  if (NarrowName(widePath, path)) return 1;
  // The copy is held for a path the caller never got.
  ReleaseEmbeddedTempFileW(wideName);
  return 0;
}

// After two requests the first release leaves a count of 1 and the copy stays; the second reaches
// 0 and deletes it. The file goes before the block, which holds its path.
void QVX_STDCALL ReleaseEmbeddedTempFileW(const wchar_t* name) {
  const ApplicationRecord* application = CurrentApplication();
  EmbeddedFile* file = application ? FindEmbeddedFile(*application, name) : nullptr;
  if (!file || !file->temporaryCopy) return;
  if (--file->temporaryCopyUses > 0) return;
  DeleteFileW(file->temporaryCopy);
  FreeBlock(file->temporaryCopy);
  file->temporaryCopyUses = 0;
}

void QVX_STDCALL ReleaseEmbeddedTempFileA(const char* name) {
  wchar_t wide[MAX_PATH];
  if (WidenName(name, wide)) ReleaseEmbeddedTempFileW(wide);
}

}  // namespace qvx::player
