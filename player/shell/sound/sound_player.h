// The program's one sound manager, for the main window, and the two ways
// the application's sounds are played: samples through that manager,
// music through the library's MIDI player. Both follow the menu's switches
// (RuntimeGlobals::soundFlags) and remember the files they played by name
// so that a saved position can start them again.
#pragma once

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/application_record.h"

class CSoundManager;

namespace qvx::player {

// PlaySample and PlayMusic flags: the sound is named by a file, not a number.
inline constexpr std::uint32_t kPlayByName = 0x80;

// The main window's sound manager, made and registered on first use; null
// without a sound filter manager or when the library has no sound API.
CSoundManager* GetSoundPlayer();
// Stops every sample and releases the sound manager.
void StopSoundPlayer();
// The same, then the sound filter manager is unloaded and deleted.
void ReleaseSoundPlayer();

// Plays a sample (a bank handle, or with kPlayByName a file name) on a
// channel (0: any free one) of the current application, unless samples
// are switched off.
void PlaySample(Word sound, std::uint32_t flags, std::int32_t loops, std::int32_t channel);
// Plays music unless music is switched off.
void PlayMusic(Word music, std::uint32_t flags, std::int32_t loops);

// The library's samples and music of the application, stopped (a frame
// restarts).
void StopSamplesAndMusic(ApplicationRecord& application);
// At teardown: the music and the samples stopped, the sound manager
// released.
void StopProgramSounds();
// Channels 1 to `count` of the library's sound code.
void SetChannelCount(MediaApp* mediaApp, std::int32_t count);

}  // namespace qvx::player
