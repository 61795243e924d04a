// The speaker object (kind -2): samples and music played, stopped, paused
// and resumed, the library's 32 channels, and volume, pan, position,
// duration and frequency of the main output, of channels and of sounds.
// Playing goes through the sound player (PlaySample, PlayMusic), which
// follows the menu's switches; the rest through the sound seam.
#pragma once

#include <cstddef>

#include "qvx/abi.h"
#include "qvx/run_header.h"

namespace qvx::player {

// Conditions -1 to -9, one routine for both forms.
bool SampleNotPlaying(RunHeader& header, std::byte* record, Word trigger);    // -1
bool MusicNotPlaying(RunHeader& header, std::byte* record, Word trigger);     // -2
bool NoSamplePlaying(RunHeader& header, std::byte* record, Word trigger);     // -3
bool NoMusicPlaying(RunHeader& header, std::byte* record, Word trigger);      // -4
bool SampleJustFinished(RunHeader& header, std::byte* record, Word trigger);  // -5
bool SampleIsPaused(RunHeader& header, std::byte* record, Word trigger);      // -6
bool MusicIsPaused(RunHeader& header, std::byte* record, Word trigger);       // -7
bool ChannelNotPlaying(RunHeader& header, std::byte* record, Word trigger);   // -8
bool ChannelIsPaused(RunHeader& header, std::byte* record, Word trigger);     // -9

// Actions 0 to 33, by what they address.
void ActionPlaySample(RunHeader& header, std::byte* record);               // 0, 4
void ActionPlayMusic(RunHeader& header, std::byte* record);                // 2, 5
void ActionPlaySampleOnChannel(RunHeader& header, std::byte* record);      // 11, 12
void ActionPlayByName(RunHeader& header, std::byte* record);               // 26 to 29
void ActionControlSamples(RunHeader& header, std::byte* record);           // 1, 3, 6 to 10, 24, 25
void ActionControlChannel(RunHeader& header, std::byte* record);           // 13 to 18, 30 to 32
void ActionSetSoundValue(RunHeader& header, std::byte* record);            // 19, 21, 23, 33
void ActionSetMainValue(RunHeader& header, std::byte* record);             // 20, 22

void MainVolumeExpression(RunHeader& header);        // 0
void MainPanExpression(RunHeader& header);           // 3
void NamedSoundExpression(RunHeader& header);        // 1, 4, 6, 8, 10
void ChannelValueExpression(RunHeader& header);      // 2, 5, 7, 9, 11

}  // namespace qvx::player
