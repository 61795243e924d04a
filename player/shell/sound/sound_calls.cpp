#include "shell/sound/sound_calls.h"

#include "qvx/filters.h"
#include "qvx/sound_bank.h"
#include "qvx/sound_filters.h"
// The class's friend declarations of its exported constructors drop their
// import attribute in an importer; the program calls none of them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
#include "qvx/sound_manager.h"
#pragma GCC diagnostic pop

namespace qvx::player {

namespace {

class LibraryCalls final : public SoundLibraryCalls {
 public:
  CImageFilterMgr* NewImageFilterManager() override { return NewImageFilterMgr(); }
  void LoadImageFilters(CImageFilterMgr* manager, const wchar_t* folder, Word user) override {
    manager->InitializeW(folder, user);
  }
  CSoundFilterMgr* NewSoundFilterManager() override { return NewSoundFilterMgr(); }
  void LoadSoundFilters(CSoundFilterMgr* manager, const wchar_t* folder, Word user) override {
    manager->InitializeW(folder, user);
  }
  void FreeImageFilterManager(CImageFilterMgr* manager) override { Unload(manager); }
  void FreeSoundFilterManager(CSoundFilterMgr* manager) override { Unload(manager); }

  CSoundManager* NewSoundManager(HWND window) override { return ::NewSoundManager(window); }
  void RegisterSoundManager(CSoundManager* manager) override { manager->Register(nullptr); }
  void ReleaseSoundManager(CSoundManager* manager) override { manager->ReleaseObject(); }
  void StopAll(CSoundManager* manager, Bool32 release) override { manager->StopAll(release); }

  std::int32_t PlaySoundW(CSoundManager* manager, MediaApp* app, Word sound, HWND window, std::uint32_t flags,
                          std::int32_t loops, std::int32_t channel) override {
    return qvx::PlaySoundW(manager, app, sound, window, flags, loops, channel);
  }
  std::int32_t StopSound(MediaApp* app, std::uint32_t kind, Word sound) override {
    return ::StopSound(app, kind, sound);
  }
  std::int32_t SetChannelCount(MediaApp* app, std::int32_t count) override { return ::SetChannelCount(app, count); }

 private:
  static void Unload(CFilterMgr* manager) {
    manager->Free();
    manager->Delete();
  }
};

LibraryCalls g_library;
SoundLibraryCalls* g_calls = &g_library;

}  // namespace

SoundLibraryCalls& SoundCalls() { return *g_calls; }

SoundLibraryCalls& LibrarySoundCalls() { return g_library; }

ScopedSoundCalls::ScopedSoundCalls(SoundLibraryCalls& calls) : previous_(g_calls) { g_calls = &calls; }

ScopedSoundCalls::~ScopedSoundCalls() { g_calls = previous_; }

}  // namespace qvx::player
