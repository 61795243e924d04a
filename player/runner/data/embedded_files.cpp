/*
 * Lists the files embedded in an application without loading their contents. ReadEmbeddedFiles
 * walks the entries of the chunk through a BodyCursor that refuses to leave the body, and records
 * for each one its relocated name and the position and size of its data. Records join the
 * application's list only when complete; FindEmbeddedFile searches that list, and
 * ReleaseEmbeddedFile frees a record, whether finished or not.
 */
#include <algorithm>
#include <cwchar>

#include "qvx/memory.h"
#include "runner/application/application_loader.h"
#include "runner/application/application_opening.h"
#include "runner/data/load_errors.h"
#include "runner/data/paths.h"

namespace qvx::player {

namespace {

// The record's name has 260 units, so 259 wide units leave room for the terminator. The narrow
// limit counts stored bytes, which go through a separate buffer first.
constexpr std::uint32_t kLongestWideName = MAX_PATH - 1;
constexpr std::uint32_t kLongestNarrowName = MAX_PATH;

// Reads from the file inside the chunk's body only.
class BodyCursor {
 public:
  BodyCursor(HANDLE file, std::uint32_t end) : file_(file), end_(end) {}

  // Reads all of `count` or, when the body has less left, nothing at all.
  std::int32_t Read(void* destination, std::uint32_t count) {
    if (count > Remaining()) return kErrorFile;
    return static_cast<std::int32_t>(ReadFileBytes(file_, destination, count));
  }
  std::int32_t Skip(std::uint32_t count) {
    if (count > Remaining()) return kErrorFile;
    SeekFileFromCurrent(file_, static_cast<std::int32_t>(count));
    return 0;
  }
  std::uint32_t Position() const { return GetFilePosition(file_); }
  // Taken from the live file position, so any read or seek on the same handle changes what is
  // left.
  std::uint32_t Remaining() const {
    const std::uint32_t position = Position();
    return position < end_ ? end_ - position : 0;
  }

 private:
  HANDLE file_;
  std::uint32_t end_;
};

// The name as stored, made wide into the record's 260 units.
std::int32_t ReadName(BodyCursor& cursor, bool wide, std::uint16_t length, wchar_t* name) {
  if (wide) {
    if (length > kLongestWideName) return kErrorIncompatibleVersion;
    if (const std::int32_t code = cursor.Read(name, length * sizeof(wchar_t))) return code;
    name[length] = 0;
    return 0;
  }
  if (length > kLongestNarrowName) return kErrorIncompatibleVersion;
  char bytes[kLongestNarrowName];
  if (const std::int32_t code = cursor.Read(bytes, length)) return code;
  // The stored bytes have no terminator, so their length is passed and the result is terminated by
  // hand. An empty name skips the call, which rejects a length of 0; a failed conversion also
  // gives 0 units and an empty name.
  const int units = length ? MultiByteToWideChar(CP_ACP, 0, bytes, length, name, MAX_PATH - 1) : 0;
  name[std::max(units, 0)] = 0;
  return 0;
}

// An entry is a 16-bit name length, the name, a 32-bit data size and the data; with a wide name of
// 5 units the data starts 2 + 10 + 4 = 16 bytes in. `file` is set as soon as the record is
// allocated, so that the caller can release it after a later error.
std::int32_t ReadEmbeddedFile(ApplicationOpening& opening, BodyCursor& cursor, EmbeddedFile*& file) {
  ApplicationRecord& application = opening.application;
  std::uint16_t length = 0;
  if (const std::int32_t code = cursor.Read(&length, sizeof length)) return code;
  if (length > (application.wideStrings ? kLongestWideName : kLongestNarrowName)) return kErrorIncompatibleVersion;
  if (!AllocateBlock(1, file)) return kErrorNotEnoughMemory;
  if (const std::int32_t code = ReadName(cursor, application.wideStrings, length, file->name)) return code;
  RelocateStoredPath(application, file->name, MAX_PATH);
  if (const std::int32_t code = cursor.Read(&file->dataSize, sizeof file->dataSize)) return code;
  file->dataPosition = cursor.Position();
  return cursor.Skip(file->dataSize);
}

}  // namespace

std::int32_t ReadEmbeddedFiles(ApplicationOpening& opening, const ChunkHeader& header, std::uint32_t body) {
  ApplicationRecord& application = opening.application;
  BodyCursor cursor(opening.file, body + header.size);
  std::uint32_t count = 0;
  if (const std::int32_t code = cursor.Read(&count, sizeof count)) return code;
  // Every name is relocated into the application's own folder.
  const std::uint16_t flags3 = application.header.flags3;
  // Cleared only for the loop and put back below, so nothing in between may return early.
  application.header.flags3 &= ~kHeaderRelocateIntoExtensionFolder;
  std::int32_t code = 0;
  for (std::uint32_t i = 0; i < count && code == 0; ++i) {
    EmbeddedFile* file = nullptr;
    code = ReadEmbeddedFile(opening, cursor, file);
    if (code == 0 && HandleList_Append(&application.embeddedFiles, reinterpret_cast<Word>(file)) == 0) {
      code = kErrorNotEnoughMemory;
    }
    // The record may still be null or half filled here. Entries appended before the error stay in
    // the list.
    if (code != 0) ReleaseEmbeddedFile(file);
  }
  application.header.flags3 = flags3;
  return code;
}

EmbeddedFile* FindEmbeddedFile(const ApplicationRecord& application, const wchar_t* name) {
  if (!name || !*name) return nullptr;
  std::int32_t cursor = application.embeddedFiles.first;
  while (cursor) {
    // Null past the list's items, which ends the walk.
    auto* file = reinterpret_cast<EmbeddedFile*>(HandleList_Next(&application.embeddedFiles, &cursor));
    if (!file) break;
    // Case is ignored and the first match wins. The names compared are the relocated ones, not
    // those stored in the chunk.
    if (_wcsicmp(file->name, name) == 0) return file;
  }
  return nullptr;
}

void ReleaseEmbeddedFile(EmbeddedFile* file) {
  if (!file) return;
  // The temporary file goes with its record, whatever its use count; its path is needed for the
  // deletion and is freed after it.
  if (file->temporaryCopy) {
    DeleteFileW(file->temporaryCopy);
    FreeBlock(file->temporaryCopy);
    file->temporaryCopyUses = 0;
  }
  FreeBlock(file);
}

}  // namespace qvx::player
