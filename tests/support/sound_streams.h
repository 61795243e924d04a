// Sounds of the tests' container opened on a sound manager from memory.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "qvx/sound_manager.h"
#include "qvx/streams.h"
#include "support/test_sound_format.h"

namespace qvx::test {

// A memory stream owning a copy of the bytes; released with the sound.
inline CInputFile* StreamOf(const std::vector<std::uint8_t>& bytes) {
  CInputMemFile* stream = NewInputMemFile();
  stream->Allocate(static_cast<std::uint32_t>(bytes.size()));
  if (!bytes.empty()) std::memcpy(stream->block, bytes.data(), bytes.size());
  return stream;
}

// A sound opened on the bytes of `sound` (mode 1 streams it); null when
// the manager refuses it.
inline CSound* OpenSound(CSoundManager* manager, const TestSound& sound,
                         std::uint32_t mode = kSoundStreamAlways) {
  CInputFile* stream = StreamOf(sound.Bytes());
  CSound* made = manager->CreateSound(stream, 1, mode);
  if (!made) stream->ReleaseObject();
  return made;
}

// A streamed sound looping endlessly, playing.
inline CSound* PlayEndlessly(CSoundManager* manager, const TestSound& sound) {
  CSound* made = OpenSound(manager, sound);
  if (made) {
    made->SetLoop(1, 0);
    made->Play();
  }
  return made;
}

}  // namespace qvx::test
