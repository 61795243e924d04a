/*
 * Plays samples through one sound manager, made on demand for the main window, and music without
 * it. Playing checks the sound flags and the current application, calls the library through
 * SoundCalls, then keeps a copy of the file name if the sound was given by name. Teardown releases
 * the sound manager before the sound filter manager, without which GetSoundPlayer makes no new
 * one.
 */
#include "shell/sound/sound_player.h"

#include <cwchar>

#include "qvx/memory.h"
#include "qvx/sound_bank.h"
#include "runner/data/heap_string.h"
#include "shell/current_application.h"
#include "shell/program_options.h"
#include "shell/program_state.h"
#include "shell/sound/sound_calls.h"

namespace qvx::player {

namespace {

constexpr std::uint32_t kHardwareSound = 0x100;
constexpr std::uint32_t kSpritePoolSound = 0x20;

// Replaces a remembered file name by a copy of `name`; an empty name, or
// no memory for the copy, keeps the old one.
void Remember(wchar_t*& kept, Word name) {
  // For a sound played by name, the Word holds the address of the file name.
  const auto* text = reinterpret_cast<const wchar_t*>(name);
  if (!text || !*text) return;
  // Copying before freeing keeps the old name when memory runs out, and also works when the name
  // passed in is the kept string itself.
  if (wchar_t* copy = NewHeapString(text)) {
    FreeBlock(kept);
    kept = copy;
  }
}

void StopAndRelease(RuntimeGlobals& globals) {
  SoundLibraryCalls& calls = SoundCalls();
  // Sounds are stopped while the manager still exists. The caller must have checked that there is
  // one; clearing the pointer afterwards lets GetSoundPlayer make another.
  calls.StopSound(globals.mediaApp, kSoundKindSample, 0);
  calls.StopAll(globals.soundPlayer, 1);
  calls.ReleaseSoundManager(globals.soundPlayer);
  globals.soundPlayer = nullptr;
}

}  // namespace

CSoundManager* GetSoundPlayer() {
  RuntimeGlobals& globals = Globals();
  if (globals.soundPlayer) return globals.soundPlayer;
  if (!globals.soundFilters) return nullptr;
  SoundLibraryCalls& calls = SoundCalls();
  if (CSoundManager* manager = calls.NewSoundManager(globals.mainWindow)) {
    calls.RegisterSoundManager(manager);
    // Stored only on success, so after a failure the next call tries again.
    globals.soundPlayer = manager;
  }
  return globals.soundPlayer;
}

void StopSoundPlayer() {
  RuntimeGlobals& globals = Globals();
  if (globals.soundPlayer) StopAndRelease(globals);
}

void ReleaseSoundPlayer() {
  StopSoundPlayer();
  RuntimeGlobals& globals = Globals();
  if (!globals.soundFilters) return;
  SoundCalls().FreeSoundFilterManager(globals.soundFilters);
  globals.soundFilters = nullptr;
}

void PlaySample(Word sound, std::uint32_t flags, std::int32_t loops, std::int32_t channel) {
  RuntimeGlobals& globals = Globals();
  ApplicationRecord* application = CurrentApplication();
  if (!(globals.soundFlags & kSoundSamplesOn) || !sound || !application) return;
  if (!Options().noHardwareSound) flags |= kHardwareSound;
  if (application->header.flags2 & kHeaderSpritePoolOption) flags |= kSpritePoolSound;
  CSoundManager* manager = GetSoundPlayer();
  if (!manager) return;
  SoundCalls().PlaySoundW(manager, globals.mediaApp, sound, globals.mainWindow, flags, loops, channel);
  // Channels count from 1 and slots from 0, so channel 3 uses slot 2. Channel 0 leaves the choice
  // to the library, so there is no slot to fill.
  if ((flags & kPlayByName) && channel >= 1 && channel <= kChannelFileNameCount) {
    Remember(application->channelFileNames[channel - 1], sound);
  }
}

void PlayMusic(Word music, std::uint32_t flags, std::int32_t loops) {
  RuntimeGlobals& globals = Globals();
  ApplicationRecord* application = CurrentApplication();
  if (!(globals.soundFlags & kSoundMusicOn) || !music || !application) return;
  // Music goes without a sound manager, hence the null, and names no channel, hence the 0.
  SoundCalls().PlaySoundW(nullptr, globals.mediaApp, music, globals.mainWindow, flags, loops, 0);
  if (flags & kPlayByName) Remember(application->musicName, music);
}

void StopSamplesAndMusic(ApplicationRecord& application) {
  SoundLibraryCalls& calls = SoundCalls();
  // Uses the media object of the application passed in, which need not be the one in the globals.
  calls.StopSound(application.mediaApp, kSoundKindSample, 0);
  calls.StopSound(application.mediaApp, kSoundKindMidi, 0);
}

void StopProgramSounds() {
  RuntimeGlobals& globals = Globals();
  if (!globals.mediaApp) return;
  SoundCalls().StopSound(globals.mediaApp, kSoundKindMidi, 0);
  if (globals.soundPlayer) StopAndRelease(globals);
}

void SetChannelCount(MediaApp* mediaApp, std::int32_t count) { SoundCalls().SetChannelCount(mediaApp, count); }

}  // namespace qvx::player
