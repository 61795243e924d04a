// Plug-in modules packed with the program: the authoring tool appends them
// to a copy of the program as chunks and patches the stamp below in the
// program's initialised data. At start-up they are written into the
// extension folder (a new temporary folder when none is set), and every
// file written is deleted at teardown.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"

namespace qvx::player {

#pragma pack(push, 2)
struct PackedModulesStamp {
  std::uint16_t marker;   // kPackedModulesMarker
  char tag[2];            // "DE"
  std::uint16_t version;  // kPackedModulesVersion
  std::uint32_t offset;   // of the first module chunk in the program's file
  std::uint16_t count;    // 0: none
};
#pragma pack(pop)
QVX_ASSERT_SIZE(PackedModulesStamp, 12);
QVX_ASSERT_OFFSET(PackedModulesStamp, version, 4);
QVX_ASSERT_OFFSET(PackedModulesStamp, offset, 6);
QVX_ASSERT_OFFSET(PackedModulesStamp, count, 10);

inline constexpr std::uint16_t kPackedModulesMarker = 0x7777;
inline constexpr char kPackedModulesTag[2] = {'D', 'E'};
inline constexpr std::uint16_t kPackedModulesVersion = 0x0102;

// The stamp as patched; read through volatile accesses, as the compiler
// cannot know the value the file will hold.
PackedModulesStamp ModulesStamp();
void SetModulesStamp(std::uint32_t offset, std::uint16_t count);

// Where a module's bytes begin in its chunk body: behind the wide name
// and its terminator. 0 when the body holds no terminated name.
std::uint32_t PackedModuleDataOffset(const void* body, std::uint32_t size);

// Writes the stamp's modules from the program's own file. False after a
// failure, which has been reported while the report flags ask for it.
bool ExtractEmbeddedModules();
// The same from another file: 0 or the first error (a library error code
// or an error number of the program's string table).
std::int32_t ExtractModules(const wchar_t* programFile, std::uint32_t offset, std::uint16_t count);

// The list of files written (RuntimeGlobals' extracted files): 0 or
// kErrorNotEnoughMemory.
std::int32_t RecordExtractedFile(const wchar_t* path);
// Deletes every recorded file and frees the list.
void DeleteExtractedFiles();

}  // namespace qvx::player
