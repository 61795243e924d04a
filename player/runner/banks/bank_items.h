// The application's four banks (images, fonts, sounds, music) as the data
// stores them, and their items in the library's banks: where each item
// lies, loading it on request, and the maps between the data's item
// numbers ("indexes", 0xFFFF none) and the library's handles (0 none).
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/application_record.h"
#include "runner/data/chunk_reader.h"

namespace qvx::player {

enum ApplicationBankNumber : int { kImageBank = 0, kFontBank = 1, kSoundBank = 2, kMusicBank = 3 };

inline constexpr std::uint16_t kNoBankIndex = 0xFFFF;
inline constexpr std::uint16_t kInitialHandleMapSize = 256;
// Offsets of builds above this one, with compressed items, count from 256
// bytes further on.
inline constexpr std::uint32_t kLastBuildWithoutOffsetShift = 283;
inline constexpr std::uint32_t kOffsetShift = 256;

// The readers of the two bank chunks: the bank chunk's body position, then
// its offset table (which sets up the handle maps). 0 or an error.
std::int32_t RecordBankPosition(ApplicationRecord& application, int bank, HANDLE file, std::uint32_t bodyPosition);
std::int32_t ReadBankOffsets(ApplicationRecord& application, int bank, HANDLE file, const ChunkHeader& header);

// The item's handle, loading it when needed (with one reference), or 0. An
// item loaded already gets one reference more.
std::uint16_t LoadBankItem(ApplicationRecord& application, int bank, std::uint16_t index);
// The same with the 256-byte palette remap of a sub-application's frame,
// which images of an 8-bit display are added through.
std::uint16_t LoadBankItem(ApplicationRecord& application, int bank, std::uint16_t index,
                           const std::uint8_t* paletteRemap);

// One reference more or less in the library, or its count (0 for none).
// Releasing a music item's last reference deletes its temporary file.
std::int32_t AddBankItemReference(ApplicationRecord& application, int bank, std::uint16_t handle);
std::int32_t ReleaseBankItem(ApplicationRecord& application, int bank, std::uint16_t handle);
std::int32_t GetBankItemReferenceCount(const ApplicationRecord& application, int bank, std::uint16_t handle);
// Releases references until the library holds none.
void ReleaseBankItemCompletely(ApplicationRecord& application, int bank, std::uint16_t handle);

// Records index <-> handle (handle 0 forgets the index's handle); a handle
// beyond the handle map grows it to handle + 256 entries. False when the
// map cannot grow.
bool SetBankItemHandle(ApplicationRecord& application, int bank, std::uint16_t index, std::uint16_t handle);
// The loaded item's handle, or 0.
std::uint16_t BankItemHandle(const ApplicationRecord& application, int bank, std::uint16_t index);
// The index a handle was loaded from, or kNoBankIndex.
std::uint16_t BankItemIndex(const ApplicationRecord& application, int bank, std::uint16_t handle);

// True when the library reports the loaded sound or music item playing.
bool IsBankItemPlaying(const ApplicationRecord& application, int bank, std::uint16_t handle);

// Releases the images of the run-time table (replaced or backdrop images)
// completely, then frees it.
void ReleaseReplacedImages(ApplicationRecord& application);
void ReleaseBackdropImages(ApplicationRecord& application);
// Notes a bank image made for a run-time backdrop, released with the
// others; false when the table cannot grow.
bool RecordBackdropImage(ApplicationRecord& application, std::uint16_t handle);
// The same for a bank image made by replacing an object's image; and the
// note taken back once that image has gone (true when it was noted).
bool RecordReplacedImage(ApplicationRecord& application, std::uint16_t handle);
bool ForgetReplacedImage(ApplicationRecord& application, std::uint16_t handle);

// Stops the application's playing sounds and music, its remembered music
// and the sounds remembered on channels 1 to 32.
void StopApplicationSounds(ApplicationRecord& application);

// At close: every loaded item released completely, the maps and tables
// freed, both run-time image tables released.
void FreeApplicationBanks(ApplicationRecord& application);

// The number the next music item's temporary file takes ("Mid%d.mid"):
// counted for the whole run of the program.
std::int32_t NextMusicFileNumber();

}  // namespace qvx::player
