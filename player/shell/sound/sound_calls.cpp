/*
 * Forwards the program's sound and filter requests to the library through one replaceable object.
 * SoundCalls hands out whatever g_calls points to: the shared library forwarder, until a
 * ScopedSoundCalls swaps in another and later puts the earlier one back. The three operation
 * methods turn an enumerator into the matching export and pass only the arguments it takes. The
 * pointer has no lock, so a swap must not overlap with calls from another thread.
 */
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

// Holds no data, so one instance serves every caller; the managers are passed in, and the caller
// keeps track of them until it frees or releases them.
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

  // The leading :: reaches the library's function; the bare name would find this method and call
  // itself without end. The same holds for the other forwards that share their export's name.
  CSoundManager* NewSoundManager(HWND window) override { return ::NewSoundManager(window); }
  void RegisterSoundManager(CSoundManager* manager) override { manager->Register(nullptr); }
  void ReleaseSoundManager(CSoundManager* manager) override { manager->ReleaseObject(); }
  void StopAll(CSoundManager* manager, Bool32 release) override { manager->StopAll(release); }

  std::int32_t PlaySoundW(CSoundManager* manager, MediaApp* app, Word sound, HWND window, std::uint32_t flags,
                          std::int32_t loops, std::int32_t channel) override {
    // Qualified with qvx because Windows has a global PlaySoundW of its own with other parameters.
    return qvx::PlaySoundW(manager, app, sound, window, flags, loops, channel);
  }
  std::int32_t StopSound(MediaApp* app, std::uint32_t kind, Word sound) override {
    return ::StopSound(app, kind, sound);
  }
  std::int32_t SetChannelCount(MediaApp* app, std::int32_t count) override { return ::SetChannelCount(app, count); }

  std::int32_t Sound(MediaApp* app, SoundOperation operation, std::uint32_t kind, Word sound,
                     std::int32_t value) override {
    // There is no default label, so a compiler can warn when a new enumerator lacks a case; a
    // value outside the enumeration ends at the 0 below.
    switch (operation) {
      case SoundOperation::Pause: return ::PauseSound(app, kind, sound);
      case SoundOperation::Resume: return ::ResumeSound(app, kind, sound);
      // This query and the next take no kind, so kind is dropped along with value.
      case SoundOperation::IsPlaying: return ::IsSoundPlaying(app, sound);
      case SoundOperation::IsPaused: return ::IsSoundPaused(app, sound);
      case SoundOperation::SetVolume: return ::SetSoundVolume(app, kind, sound, value);
      case SoundOperation::SetPan: return ::SetSoundPan(app, kind, sound, value);
      case SoundOperation::SetFrequency: return ::SetSoundFrequency(app, kind, sound, value);
      case SoundOperation::SetPosition:
        // The export takes an unsigned position, so a negative value wraps: -1 becomes 4294967295.
        // The getters cast the other way, and a result above 2147483647 comes back negative.
        return ::SetSoundPosition(app, kind, sound, static_cast<std::uint32_t>(value));
      case SoundOperation::GetVolume: return ::GetSoundVolume(app, kind, sound);
      case SoundOperation::GetPan: return ::GetSoundPan(app, kind, sound);
      case SoundOperation::GetFrequency: return ::GetSoundFrequency(app, kind, sound);
      case SoundOperation::GetPosition: return static_cast<std::int32_t>(::GetSoundPosition(app, kind, sound));
      case SoundOperation::GetDuration: return static_cast<std::int32_t>(::GetSoundDuration(app, kind, sound));
    }
    return 0;
  }
  std::int32_t Channel(MediaApp* app, ChannelOperation operation, std::int32_t channel, std::int32_t value) override {
    // Works as Sound does, but the channel number alone picks the target; value matters to Lock
    // and the setters and is ignored otherwise.
    switch (operation) {
      case ChannelOperation::Stop: return ::StopChannel(app, channel);
      case ChannelOperation::Pause: return ::PauseChannel(app, channel);
      case ChannelOperation::Resume: return ::ResumeChannel(app, channel);
      case ChannelOperation::IsPlaying: return ::IsChannelPlaying(app, channel);
      case ChannelOperation::IsPaused: return ::IsChannelPaused(app, channel);
      case ChannelOperation::Lock: return ::LockChannel(app, channel, value);
      case ChannelOperation::SetVolume: return ::SetChannelVolume(app, channel, value);
      case ChannelOperation::SetPan: return ::SetChannelPan(app, channel, value);
      case ChannelOperation::SetFrequency: return ::SetChannelFrequency(app, channel, value);
      case ChannelOperation::SetPosition:
        return ::SetChannelPosition(app, channel, static_cast<std::uint32_t>(value));
      case ChannelOperation::GetVolume: return ::GetChannelVolume(app, channel);
      case ChannelOperation::GetPan: return ::GetChannelPan(app, channel);
      case ChannelOperation::GetFrequency: return ::GetChannelFrequency(app, channel);
      case ChannelOperation::GetPosition: return static_cast<std::int32_t>(::GetChannelPosition(app, channel));
      case ChannelOperation::GetDuration: return static_cast<std::int32_t>(::GetChannelDuration(app, channel));
    }
    return 0;
  }
  std::int32_t Main(MediaApp* app, MainOperation operation, std::uint32_t kind, std::int32_t value) override {
    switch (operation) {
      case MainOperation::SetVolume: return ::SetMainVolume(app, kind, value);
      case MainOperation::SetPan: return ::SetMainPan(app, kind, value);
      case MainOperation::GetVolume: return ::GetMainVolume(app, kind);
      case MainOperation::GetPan: return ::GetMainPan(app, kind);
    }
    return 0;
  }
  std::int32_t FindSound(MediaApp* app, std::uint32_t kind, const wchar_t* name) override {
    return ::FindSoundW(app, kind, name);
  }

 private:
  // Takes the common base class so that both manager types fit. Free comes first because the
  // manager must not be used after Delete; callers then clear their own pointer.
  static void Unload(CFilterMgr* manager) {
    manager->Free();
    manager->Delete();
  }
};

LibraryCalls g_library;
// Starts at g_library and is changed only by ScopedSoundCalls, which stores the address of a
// reference, so SoundCalls can dereference it without a test.
SoundLibraryCalls* g_calls = &g_library;

}  // namespace

SoundLibraryCalls& SoundCalls() { return *g_calls; }

SoundLibraryCalls& LibrarySoundCalls() { return g_library; }

// The initialiser saves the calls in force before the body replaces them. Only the address is
// kept, so the new calls must outlive this object.
ScopedSoundCalls::ScopedSoundCalls(SoundLibraryCalls& calls) : previous_(g_calls) { g_calls = &calls; }

// Nested scopes must end in reverse order: with A and then B put in force, the end of B restores A
// and the end of A restores what came before.
ScopedSoundCalls::~ScopedSoundCalls() { g_calls = previous_; }

}  // namespace qvx::player
