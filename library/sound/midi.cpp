/*
 * Plays one MIDI piece at a time through MCI, with all its state in the app's MidiState. PlayMidi
 * closes the previous piece, opens the sequencer on a file name, starts it with a notification to
 * the window, and records the piece once it plays. When the end notification comes back, StopMidi
 * either replays the piece or forgets it. PauseMidi notes the position and stops the device, and
 * ResumeMidi starts it again from there. The kept flags tell the width of the name and which form
 * of the MCI call to use, so they must last until the device is closed.
 */
#include "sound/midi.h"

#include <cwchar>
#include <string>

#include "qvx/memory.h"
#include "qvx/sound_bank.h"
#include "sound/sound_entry.h"
#include "sound/sound_system.h"

namespace qvx::lib {

namespace {

// Marks a closed device; 0 would not do, as it is the id passed when opening.
constexpr std::int32_t kNoDevice = -1;

MCIERROR SendMci(bool wide, std::int32_t device, UINT message, DWORD_PTR flags, void* parameters) {
  const SoundSystemCalls& calls = SoundSystem();
  return (wide ? calls.mciSendCommandW : calls.mciSendCommandA)(static_cast<MCIDEVICEID>(device), message, flags,
                                                                reinterpret_cast<DWORD_PTR>(parameters));
}

bool IsWide(const MidiState& midi) { return (midi.flags & kPlayWideName) != 0; }

// `from` counts only when flags holds MCI_FROM; without it the device goes on from where it
// stands. The notification is asked for on each start, since one request covers one play.
MCIERROR PlayFrom(const MidiState& midi, std::uint32_t from, DWORD flags) {
  MCI_PLAY_PARMS play{};
  play.dwCallback = reinterpret_cast<DWORD_PTR>(midi.window);
  play.dwFrom = from;
  return SendMci(IsWide(midi), midi.device, MCI_PLAY, MCI_NOTIFY | flags, &play);
}

// Reads the width from midi.flags, so the flags may be cleared only afterwards, as ForgetMidi
// does. The sound, flags and loops stay for the caller to settle.
void CloseMidiDevice(MidiState& midi) {
  if (midi.device != kNoDevice) {
    MCI_GENERIC_PARMS close{};
    SendMci(IsWide(midi), midi.device, MCI_CLOSE, 0, &close);
  }
  midi.device = kNoDevice;
  FreeMemory(&midi.name);
  midi.name = nullptr;
}

void ForgetMidi(MidiState& midi) {
  CloseMidiDevice(midi);
  midi.sound = 0;
  midi.flags = 0;
  midi.loops = 0;
  midi.paused = 0;
  midi.position = 0;
}

// What differs between the two character widths: the open structure, the device type's text and
// the flag PlayMidi adds to the kept flags.
template <typename Char>
struct Mci;

template <>
struct Mci<wchar_t> {
  using OpenParameters = MCI_OPEN_PARMSW;
  static constexpr const wchar_t* kSequencer = L"sequencer";
  static constexpr std::uint32_t kFlag = kPlayWideName;
};

template <>
struct Mci<char> {
  using OpenParameters = MCI_OPEN_PARMSA;
  static constexpr const char* kSequencer = "sequencer";
  static constexpr std::uint32_t kFlag = 0;
};

// The file name a bank MIDI keeps as its data, cut at its end.
template <typename Char>
std::basic_string<Char> BankMidiName(SoundEntry& entry) {
  const auto* data = reinterpret_cast<const Char*>(entry.Data());
  // The size is in bytes: 11 bytes of two-byte characters hold at most 5. The name ends at the
  // first zero or after the last whole character, so the data need not be terminated.
  std::size_t count = entry.head.dataSize / sizeof(Char);
  std::size_t length = 0;
  while (length < count && data[length] != Char{}) ++length;
  return std::basic_string<Char>(data, length);
}

// Plays the kept piece again through the play operation, from a copy of
// its name: the play closes the device first, which frees the kept one.
std::int32_t PlayAgain(MediaApp& app) {
  MidiState& midi = app.midi;
  const bool wide = IsWide(midi);
  const std::uint32_t fileFlags = kPlayWideName | kPlayAnsiName;
  // Without a name the piece came from the bank and is replayed by its number. PlayMidi may have
  // added the wide flag to the kept flags, so the name flags are taken out and the choice of
  // function carries the width instead.
  if (!midi.name) {
    const std::uint32_t flags = midi.flags & ~fileFlags;
    return wide ? PlaySoundW(nullptr, &app, midi.sound, midi.window, flags, midi.loops, 0)
                : PlaySoundA(nullptr, &app, midi.sound, midi.window, flags, midi.loops, 0);
  }
  if (wide) {
    const std::wstring name(static_cast<const wchar_t*>(midi.name));
    return PlaySoundW(nullptr, &app, reinterpret_cast<Word>(name.c_str()), midi.window, midi.flags, midi.loops, 0);
  }
  const std::string name(static_cast<const char*>(midi.name));
  return PlaySoundA(nullptr, &app, reinterpret_cast<Word>(name.c_str()), midi.window, midi.flags, midi.loops, 0);
}

// An open device is just started again from 0, which keeps the name and the remaining loops; a
// closed one needs the whole play operation.
std::int32_t Replay(MediaApp& app) {
  MidiState& midi = app.midi;
  if (midi.device == kNoDevice) return PlayAgain(app);
  const MCIERROR error = PlayFrom(midi, 0, MCI_FROM);
  if (error) ForgetMidi(midi);
  return static_cast<std::int32_t>(error);
}

}  // namespace

template <typename Char>
std::int32_t PlayMidi(MediaApp& app, Word sound, HWND window, std::uint32_t flags, std::int32_t loops,
                      SoundEntry* entry) {
  MidiState& midi = app.midi;
  // While its device is open, a piece started with kPlayReserve or kPlayForce gives way only to a
  // play that has kPlayForce itself.
  if (midi.device != kNoDevice && !(flags & kPlayForce) && (midi.flags & (kPlayReserve | kPlayForce))) return -1;
  CloseMidiDevice(midi);
  midi.sound = 0;
  midi.paused = 0;
  midi.position = 0;

  // Must outlive the open command, which is handed a pointer into it.
  const std::basic_string<Char> element =
      entry ? BankMidiName<Char>(*entry) : std::basic_string<Char>(reinterpret_cast<const Char*>(sound));
  typename Mci<Char>::OpenParameters open{};
  open.lpstrDeviceType = Mci<Char>::kSequencer;
  open.lpstrElementName = element.c_str();
  const bool wide = Mci<Char>::kFlag != 0;
  // After a failed open no piece is set: the name and the number were both cleared above.
  if (const MCIERROR error = SendMci(wide, 0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, &open)) {
    return static_cast<std::int32_t>(error);
  }
  // The device, flags and window are stored before the start because PlayFrom reads all three.
  midi.device = static_cast<std::int32_t>(open.wDeviceID);
  midi.flags = flags | Mci<Char>::kFlag;
  midi.window = window;
  if (const MCIERROR error = PlayFrom(midi, 0, MCI_FROM)) {
    ForgetMidi(midi);
    return static_cast<std::int32_t>(error);
  }
  midi.loops = loops;
  midi.sound = sound;
  // A null name marks a bank piece, which MidiIs then compares by number. For a file the name is
  // copied, so the caller's text may go away.
  midi.name = entry ? nullptr : CopyText(element.c_str(), element.size());
  return 0;
}

// The template's body is visible only here, so both widths are instantiated for callers elsewhere.
template std::int32_t PlayMidi<wchar_t>(MediaApp&, Word, HWND, std::uint32_t, std::int32_t, SoundEntry*);
template std::int32_t PlayMidi<char>(MediaApp&, Word, HWND, std::uint32_t, std::int32_t, SoundEntry*);

std::int32_t StopMidi(MediaApp& app, Word sound) {
  MidiState& midi = app.midi;
  if (sound == kMidiEndNotification && MidiIsSet(app) && (midi.flags & kPlayLoops)) {
    // A count of 0 repeats without end. Otherwise the count includes the play just finished: 3
    // drops to 2 and 1 with a replay each time, then to 0, which closes the device after three
    // plays.
    if (midi.loops == 0) return Replay(app);
    if (--midi.loops > 0) return Replay(app);
  }
  ForgetMidi(midi);
  return 0;
}

std::int32_t PauseMidi(MediaApp& app) {
  MidiState& midi = app.midi;
  if (midi.device == kNoDevice || midi.paused) return 0;
  // The position is asked for before the stop and stored only when both commands succeed, so a
  // failed pause leaves the piece marked as playing.
  MCI_STATUS_PARMS status{};
  status.dwItem = MCI_STATUS_POSITION;
  if (const MCIERROR error = SendMci(IsWide(midi), midi.device, MCI_STATUS, MCI_STATUS_ITEM, &status)) {
    return static_cast<std::int32_t>(error);
  }
  MCI_GENERIC_PARMS stop{};
  if (const MCIERROR error = SendMci(IsWide(midi), midi.device, MCI_STOP, 0, &stop)) {
    return static_cast<std::int32_t>(error);
  }
  midi.position = static_cast<std::int32_t>(status.dwReturn);
  midi.paused = 1;
  return 0;
}

std::int32_t ResumeMidi(MediaApp& app) {
  MidiState& midi = app.midi;
  if (midi.device == kNoDevice || !midi.paused) return 0;
  // Position 0 skips the first attempt: the 1 merely stands for an error and leads to the start
  // without MCI_FROM.
  MCIERROR error = midi.position ? PlayFrom(midi, static_cast<std::uint32_t>(midi.position), MCI_FROM) : 1;
  // From where the sequencer stands when the kept position will not do.
  if (error) error = PlayFrom(midi, 0, 0);
  // The piece stays paused with its position kept, so resuming can be tried again.
  if (error) return static_cast<std::int32_t>(error);
  midi.paused = 0;
  midi.position = 0;
  return 0;
}

bool MidiIsSet(const MediaApp& app) { return app.midi.sound != 0 || app.midi.name != nullptr; }

bool MidiIs(const MediaApp& app, Word sound) {
  const MidiState& midi = app.midi;
  if (!sound) return false;
  if (!IsSoundName(sound)) return midi.name == nullptr && midi.sound == sound;
  if (!midi.name) return false;
  return IsWide(midi) ? TextForm<wchar_t>::EqualNoCase(static_cast<const wchar_t*>(midi.name),
                                                      reinterpret_cast<const wchar_t*>(sound))
                      : TextForm<char>::EqualNoCase(static_cast<const char*>(midi.name),
                                                    reinterpret_cast<const char*>(sound));
}

}  // namespace qvx::lib
