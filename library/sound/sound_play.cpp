// Playing a sound: the choice of channel, the loading of sounds left in the
// application file, the stream a sample is read from, and the stop, pause
// and state queries across samples and MIDI.
#include <algorithm>
#include <cstring>
#include <string>

#include "qvx/compressed_streams.h"
#include "qvx/memory.h"
#include "qvx/sound_bank.h"
#include "qvx/sound_manager.h"
#include "qvx/streams.h"
#include "sound/file_range_stream.h"
#include "sound/midi.h"
#include "sound/sound_entry.h"

namespace lib = qvx::lib;

namespace {

constexpr std::int32_t kNoChannel = 0;
constexpr std::int32_t kRefused = -1;
constexpr std::int32_t kDefaultChannelVolume = 100;
constexpr std::uint32_t kReserving = qvx::kPlayReserve | qvx::kPlayForce;
constexpr std::uint32_t kKeptPlayFlags = 0xFFFF;

bool Unlocked(const SoundChannel& channel) { return (channel.flags & qvx::kChannelLocked) == 0; }

// The channel a play takes: its number, kNoChannel when every one is taken
// and none may be forced, or kRefused for a named channel that a reserved
// sound holds.
std::int32_t ChooseChannel(MediaApp& app, std::uint32_t flags, std::int32_t requested) {
  if (SoundChannel* named = lib::ChannelAt(&app, requested)) {
    if (lib::HoldsSound(*named)) {
      if (!lib::IsActive(*named)) {
        lib::ClearChannel(*named);
      } else if (!(flags & qvx::kPlayForce) && (named->flags & kReserving)) {
        return kRefused;
      }
    }
    return requested;
  }
  auto search = [&app](auto wanted) -> std::int32_t {
    for (std::int32_t number = 1; SoundChannel* channel = lib::ChannelAt(&app, number); ++number) {
      if (Unlocked(*channel) && wanted(*channel)) return number;
    }
    return kNoChannel;
  };
  std::int32_t chosen = search([](SoundChannel& channel) {
    if (!lib::HoldsSound(channel)) return true;
    if (lib::IsActive(channel)) return false;
    lib::ClearChannel(channel);
    return true;
  });
  if (!chosen) chosen = search([](const SoundChannel& channel) { return (channel.flags & kReserving) == 0; });
  if (!chosen && (flags & qvx::kPlayForce)) {
    chosen = search([](const SoundChannel&) { return true; });
    if (!chosen) chosen = app.channelCount;
  }
  if (SoundChannel* channel = lib::ChannelAt(&app, chosen)) {
    channel->volume = kDefaultChannelVolume;
    channel->pan = 0;
    channel->frequency = 0;
  }
  return chosen;
}

template <typename Char>
lib::FileRangeStream* OpenFileRange(const Char* name, std::uint32_t start, std::uint32_t length) {
  if constexpr (sizeof(Char) == sizeof(wchar_t)) {
    return lib::FileRangeStream::OverFileW(name, start, length);
  } else {
    return lib::FileRangeStream::OverFileA(name, start, length);
  }
}

// Who reads a stored item: the program's own thread, once, or the refill
// timer's thread for as long as the sound plays.
enum class Reader { kThisThread, kTimer };

// The stored item's window of the application file, `skip` bytes in: by
// the name when the reference gives no handle, else through a handle of its
// own to the same file. Where the system cannot reopen the handle, the
// program's handle serves this thread; the timer's thread, which would move
// its file pointer under the program's own reads, opens the file by name.
template <typename Char>
lib::FileRangeStream* OpenReference(const SoundFileReference& reference, std::uint32_t skip, std::uint32_t length,
                                    Reader reader) {
  const std::uint32_t start = reference.offset + skip;
  if (reference.file != INVALID_HANDLE_VALUE) {
    if (lib::FileRangeStream* own = lib::FileRangeStream::OverReopenedHandle(reference.file, start, length)) return own;
    if (reader == Reader::kThisThread) return lib::FileRangeStream::OverSharedHandle(reference.file, start, length);
  }
  return OpenFileRange(static_cast<const Char*>(reference.fileName), start, length);
}

// The reference of an entry flagged to be loaded or streamed, when its
// data holds one whose name fits inside its item.
template <typename Char>
bool ReadReference(SoundEntry& entry, SoundFileReference& reference) {
  if (entry.head.dataSize < sizeof reference) return false;
  std::memcpy(&reference, entry.Data(), sizeof reference);
  return reference.nameCharacters <= reference.length / sizeof(Char);
}

// The item left in the application file, unpacked into exactly its length.
bool ReadStoredItem(const SoundFileReference& reference, lib::FileRangeStream& file, std::uint8_t* item) {
  if (!reference.compressed) return file.Read(item, reference.length) == 0;
  std::uint32_t packed = 0;
  if (file.ReadUInt32(&packed) != 0) return false;
  return qvx::InflateToMemory(item, reference.length, &file, packed) == 0;
}

template <typename Char>
std::int32_t ReplaceSound(MediaApp* app, std::int32_t number, const Char* name, const void* data,
                          std::uint32_t size) {
  if constexpr (sizeof(Char) == sizeof(wchar_t)) {
    return ReplaceSoundW(app, qvx::kSoundKindSample, number, name, data, size);
  } else {
    return ReplaceSoundA(app, qvx::kSoundKindSample, number, name, data, size);
  }
}

// An entry flagged to be loaded at its first play becomes an ordinary
// sample at the same number.
template <typename Char>
bool LoadReferencedSound(MediaApp& app, std::int32_t number, SoundEntry& entry) {
  SoundFileReference reference;
  if (!ReadReference<Char>(entry, reference)) return false;
  const std::uint32_t length = reference.compressed ? 0xFFFFFFFFu - reference.offset : reference.length;
  lib::FileRangeStream* file = OpenReference<Char>(reference, 0, length, Reader::kThisThread);
  if (!file) return false;
  std::uint8_t* item = nullptr;
  bool loaded = qvx::AllocateBlock(static_cast<std::size_t>(reference.length) + 1, item, false) &&
                ReadStoredItem(reference, *file, item);
  file->ReleaseObject();
  if (loaded) {
    const std::uint32_t nameBytes = reference.nameCharacters * sizeof(Char);
    const std::basic_string<Char> name(reinterpret_cast<const Char*>(item), reference.nameCharacters);
    loaded = ReplaceSound<Char>(&app, number, name.c_str(), item + nameBytes, reference.length - nameBytes) != 0;
  }
  qvx::FreeBlock(item);
  return loaded;
}

// The stream a sample is read from: its file, its window of the application
// file, or its bank data. Null when it cannot be made.
template <typename Char>
CInputFile* OpenSampleStream(qvx::Word sound, SoundEntry* entry) {
  if (!entry) {
    CInputBufFile* file = NewInputBufFile();
    if (!file) return nullptr;
    const std::uint32_t code = sizeof(Char) == sizeof(wchar_t) ? file->OpenW(reinterpret_cast<const wchar_t*>(sound))
                                                               : file->OpenA(reinterpret_cast<const char*>(sound));
    if (code == 0) return file;
    file->ReleaseObject();
    return nullptr;
  }
  if (entry->kindAndFlags & qvx::kSoundStreamFromFile) {
    SoundFileReference reference;
    if (!ReadReference<Char>(*entry, reference)) return nullptr;
    const std::uint32_t nameBytes = reference.nameCharacters * sizeof(Char);
    return OpenReference<Char>(reference, nameBytes, reference.length - nameBytes, Reader::kTimer);
  }
  CInputMemFile* memory = NewInputMemFile();
  if (memory) memory->Attach(entry->Data(), entry->head.dataSize);
  return memory;
}

template <typename Char>
std::int32_t PlaySample(CSoundManager* manager, MediaApp& app, qvx::Word sound, std::uint32_t flags, std::int32_t loops,
                        std::int32_t requested, std::int32_t number) {
  SoundEntry* entry = nullptr;
  if (number) {
    entry = lib::SoundAt(&app, number);
    if (entry && (entry->kindAndFlags & qvx::kSoundLoadOnPlay)) {
      if (!LoadReferencedSound<Char>(app, number, *entry)) return kRefused;
      entry = lib::SoundAt(&app, number);
    }
    if (!entry) return kRefused;
  }
  if (!manager) return 0;

  const std::int32_t chosen = ChooseChannel(app, flags, requested);
  if (chosen == kNoChannel) return 1;
  SoundChannel* channel = lib::ChannelAt(&app, chosen);
  if (!channel) return kRefused;
  lib::ClearChannel(*channel);

  CInputFile* stream = OpenSampleStream<Char>(sound, entry);
  if (!stream) return kRefused;
  const std::uint32_t mode = qvx::kSoundStreamAlways | ((flags & qvx::kPlayGlobalFocus) ? qvx::kSoundGlobalFocus : 0);
  CSound* object = manager->CreateSound(stream, 1, mode);
  if (!object) {
    stream->ReleaseObject();
    return kRefused;
  }
  if (number) {
    channel->sound = number;
  } else {
    const auto* name = reinterpret_cast<const Char*>(sound);
    channel->name = lib::CopyText(name, lib::TextForm<Char>::Length(name));
  }
  channel->flags = (flags & kKeptPlayFlags) | (channel->flags & qvx::kChannelLocked);
  channel->soundObject = object;
  if (!lib::HoldsSound(*channel)) {
    lib::ClearChannel(*channel);
    return kRefused;
  }
  if (loops > 1 || loops == 0) object->SetLoop(1, loops);
  lib::ApplyChannelVolume(app, *channel);
  lib::ApplyChannelPan(app, *channel);
  if (channel->frequency) object->SetFrequency(channel->frequency);
  // A sound that cannot play (no device) does not keep its channel.
  if (!object->Play()) {
    lib::ClearChannel(*channel);
    return kRefused;
  }
  return 0;
}

template <typename Char>
std::int32_t Play(CSoundManager* manager, MediaApp* app, qvx::Word sound, HWND window, std::uint32_t flags,
                  std::int32_t loops, std::int32_t requested) {
  if (!app) return kRefused;
  const bool file = (flags & lib::TextForm<Char>::kFileFlag) != 0;
  std::uint32_t kind = (flags & qvx::kPlayKindMask) >> qvx::kPlayKindShift;
  SoundEntry* entry = nullptr;
  if (file) {
    if (!sound) return kRefused;
  } else {
    entry = lib::SoundAt(app, static_cast<std::int32_t>(lib::IsSoundName(sound) ? 0 : sound));
    if (!entry) return kRefused;
    kind = entry->Kind();
  }
  if (!(flags & qvx::kPlayLoops)) loops = 1;
  if (kind == qvx::kSoundKindMidi) return lib::PlayMidi<Char>(*app, sound, window, flags, loops, entry);
  if (kind != qvx::kSoundKindSample) return kRefused;
  return PlaySample<Char>(manager, *app, sound, flags, loops, requested,
                          file ? 0 : static_cast<std::int32_t>(sound));
}

bool IsPaused(const SoundChannel& channel) { return channel.soundObject && channel.soundObject->IsPaused(); }

// Every channel in use that holds the sound (every one holding any for
// null), in order.
template <typename Visit>
void ForEachHolder(MediaApp& app, qvx::Word sound, Visit visit) {
  for (std::int32_t number = 1; SoundChannel* channel = lib::ChannelAt(&app, number); ++number) {
    if (sound ? lib::ChannelHolds(*channel, sound) : lib::HoldsSound(*channel)) visit(*channel);
  }
}

// Whether the channel's sound plays or is paused; a finished one is cleared.
bool StillActive(SoundChannel& channel) {
  if (lib::IsActive(channel)) return true;
  lib::ClearChannel(channel);
  return false;
}

}  // namespace

namespace qvx {

std::int32_t PlaySoundW(CSoundManager* manager, MediaApp* app, Word sound, HWND window, std::uint32_t flags,
                        std::int32_t loops, std::int32_t channel) {
  return Play<wchar_t>(manager, app, sound, window, flags, loops, channel);
}

std::int32_t PlaySoundA(CSoundManager* manager, MediaApp* app, Word sound, HWND window, std::uint32_t flags,
                        std::int32_t loops, std::int32_t channel) {
  return Play<char>(manager, app, sound, window, flags, loops, channel);
}

}  // namespace qvx

std::int32_t StopSound(MediaApp* app, std::uint32_t kind, qvx::Word sound) {
  if (!app) return 0;
  if (kind == qvx::kSoundKindMidi) return lib::StopMidi(*app, sound);
  if (!sound) {
    for (SoundChannel& channel : app->channels) {
      if (lib::HoldsSound(channel)) lib::ClearChannel(channel);
    }
    return 0;
  }
  while (SoundChannel* channel = lib::ChannelAt(app, lib::FindChannelOfSound(app, sound))) lib::ClearChannel(*channel);
  return 0;
}

std::int32_t PauseSound(MediaApp* app, std::uint32_t kind, qvx::Word sound) {
  if (!app) return 0;
  if (kind == qvx::kSoundKindMidi) return lib::PauseMidi(*app);
  bool first = true;
  ForEachHolder(*app, sound, [&](SoundChannel& channel) {
    if (!first) return;
    first = sound == 0;
    CSound* object = channel.soundObject;
    if (object && object->IsPlaying() && !object->IsPaused()) object->Pause();
  });
  return 0;
}

std::int32_t ResumeSound(MediaApp* app, std::uint32_t kind, qvx::Word sound) {
  if (!app) return 0;
  if (kind == qvx::kSoundKindMidi) return lib::ResumeMidi(*app);
  bool first = true;
  ForEachHolder(*app, sound, [&](SoundChannel& channel) {
    if (!first) return;
    first = sound == 0;
    if (IsPaused(channel)) channel.soundObject->Resume();
  });
  return 0;
}

std::int32_t IsSoundPlaying(MediaApp* app, qvx::Word sound) {
  if (!app) return 0;
  if (sound && lib::MidiIs(*app, sound)) return 1;
  std::int32_t playing = 0;
  ForEachHolder(*app, sound, [&playing](SoundChannel& channel) {
    if (StillActive(channel)) playing = 1;
  });
  if (!sound && lib::MidiIsSet(*app)) playing += 2;
  return playing;
}

std::int32_t IsSoundPaused(MediaApp* app, qvx::Word sound) {
  if (!app) return 0;
  if (sound && lib::MidiIs(*app, sound)) return app->midi.paused ? 2 : 0;
  std::int32_t paused = 0;
  bool first = true;
  ForEachHolder(*app, sound, [&](const SoundChannel& channel) {
    if (!first) return;
    first = sound == 0;
    if (IsPaused(channel)) paused = 1;
  });
  if (!sound && app->midi.paused) paused += 2;
  return paused;
}
