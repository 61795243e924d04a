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
#include "qvx/media_app.h"
#include "qvx/sound_bank.h"
#include "qvx/sound_filters.h"
#include "qvx/sound_manager.h"
#include "qvx/streams.h"
#include "sound/ds_sound.h"
#include "support/fake_direct_sound.h"
#include "support/memory_sound_filter.h"
#include "support/test_sound_format.h"

namespace qvx::test {

// A memory stream owning a copy of the bytes; released with the sound.
inline CInputFile* StreamOf(const std::vector<std::uint8_t>& bytes) {
  CInputMemFile* stream = NewInputMemFile();
  stream->Allocate(static_cast<std::uint32_t>(bytes.size()));
  if (!bytes.empty()) std::memcpy(stream->block, bytes.data(), bytes.size());
  return stream;
}

inline FakeSoundBuffer* BufferOf(CSound* sound) {
  return sound ? static_cast<FakeSoundBuffer*>(static_cast<CDSSound*>(sound)->buffer.get()) : nullptr;
}

// A file in the temporary folder, deleted with the object.
class TempFile {
 public:
  explicit TempFile(const std::vector<std::uint8_t>& bytes) {
    wchar_t folder[MAX_PATH];
    wchar_t name[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"qvs", 0, name);
    path_ = name;
    HANDLE file = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
  }
  ~TempFile() { DeleteFileW(path_.c_str()); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::wstring& path() const { return path_; }
  std::string AnsiPath() const { return std::string(path_.begin(), path_.end()); }

 private:
  std::wstring path_;
};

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
    CInputFile* stream = StreamOf(sound.Bytes());
    CSound* made = manager_->CreateSound(stream, 1, mode);
    if (!made) stream->ReleaseObject();
    return made;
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
