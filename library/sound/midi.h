// MIDI music: one piece at a time through the system's MCI sequencer, which
// notifies a window when the piece ends; the window's owner answers with
// StopSound(app, 2, -1), which plays a looping piece again or closes it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "app/media_app.h"

struct SoundEntry;

namespace qvx::lib {

// Opens and plays a file (the sound is its name) or a bank MIDI (`entry`,
// whose data is the file name): 0, -1 when a reserved piece plays, or the
// MCI error.
template <typename Char>
std::int32_t PlayMidi(MediaApp& app, Word sound, HWND window, std::uint32_t flags, std::int32_t loops,
                      SoundEntry* entry);
// The end notification (-1) of a looping piece plays it again while plays
// are left; anything else closes the sequencer and forgets the piece.
std::int32_t StopMidi(MediaApp& app, Word sound);
std::int32_t PauseMidi(MediaApp& app);
std::int32_t ResumeMidi(MediaApp& app);
// A piece is set (playing or paused).
bool MidiIsSet(const MediaApp& app);
// The sound names the piece: its bank number, or its file name in the
// width it was played with, without regard to case.
bool MidiIs(const MediaApp& app, Word sound);

}  // namespace qvx::lib
