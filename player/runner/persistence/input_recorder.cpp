/*
 * Turns a run's input into a byte stream and feeds such a stream back cycle by cycle. While
 * recording, RecordCycle compares keys, controls and mouse with the values last seen and appends
 * entries for what changed; SaveRecording puts the seed and the stream into the file. For
 * playback, SetRecorderFile must come before LoadRecording, and ReplayCycle then reads up to the
 * next end-of-cycle code. Both directions share one InputRecorder, whose position is the place to
 * write or to read.
 */
#include "runner/persistence/input_recorder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>

#include "events/event_engine.h"
#include "runner/cycle/platform.h"
#include "runner/cycle/player_input.h"
#include "runner/header/run_header_state.h"
#include "shell/pending_steps.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

constexpr std::uint32_t kGrowth = 1024;
constexpr std::uint32_t kFirstRecordedCycle = 2;
constexpr std::uint8_t kKeyDownBit = 0x80;
constexpr UINT kFirstMouseMessage = 0x200;

// Room for `count` more bytes, growing by 1024 when they do not fit.
bool Reserve(InputRecorder& recorder, std::uint32_t count) {
  if (!recorder.data) return false;
  if (recorder.capacity - recorder.position >= count) return true;
  // One step is enough, because the longest entries, controls and mouse, take 5 bytes. With 1022
  // of 1024 bytes used, a mouse entry finds 2 free and the block grows to 2048.
  const std::uint32_t capacity = recorder.capacity + kGrowth;
  auto* grown = static_cast<std::uint8_t*>(std::realloc(recorder.data, capacity));
  if (!grown) return false;
  recorder.data = grown;
  recorder.capacity = capacity;
  return true;
}

// Room for the whole entry is reserved first, so when memory runs out the entry is dropped whole
// and the stream stays readable.
void Append(InputRecorder& recorder, std::initializer_list<std::uint8_t> bytes) {
  if (!Reserve(recorder, static_cast<std::uint32_t>(bytes.size()))) return;
  for (const std::uint8_t byte : bytes) recorder.data[recorder.position++] = byte;
}

void ClearInputState(InputRecorder& recorder) {
  std::fill(std::begin(recorder.keys), std::end(recorder.keys), std::uint8_t{0});
  std::fill(std::begin(recorder.previousKeys), std::end(recorder.previousKeys), std::uint8_t{0});
  std::fill(std::begin(recorder.controls), std::end(recorder.controls), std::uint8_t{0});
  recorder.mouseX = 0;
  recorder.mouseY = 0;
}

bool BeforeSecondCycle(const InputRecorder& recorder) {
  return !recorder.header || !recorder.header->state || recorder.header->state->cycleCount < kFirstRecordedCycle;
}

void EndPlayback(InputRecorder& recorder) {
  // With the read position at the end, Payload finds no byte left and a later ReplayCycle stops at
  // once.
  recorder.position = recorder.capacity;
  if (recorder.header && recorder.header->state) recorder.header->state->recorderMode = kRecorderNone;
}

void RecordKeys(InputRecorder& recorder) {
  SystemCalls().getKeyboardState(recorder.keys);
  for (std::uint32_t key = 0; key < 256; ++key) {
    // Just the top bit counts: 0x80 changing to 0x01 gives 0x81 and is written as key up, while
    // 0x00 changing to 0x01 writes nothing.
    if ((recorder.keys[key] ^ recorder.previousKeys[key]) & kKeyDownBit) {
      Append(recorder, {(recorder.keys[key] & kKeyDownBit) ? kRecordKeyDown : kRecordKeyUp,
                        static_cast<std::uint8_t>(key)});
    }
  }
  std::memcpy(recorder.previousKeys, recorder.keys, sizeof recorder.keys);
}

void RecordControls(InputRecorder& recorder) {
  RunHeader& header = *recorder.header;
  ReadPlayerControls(header);
  // Compared with the bytes kept at the last change; when one player's byte differs, all four are
  // written again.
  if (std::equal(std::begin(recorder.controls), std::end(recorder.controls), header.controls)) return;
  std::copy_n(header.controls, kPlayerCount, recorder.controls);
  Append(recorder, {kRecordControls, recorder.controls[0], recorder.controls[1], recorder.controls[2],
                    recorder.controls[3]});
}

void RecordMouse(InputRecorder& recorder) {
  POINT position{};
  SystemCalls().getCursorPos(&position);
  if (recorder.header->frameWindow) ScreenToClient(recorder.header->frameWindow, &position);
  if (position.x == recorder.mouseX && position.y == recorder.mouseY) return;
  recorder.mouseX = position.x;
  recorder.mouseY = position.y;
  const auto x = static_cast<std::uint16_t>(position.x);
  const auto y = static_cast<std::uint16_t>(position.y);
  // High byte first: x = 300 is 0x012C and goes out as 0x01, 0x2C, which ReplayCycle joins as 1 *
  // 256 + 44.
  Append(recorder, {kRecordMouse, static_cast<std::uint8_t>(x >> 8), static_cast<std::uint8_t>(x),
                    static_cast<std::uint8_t>(y >> 8), static_cast<std::uint8_t>(y)});
}

// The payload bytes of an entry at the read position, or null when the
// data ends inside it.
const std::uint8_t* Payload(InputRecorder& recorder, std::uint32_t size) {
  if (recorder.capacity - recorder.position < size) return nullptr;
  const std::uint8_t* bytes = recorder.data + recorder.position;
  recorder.position += size;
  return bytes;
}

bool ReadWhole(HANDLE file, void* into, DWORD size) {
  DWORD read = 0;
  // ReadFile also succeeds with fewer bytes at the end of the file, so the count must match too.
  return ReadFile(file, into, size, &read, nullptr) && read == size;
}

}  // namespace

InputRecorder* CreateInputRecorder(RunHeader& header) {
  auto* recorder = static_cast<InputRecorder*>(std::calloc(1, sizeof(InputRecorder)));
  if (recorder) recorder->header = &header;
  return recorder;
}

void FreeInputRecorder(InputRecorder*& recorder) {
  if (!recorder) return;
  // Must come before the frees, as it still needs the data and the name. On a playback recorder it
  // returns at once, so the file being played is not overwritten.
  SaveRecording(*recorder);
  std::free(recorder->data);
  std::free(recorder->fileName);
  std::free(recorder);
  recorder = nullptr;
}

void StartRecording(InputRecorder& recorder) {
  recorder.data = static_cast<std::uint8_t*>(std::malloc(kGrowth));
  if (!recorder.data) return;
  recorder.capacity = kGrowth;
  recorder.position = 0;
  ClearInputState(recorder);
  // Taken at the start and not when saving, since playback has to begin from this value.
  recorder.startSeed = recorder.header ? recorder.header->randomSeed : 0;
  recorder.recording = 1;
}

void RecordCycle(InputRecorder& recorder) {
  if (!recorder.recording) {
    // A recording that could not start leaves the controls to be read live.
    if (recorder.header) ReadPlayerControls(*recorder.header);
    return;
  }
  if (BeforeSecondCycle(recorder)) return;
  RecordKeys(recorder);
  RecordControls(recorder);
  RecordMouse(recorder);
  // Written even when nothing changed: ReplayCycle consumes one such code per call, so each
  // recorded cycle needs its own.
  Append(recorder, {kRecordCycleEnd});
}

// Clicks are appended as they are reported, ahead of the entries of the next RecordCycle. The cast
// turns message 0x201 into 0x01, and ReplayCycle adds 0x200 again.
void RecordMouseClick(InputRecorder& recorder, UINT message) {
  if (!recorder.recording) return;
  Append(recorder, {kRecordClick, static_cast<std::uint8_t>(message)});
}

void SaveRecording(InputRecorder& recorder) {
  if (!recorder.recording) return;
  Append(recorder, {kRecordEnd});
  if (recorder.fileName && recorder.data) {
    HANDLE file = CreateFileW(recorder.fileName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      DWORD written = 0;
      const std::uint8_t seed[2] = {static_cast<std::uint8_t>(recorder.startSeed),
                                    static_cast<std::uint8_t>(recorder.startSeed >> 8)};
      if (WriteFile(file, seed, sizeof seed, &written, nullptr)) {
        WriteFile(file, recorder.data, recorder.position, &written, nullptr);
      }
      CloseHandle(file);
    }
  }
  // From here a second call does nothing, and FreeInputRecorder gets null pointers to free.
  recorder.recording = 0;
  std::free(recorder.fileName);
  recorder.fileName = nullptr;
  std::free(recorder.data);
  recorder.data = nullptr;
  recorder.capacity = recorder.position = 0;
}

bool SetRecorderFile(InputRecorder& recorder, const wchar_t* name) {
  std::free(recorder.fileName);
  recorder.fileName = name ? _wcsdup(name) : nullptr;
  recorder.recording = 0;
  return recorder.fileName != nullptr;
}

bool LoadRecording(InputRecorder& recorder) {
  if (!recorder.fileName) return false;
  HANDLE file = CreateFileW(recorder.fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  bool loaded = false;
  std::uint8_t seed[2];
  // The two seed bytes are the least a file must hold; the upper limit lets the size fit the DWORD
  // that ReadFile takes.
  if (GetFileSizeEx(file, &size) && size.QuadPart >= 2 && size.QuadPart <= MAXDWORD && ReadWhole(file, seed, 2)) {
    const auto rest = static_cast<DWORD>(size.QuadPart - 2);
    auto* data = static_cast<std::uint8_t*>(std::malloc(rest ? rest : 1));
    if (data && ReadWhole(file, data, rest)) {
      // The old data is freed only once the new is read whole, so a failed load leaves it and the
      // seed unchanged.
      std::free(recorder.data);
      recorder.data = data;
      recorder.capacity = rest;
      recorder.position = 0;
      if (recorder.header) recorder.header->randomSeed = static_cast<std::uint16_t>(seed[0] | seed[1] << 8);
      loaded = true;
    } else {
      std::free(data);
    }
  }
  CloseHandle(file);
  if (!loaded) return false;
  ClearInputState(recorder);
  recorder.recording = 0;
  return true;
}

// Values without an entry keep what an earlier cycle set, since only changes were recorded. In the
// switch, continue goes on to the next entry, while break leads to EndPlayback, which also covers
// a payload that is cut short.
void ReplayCycle(InputRecorder& recorder) {
  if (recorder.recording || !recorder.data || BeforeSecondCycle(recorder)) return;
  for (;;) {
    const std::uint8_t* code = Payload(recorder, 1);
    const std::uint8_t* bytes = nullptr;
    switch (code ? *code : kRecordEnd) {
      case kRecordCycleEnd:
        return;
      case kRecordKeyDown:
      case kRecordKeyUp:
        if (!(bytes = Payload(recorder, 1))) break;
        recorder.keys[*bytes] = *code == kRecordKeyDown ? 1 : 0;
        continue;
      case kRecordControls:
        if (!(bytes = Payload(recorder, kPlayerCount))) break;
        std::copy_n(bytes, kPlayerCount, recorder.controls);
        continue;
      case kRecordMouse:
        if (!(bytes = Payload(recorder, 4))) break;
        recorder.mouseX = bytes[0] << 8 | bytes[1];
        recorder.mouseY = bytes[2] << 8 | bytes[3];
        continue;
      case kRecordClick:
        if (!(bytes = Payload(recorder, 1))) break;
        if (Globals().runHeader) Events().RaiseMouseClickEvents(kFirstMouseMessage + *bytes);
        continue;
      default:
        // Code 0, the end of the data, a truncated entry or an unknown code.
        break;
    }
    EndPlayback(recorder);
    return;
  }
}

void ReplayCursor(InputRecorder& recorder) {
  POINT position{recorder.mouseX, recorder.mouseY};
  if (recorder.header && recorder.header->frameWindow) ClientToScreen(recorder.header->frameWindow, &position);
  SystemCalls().setCursorPos(position.x, position.y);
}

bool StartInputRecorder(RunHeader& header) {
  RunHeaderState& state = *header.state;
  if (state.recorder) return true;
  state.recorder = CreateInputRecorder(header);
  if (!state.recorder) return false;
  // Without memory for the data the recorder still stays in place, and RecordCycle then reads the
  // controls live.
  StartRecording(*state.recorder);
  return true;
}

bool StartInputPlayback(RunHeader& header, const wchar_t* name) {
  RunHeaderState& state = *header.state;
  if (state.recorder) return false;
  InputRecorder* recorder = CreateInputRecorder(header);
  if (!recorder) return false;
  if (!SetRecorderFile(*recorder, name) || !LoadRecording(*recorder)) {
    FreeInputRecorder(recorder);
    return false;
  }
  // The state gets the recorder only after a complete load, so a failure leaves none behind.
  state.recorder = recorder;
  state.recorderMode = kRecorderPlayingBack;
  return true;
}

}  // namespace qvx::player
