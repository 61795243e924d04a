// Bank 1: the application's sounds, their names and checksums.
#include <algorithm>
#include <cstring>

#include "banks/resource_bank.h"
#include "qvx/memory.h"
#include "qvx/sound_bank.h"
#include "qvx/text.h"
#include "services/text_internal.h"
#include "sound/sound_entry.h"

namespace lib = qvx::lib;

namespace {

// Adds, replaces, deletes, finds and describes the sounds in bank 1. The paths that store a sound
// meet in StoreSound, which sizes the block, stops channels playing a replaced sound, fills in
// kind, name and data, then computes the checksum. Readers go through SoundAt, which validates an
// entry before it is used. Names are stored wide, so the A functions convert and then share the W
// path. Numbers start at 1, and 0 means failure or no sound.
constexpr std::uint32_t kKeptKindAndFlags = 0xFFFF;
// Entry blocks are sized in 32 bits, with room to round up.
constexpr std::uint32_t kLargestEntry = 0x7FFFFFF0;

// Characters of a name area: (characters + 4) rounded down to a multiple of 4.
std::uint32_t NameAreaLength(std::size_t characters) {
  // The result exceeds the character count by 1 to 4, so a terminator fits: 0 gives 4, 3 gives 4
  // and 4 gives 8.
  return static_cast<std::uint32_t>((characters + 4) & ~static_cast<std::size_t>(3));
}

// The bank checksum, continued from `sum` over more bytes.
std::uint16_t ContinueChecksum(std::uint16_t sum, const void* bytes, std::size_t n) {
  // Each byte is added and the 16-bit sum is then rotated left by one, so byte order matters:
  // 0x8000 plus a byte of 1 is 0x8001, which rotates to 0x0003. Passing one call's result as the
  // next call's sum gives the same value as one run over the joined bytes.
  const auto* at = static_cast<const std::uint8_t*>(bytes);
  for (std::size_t i = 0; i < n; ++i) {
    sum = static_cast<std::uint16_t>(sum + at[i]);
    sum = static_cast<std::uint16_t>((sum << 1) | (sum >> 15));
  }
  return sum;
}

// Over the header as the 8-bit form stores it, then the data: a sound
// named in either width gets the same checksum.
std::uint16_t ComputeSoundChecksum(SoundEntry& entry) {
  const lib::AnsiText name(WideToAnsi(entry.Name(), CP_ACP));
  const std::size_t nameBytes = name ? std::strlen(name.get()) : 0;
  // The length here is that of the name in ANSI bytes, not the stored wide nameLength.
  const std::uint32_t header[3] = {entry.kindAndFlags, entry.reserved, NameAreaLength(nameBytes)};
  std::uint16_t sum = ContinueChecksum(0, header, sizeof header);
  if (nameBytes) sum = ContinueChecksum(sum, name.get(), nameBytes);
  static constexpr std::uint8_t kZeros[4] = {};
  // The padding is 1 to 4 bytes, so kZeros is long enough: a 3-byte name has an area of 4 and adds
  // one zero, a 4-byte name has an area of 8 and adds four.
  sum = ContinueChecksum(sum, kZeros, header[2] - nameBytes);
  return ContinueChecksum(sum, entry.Data(), entry.head.dataSize);
}

// Adds the sound (number 0) or puts it at `number`.
std::int32_t StoreSound(MediaApp* app, std::int32_t number, std::uint32_t kindAndFlags, const wchar_t* name,
                        const void* data, std::uint32_t size) {
  if (!app) return 0;
  const std::size_t characters = name ? std::wcslen(name) : 0;
  const std::uint64_t headerSize = sizeof(SoundEntry) + 2ull * NameAreaLength(characters);
  // The sum is taken in 64 bits, so a size near 4 GiB cannot wrap to a small one. The test comes
  // before anything is stopped or replaced, so an oversized sound leaves the old one as it was.
  if (headerSize + size > kLargestEntry) return 0;
  // Nothing may go on playing from data that is about to go, on any
  // channel, as when the sound is deleted.
  if (number) lib::StopBankSamples(app, number);
  const auto header = static_cast<std::uint32_t>(headerSize);
  // The block must start zeroed: the name is copied without its terminator, and SoundAt below
  // checks nameLength before it has been set.
  const std::int32_t index =
      number ? lib::SetBankEntry(app, qvx::kBankSounds, number, header, size, qvx::kBankEntryZeroed, nullptr)
             : lib::AddBankEntry(app, qvx::kBankSounds, header, size, qvx::kBankEntryZeroed, nullptr);
  SoundEntry* entry = lib::SoundAt(app, index);
  if (!entry) return 0;
  entry->kindAndFlags = kindAndFlags & kKeptKindAndFlags;
  entry->nameLength = NameAreaLength(characters);
  if (characters) std::memcpy(entry->Name(), name, characters * sizeof(wchar_t));
  // With a size but no data, the entry still has a data area of that size, left for the caller to
  // fill through GetSoundData.
  if (data && size) std::memcpy(entry->Data(), data, size);
  // This has to follow the name, flags and data, since the checksum covers them.
  entry->head.checksum = ComputeSoundChecksum(*entry);
  // Sharing is tested on the argument, because the stored value keeps only the low 16 bits. The
  // equal sound gains a reference, the new entry is released and the equal sound's number is
  // returned. Callers must go on with the returned number, which can differ from the one they
  // passed when replacing.
  if (kindAndFlags & qvx::kSoundShareEqual) {
    if (const std::int32_t equal = lib::FindDuplicateBankEntry(app, qvx::kBankSounds, &entry->head)) {
      lib::AddBankEntryReference(app, qvx::kBankSounds, equal);
      lib::ReleaseBankEntry(app, qvx::kBankSounds, index);
      return equal;
    }
  }
  return index;
}

// Both info forms use this; nameCharBytes only changes how the name area is counted. With
// nameLength 8 and 100 data bytes, storedSize is 116 for wide characters and 108 for ANSI. The
// nameLength reported is the padded area, not the length of the text.
template <typename Info>
bool FillInfo(MediaApp* app, std::int32_t number, Info* info, std::uint32_t nameCharBytes) {
  const SoundEntry* entry = lib::SoundAt(app, number);
  if (!entry || !info) return false;
  info->checksum = entry->head.checksum;
  info->referenceCount = entry->head.referenceCount;
  info->storedSize = entry->head.dataSize + nameCharBytes * entry->nameLength;
  info->kindAndFlags = entry->kindAndFlags;
  info->reserved = 0;
  info->nameLength = entry->nameLength;
  return true;
}

}  // namespace

namespace qvx::lib {

// The header size is checked before nameLength is read, as a shorter header would not contain that
// field. The name limit divides the spare bytes rather than multiplying nameLength, so a huge
// length cannot overflow and pass.
SoundEntry* SoundAt(MediaApp* app, std::int32_t number) {
  BankEntry* head = GetBankEntry(app, kBankSounds, number);
  if (!head || head->headerSize < sizeof(SoundEntry)) return nullptr;
  auto* entry = reinterpret_cast<SoundEntry*>(head);
  // The name area lies inside the header.
  if (entry->nameLength > (head->headerSize - sizeof(SoundEntry)) / sizeof(wchar_t)) return nullptr;
  return entry;
}

}  // namespace qvx::lib

std::int32_t AddSoundW(MediaApp* app, std::uint32_t kindAndFlags, const wchar_t* name, const void* data,
                       std::uint32_t size) {
  return StoreSound(app, 0, kindAndFlags, name, data, size);
}

// The converted name lives until the call returns, which is enough because StoreSound copies it
// into the entry.
std::int32_t AddSoundA(MediaApp* app, std::uint32_t kindAndFlags, const char* name, const void* data,
                       std::uint32_t size) {
  const lib::WideText wide(AnsiToWide(name, kConversionCodePage));
  return StoreSound(app, 0, kindAndFlags, wide.get(), data, size);
}

std::int32_t ReplaceSoundW(MediaApp* app, std::uint32_t kindAndFlags, std::int32_t number, const wchar_t* name,
                           const void* data, std::uint32_t size) {
  // Numbers of 0 or less are refused here, since StoreSound would take 0 as a request to add.
  return number > 0 ? StoreSound(app, number, kindAndFlags, name, data, size) : 0;
}

std::int32_t ReplaceSoundA(MediaApp* app, std::uint32_t kindAndFlags, std::int32_t number, const char* name,
                           const void* data, std::uint32_t size) {
  const lib::WideText wide(AnsiToWide(name, kConversionCodePage));
  return ReplaceSoundW(app, kindAndFlags, number, wide.get(), data, size);
}

// Gives up one reference. With a count of 2 the entry stays for its other user and its channels
// play on; with a count of 1 they are stopped first.
std::int32_t DeleteSound(MediaApp* app, std::int32_t number) {
  const SoundEntry* entry = lib::SoundAt(app, number);
  // Channels stream samples from the entry's data: they stop before it goes.
  if (entry && entry->head.referenceCount <= 1) lib::StopBankSamples(app, number);
  return lib::ReleaseBankEntry(app, qvx::kBankSounds, number);
}

// Each reference added here needs its own DeleteSound.
std::int32_t AddSoundReference(MediaApp* app, std::int32_t number) {
  return lib::AddBankEntryReference(app, qvx::kBankSounds, number);
}

// Searches numbers 1 to the bank's count, skipping entries SoundAt rejects and other kinds; the
// lowest matching number wins and case is ignored.
std::int32_t FindSoundW(MediaApp* app, std::uint32_t kind, const wchar_t* name) {
  if (!app || !name) return 0;
  const std::int32_t count = GetBankCount(app, qvx::kBankSounds);
  for (std::int32_t number = 1; number <= count; ++number) {
    const SoundEntry* entry = lib::SoundAt(app, number);
    if (!entry || entry->Kind() != kind) continue;
    const std::wstring_view stored = entry->NameView();
    // lstrcmpiW reads up to a zero, so a stored name that fills its whole area, leaving no room
    // for a terminator, is not compared.
    if (stored.size() < entry->nameLength && lstrcmpiW(stored.data(), name) == 0) return number;
  }
  return 0;
}

std::int32_t FindSoundA(MediaApp* app, std::uint32_t kind, const char* name) {
  const lib::WideText wide(AnsiToWide(name, kConversionCodePage));
  return FindSoundW(app, kind, wide.get());
}

qvx::Bool32 GetSoundInfoW(MediaApp* app, std::int32_t number, SoundInfo* info) {
  return FillInfo(app, number, info, sizeof(wchar_t)) ? 1 : 0;
}

qvx::Bool32 GetSoundInfoA(MediaApp* app, std::int32_t number, SoundInfo* info) {
  return FillInfo(app, number, info, sizeof(char)) ? 1 : 0;
}

qvx::Bool32 GetSoundNameW(MediaApp* app, std::int32_t number, wchar_t* buffer, std::int32_t size) {
  const SoundEntry* entry = lib::SoundAt(app, number);
  if (!entry) return 0;
  // Without a usable buffer the call still returns 1, so it can serve to test whether the sound
  // exists.
  if (!buffer || size <= 0) return 1;
  const std::wstring_view name = entry->NameView();
  // One place is kept for the terminator: a size of 5 takes at most 4 characters of a longer name.
  const std::size_t count = std::min(name.size(), static_cast<std::size_t>(size - 1));
  std::wmemcpy(buffer, name.data(), count);
  buffer[count] = L'\0';
  return 1;
}

qvx::Bool32 GetSoundNameA(MediaApp* app, std::int32_t number, char* buffer, std::int32_t size) {
  const SoundEntry* entry = lib::SoundAt(app, number);
  if (!entry) return 0;
  // The view need not end in a zero, so it is copied into a string that does before conversion.
  const std::wstring name(entry->NameView());
  lib::CopyWideToAnsi(buffer, size, name.c_str(), CP_ACP);
  return 1;
}

// A null buffer only asks for the size. The copy has no limit of its own, so the buffer must hold
// the full size returned.
std::uint32_t CopySoundData(MediaApp* app, std::int32_t number, void* buffer) {
  SoundEntry* entry = lib::SoundAt(app, number);
  if (!entry) return 0;
  if (buffer && entry->head.dataSize) std::memcpy(buffer, entry->Data(), entry->head.dataSize);
  return entry->head.dataSize;
}

// The pointer leads into the bank entry itself, so it must not be used after the sound is replaced
// or deleted.
void* GetSoundData(MediaApp* app, std::int32_t number) {
  SoundEntry* entry = lib::SoundAt(app, number);
  return entry ? entry->Data() : nullptr;
}

qvx::Bool32 SetSoundFlags(MediaApp* app, std::int32_t number, std::uint32_t value) {
  SoundEntry* entry = lib::SoundAt(app, number);
  if (!entry) return 0;
  // The kind bits are taken from the entry, so a caller can change a sound's flags but not its
  // kind.
  entry->kindAndFlags = (value & ~qvx::kSoundKindMask) | entry->Kind();
  return 1;
}
