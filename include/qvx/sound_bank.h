// The sound bank (bank 1 of an application object), its 32 sample channels
// and its MIDI music: what the runtime program's sound and music actions
// and conditions call.
//
// "Sound" arguments are a bank number (up to 0xFFFF) or the address of a
// file name (larger values); "kind" arguments are 1 for samples and 2 for
// MIDI. Every operation does nothing for a null application and answers 0
// (-1 for the play operations).
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"

struct MediaApp;
class CSoundManager;

namespace qvx {

inline constexpr std::uint32_t kSoundKindSample = 1;
inline constexpr std::uint32_t kSoundKindMidi = 2;
// Low 4 bits of an entry's kind-and-flags word.
inline constexpr std::uint32_t kSoundKindMask = 0x000F;
// The entry's data is a SoundFileReference: loaded into the bank at the
// first play, or streamed from that file at every play.
inline constexpr std::uint32_t kSoundLoadOnPlay = 0x0010;
inline constexpr std::uint32_t kSoundStreamFromFile = 0x0020;
// AddSound and ReplaceSound: share an equal entry instead of adding one.
inline constexpr std::uint32_t kSoundShareEqual = 0x10000;

// Play flags; the low 16 bits stay in the channel's flags.
inline constexpr std::uint32_t kPlayReserve = 0x01;
inline constexpr std::uint32_t kPlayForce = 0x02;
inline constexpr std::uint32_t kPlayLoops = 0x10;
inline constexpr std::uint32_t kPlayGlobalFocus = 0x20;
inline constexpr std::uint32_t kPlayAnsiName = 0x40;
inline constexpr std::uint32_t kPlayWideName = 0x80;
// Bits 16..19: the kind of a file sound.
inline constexpr std::uint32_t kPlayKindShift = 16;
inline constexpr std::uint32_t kPlayKindMask = 0xF0000;
// A channel's lock bit, above the kept play flags.
inline constexpr std::uint32_t kChannelLocked = 0x10000;

// Values of a sound argument up to this are bank numbers.
inline constexpr Word kLargestSoundNumber = 0xFFFF;

}  // namespace qvx

// The data of an entry flagged kSoundLoadOnPlay or kSoundStreamFromFile: a
// sound item left in the application file. The item is its name
// (`nameCharacters` characters, 2-byte for the wide play operation, 8-bit
// for the 8-bit one) followed by the sound data; compressed, it is a 32-bit
// compressed size and that many bytes of zlib stream that unpack to it.
struct SoundFileReference {
  HANDLE file;                   // the application file, or -1 to open `fileName`
  std::uint32_t offset;          // of the stored item
  std::uint32_t length;          // of the item unpacked
  std::uint32_t nameCharacters;
  qvx::Bool32 compressed;
  const void* fileName;          // wide or 8-bit, as the play operation reads names
};
QVX_ASSERT_SIZE_I686(SoundFileReference, 24);

struct SoundInfo {
  std::uint32_t checksum;
  std::uint32_t referenceCount;
  std::uint32_t storedSize;      // data plus the name area, in bytes of the form asked
  std::uint32_t kindAndFlags;
  std::uint32_t reserved;
  std::uint32_t nameLength;      // characters of the name area
};
QVX_ASSERT_SIZE(SoundInfo, 24);

// Sound bank. A new entry's number, 0 on failure.
QVXS2_API std::int32_t AddSoundW(MediaApp* app, std::uint32_t kindAndFlags, const wchar_t* name, const void* data,
                                 std::uint32_t size);
QVXS2_API std::int32_t AddSoundA(MediaApp* app, std::uint32_t kindAndFlags, const char* name, const void* data,
                                 std::uint32_t size);
// A new entry at `number` that keeps the old one's reference count: the number used.
QVXS2_API std::int32_t ReplaceSoundW(MediaApp* app, std::uint32_t kindAndFlags, std::int32_t number,
                                     const wchar_t* name, const void* data, std::uint32_t size);
QVXS2_API std::int32_t ReplaceSoundA(MediaApp* app, std::uint32_t kindAndFlags, std::int32_t number,
                                     const char* name, const void* data, std::uint32_t size);
// One reference less (the channels playing a sound that goes are stopped):
// the count left.
QVXS2_API std::int32_t DeleteSound(MediaApp* app, std::int32_t number);
QVXS2_API std::int32_t AddSoundReference(MediaApp* app, std::int32_t number);
// The lowest number of that kind whose name matches without regard to case; 0 = none.
QVXS2_API std::int32_t FindSoundW(MediaApp* app, std::uint32_t kind, const wchar_t* name);
QVXS2_API std::int32_t FindSoundA(MediaApp* app, std::uint32_t kind, const char* name);
QVXS2_API qvx::Bool32 GetSoundInfoW(MediaApp* app, std::int32_t number, SoundInfo* info);
QVXS2_API qvx::Bool32 GetSoundInfoA(MediaApp* app, std::int32_t number, SoundInfo* info);
// Copies the name into `size` characters (bytes for the 8-bit form), always
// terminated when size is not 0.
QVXS2_API qvx::Bool32 GetSoundNameW(MediaApp* app, std::int32_t number, wchar_t* buffer, std::int32_t size);
QVXS2_API qvx::Bool32 GetSoundNameA(MediaApp* app, std::int32_t number, char* buffer, std::int32_t size);
// The data size; the data is copied when a buffer is given.
QVXS2_API std::uint32_t CopySoundData(MediaApp* app, std::int32_t number, void* buffer);
QVXS2_API void* GetSoundData(MediaApp* app, std::int32_t number);
// Replaces the kind-and-flags word but its kind.
QVXS2_API qvx::Bool32 SetSoundFlags(MediaApp* app, std::int32_t number, std::uint32_t value);

namespace qvx {

// 0 when the sound started (without a sound manager: made ready in the
// bank), 1 when no channel could be taken, -1 on failure, or an MCI error
// code for MIDI. MIDI notifies `window`, which answers with
// StopSound(app, 2, -1). Named apart from Win32's functions of the same name.
QVXS2_QUALIFIED_API std::int32_t PlaySoundW(CSoundManager* manager, MediaApp* app, Word sound, HWND window,
                                            std::uint32_t flags, std::int32_t loops, std::int32_t channel)
    QVX_SYMBOL("SoundBank_PlaySoundW");
QVXS2_QUALIFIED_API std::int32_t PlaySoundA(CSoundManager* manager, MediaApp* app, Word sound, HWND window,
                                            std::uint32_t flags, std::int32_t loops, std::int32_t channel)
    QVX_SYMBOL("SoundBank_PlaySoundA");

// The sequencer's end notification, which StopSound(app, 2, -1) answers.
inline constexpr Word kMidiEndNotification = -1;

}  // namespace qvx

// Kind 2 stops the MIDI (kMidiEndNotification: replays a looping piece or
// closes an ended one); kind 1 stops every channel holding the sound, or
// every sample for null.
QVXS2_API std::int32_t StopSound(MediaApp* app, std::uint32_t kind, qvx::Word sound);
// 0 or an MCI error for MIDI.
QVXS2_API std::int32_t PauseSound(MediaApp* app, std::uint32_t kind, qvx::Word sound);
QVXS2_API std::int32_t ResumeSound(MediaApp* app, std::uint32_t kind, qvx::Word sound);
// Null: 1 when a sample plays or is paused, plus 2 when MIDI is set. The
// MIDI's sound: 1. Any other: 1 when a channel holding it plays or is paused.
QVXS2_API std::int32_t IsSoundPlaying(MediaApp* app, qvx::Word sound);
// Null: 1 when a sample is paused, plus 2 when the MIDI is paused. The
// MIDI's sound: 2 when paused. Any other: 1 when its first channel is paused.
QVXS2_API std::int32_t IsSoundPaused(MediaApp* app, qvx::Word sound);

// Channels 1 .. channel count; any other number does nothing and answers 0.
QVXS2_API std::int32_t StopChannel(MediaApp* app, std::int32_t channel);
QVXS2_API std::int32_t PauseChannel(MediaApp* app, std::int32_t channel);
QVXS2_API std::int32_t ResumeChannel(MediaApp* app, std::int32_t channel);
// 1 while its sound plays or is paused; a finished sound is cleared.
QVXS2_API std::int32_t IsChannelPlaying(MediaApp* app, std::int32_t channel);
QVXS2_API std::int32_t IsChannelPaused(MediaApp* app, std::int32_t channel);
// A locked channel is never chosen by a search; naming it still plays on it.
QVXS2_API std::int32_t LockChannel(MediaApp* app, std::int32_t channel, qvx::Bool32 lock);
// Clamped to 1..32 and returned.
QVXS2_API std::int32_t SetChannelCount(MediaApp* app, std::int32_t count);
QVXS2_API std::int32_t FindSoundChannel(MediaApp* app, qvx::Word sound);
QVXS2_API std::int32_t SetChannelVolume(MediaApp* app, std::int32_t channel, std::int32_t volume);
QVXS2_API std::int32_t SetChannelPan(MediaApp* app, std::int32_t channel, std::int32_t pan);
QVXS2_API std::int32_t SetChannelFrequency(MediaApp* app, std::int32_t channel, std::int32_t frequency);
QVXS2_API std::int32_t SetChannelPosition(MediaApp* app, std::int32_t channel, std::uint32_t milliseconds);
QVXS2_API std::int32_t GetChannelVolume(MediaApp* app, std::int32_t channel);
QVXS2_API std::int32_t GetChannelPan(MediaApp* app, std::int32_t channel);
QVXS2_API std::int32_t GetChannelFrequency(MediaApp* app, std::int32_t channel);
QVXS2_API std::uint32_t GetChannelPosition(MediaApp* app, std::int32_t channel);
QVXS2_API std::uint32_t GetChannelDuration(MediaApp* app, std::int32_t channel);

// By sound: the first channel holding it; kind 2, null or a sound no
// channel holds do nothing and answer 0.
QVXS2_API std::int32_t SetSoundVolume(MediaApp* app, std::uint32_t kind, qvx::Word sound, std::int32_t volume);
QVXS2_API std::int32_t SetSoundPan(MediaApp* app, std::uint32_t kind, qvx::Word sound, std::int32_t pan);
QVXS2_API std::int32_t SetSoundFrequency(MediaApp* app, std::uint32_t kind, qvx::Word sound,
                                         std::int32_t frequency);
QVXS2_API std::int32_t SetSoundPosition(MediaApp* app, std::uint32_t kind, qvx::Word sound,
                                        std::uint32_t milliseconds);
QVXS2_API std::int32_t GetSoundVolume(MediaApp* app, std::uint32_t kind, qvx::Word sound);
QVXS2_API std::int32_t GetSoundPan(MediaApp* app, std::uint32_t kind, qvx::Word sound);
QVXS2_API std::int32_t GetSoundFrequency(MediaApp* app, std::uint32_t kind, qvx::Word sound);
QVXS2_API std::uint32_t GetSoundPosition(MediaApp* app, std::uint32_t kind, qvx::Word sound);
QVXS2_API std::uint32_t GetSoundDuration(MediaApp* app, std::uint32_t kind, qvx::Word sound);

// Main settings of samples (kind 1; other kinds do nothing and answer 0).
QVXS2_API std::int32_t SetMainVolume(MediaApp* app, std::uint32_t kind, std::int32_t volume);
QVXS2_API std::int32_t SetMainPan(MediaApp* app, std::uint32_t kind, std::int32_t pan);
QVXS2_API std::int32_t GetMainVolume(MediaApp* app, std::uint32_t kind);
QVXS2_API std::int32_t GetMainPan(MediaApp* app, std::uint32_t kind);
