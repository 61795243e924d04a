// An entry of the sound bank, the text of the two widths the sound
// operations take, and the channel helpers the play, stop and channel
// operations share.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <cstring>
#include <string_view>

#include "app/media_app.h"
#include "qvx/banks.h"
#include "qvx/sound_bank.h"

// The name area (`nameLength` wide characters, zero-padded) follows, then
// the data.
struct SoundEntry {
  BankEntry head;
  std::uint32_t kindAndFlags;  // low 16 bits: kind and flags; high 16 reserved
  std::uint32_t reserved;
  std::uint32_t nameLength;

  const wchar_t* Name() const { return reinterpret_cast<const wchar_t*>(this + 1); }
  wchar_t* Name() { return reinterpret_cast<wchar_t*>(this + 1); }
  std::uint8_t* Data() { return reinterpret_cast<std::uint8_t*>(this) + head.headerSize; }
  std::uint32_t Kind() const { return kindAndFlags & qvx::kSoundKindMask; }
  std::wstring_view NameView() const { return {Name(), wcsnlen(Name(), nameLength)}; }
};
QVX_ASSERT_SIZE(SoundEntry, 28);

namespace qvx::lib {

// The sound at a number, null when there is none.
SoundEntry* SoundAt(MediaApp* app, std::int32_t number);

// What differs between the wide and the 8-bit sound operations.
template <typename Char>
struct TextForm;

template <>
struct TextForm<wchar_t> {
  static constexpr std::uint32_t kFileFlag = kPlayWideName;
  static std::size_t Length(const wchar_t* text) { return std::wcslen(text); }
  static bool EqualNoCase(const wchar_t* a, const wchar_t* b) { return lstrcmpiW(a, b) == 0; }
};

template <>
struct TextForm<char> {
  static constexpr std::uint32_t kFileFlag = kPlayAnsiName;
  static std::size_t Length(const char* text) { return std::strlen(text); }
  static bool EqualNoCase(const char* a, const char* b) { return lstrcmpiA(a, b) == 0; }
};

// A terminated copy of `count` characters on the library heap (free with
// FreeMemory); null when memory fails.
template <typename Char>
Char* CopyText(const Char* text, std::size_t count);

// Whether a sound argument is a file name rather than a bank number.
inline bool IsSoundName(Word sound) { return static_cast<UWord>(sound) > static_cast<UWord>(kLargestSoundNumber); }

// Channel `number` of 1 .. channel count, null for any other.
SoundChannel* ChannelAt(MediaApp* app, std::int32_t number);
bool HoldsSound(const SoundChannel& channel);
// Whether the channel's sound plays or is paused.
bool IsActive(const SoundChannel& channel);
// Whether the channel holds the sound: the same number, or a name equal
// without regard to case in the width the channel's flags name.
bool ChannelHolds(const SoundChannel& channel, Word sound);
// The first of channels 1 .. channel count holding the sound, 0 when none.
std::int32_t FindChannelOfSound(MediaApp* app, Word sound);
// Stops and releases the channel's sound and forgets it; the lock bit,
// volume, pan and frequency stay.
void ClearChannel(SoundChannel& channel);
// The channel's volume and pan joined with the main settings, sent to its sound.
void ApplyChannelVolume(const MediaApp& app, const SoundChannel& channel);
void ApplyChannelPan(const MediaApp& app, const SoundChannel& channel);

// Stops the MIDI piece, then every sample (the application is going).
void StopMediaAppSounds(MediaApp* app);

// Stops every one of the 32 channels, in use or not, that plays bank sample
// `number` (any bank sample for 0): the channels stream from the entry's
// data, which goes with the entry.
void StopBankSamples(MediaApp* app, std::int32_t number);

}  // namespace qvx::lib
