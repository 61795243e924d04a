// What the sound tests stand on: the fake sound system behind the library's
// seam, a sound filter manager with the in-process filter of the tests'
// container, a registered sound manager on a window, and an application.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/media_app.h"
#include "library/services/temp_file.h"
#include "qvx/media_app.h"
#include "qvx/sound_bank.h"
#include "qvx/sound_filters.h"
#include "qvx/sound_manager.h"
#include "qvx/streams.h"
#include "sound/ds_sound.h"
#include "support/fake_direct_sound.h"
#include "support/memory_sound_filter.h"
#include "support/sound_streams.h"
#include "support/test_sound_format.h"

namespace qvx::test {

inline FakeSoundBuffer* BufferOf(CSound* sound) {
  return sound ? static_cast<FakeSoundBuffer*>(static_cast<CDSSound*>(sound)->buffer.get()) : nullptr;
}

class SoundTest : public ::testing::Test {
 protected:
  SoundTest() {
    filters_.InitializeW(L"", 3);
    AddMemorySoundFilter(filters_);
    window_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    manager_ = NewSoundManager(window_);
    if (manager_) manager_->Register(nullptr);
    app_ = CreateMediaApp(GetModuleHandleW(nullptr), nullptr);
  }
  ~SoundTest() override {
    DestroyMediaApp(app_);
    if (manager_) manager_->ReleaseObject();
    filters_.Free();
    DestroyWindow(window_);
  }

  // A sound opened on the bytes (mode 1 streams it).
  CSound* Open(const TestSound& sound, std::uint32_t mode = kSoundStreamAlways) {
    return OpenSound(manager_, sound, mode);
  }

  // A sample in the bank.
  std::int32_t AddSample(const TestSound& sound, const wchar_t* name = L"sample") {
    const std::vector<std::uint8_t> bytes = sound.Bytes();
    return AddSoundW(app_, kSoundKindSample, name, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  }

  FakeDirectSound& Device() { return *system_.LastDevice(); }

  FakeSoundSystem system_;
  CSoundFilterMgr filters_;
  HWND window_ = nullptr;
  CSoundManager* manager_ = nullptr;
  MediaApp* app_ = nullptr;
};

}  // namespace qvx::test
