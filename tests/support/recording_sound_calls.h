// The sound player's library calls recorded instead of made (there is no
// sound device under Wine): each call by name with its arguments, in
// order, and answers a test chooses. In force while it lives.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "shell/sound/sound_calls.h"

namespace qvx::test {

// Overrides append one Call to calls before they return: a factory gives its pointer field, the
// speaker's operations the value in answers, FindSound the one in soundNumbers. These are read at
// the moment of the call, so a test sets them beforehand and may change them between calls.
// Nothing here clears calls, so Count and Last cover the recorder's whole life unless the test
// empties the vector.
class RecordingSoundCalls final : public player::SoundLibraryCalls {
 public:
  // The overrides fill this by position, as in {"StopSound", app, sound, kind}, so the order of
  // the fields matters; new ones belong at the end, and what a call leaves out keeps its default.
  struct Call {
    std::string name;
    const void* object = nullptr;  // the manager or the library application
    Word sound = 0;
    std::uint32_t flags = 0;       // flags, kind or count
    std::int32_t loops = 0;
    std::int32_t channel = 0;
    // Only the pointer is kept, so it can be read only while the caller's string lives; text below
    // is a copy.
    const wchar_t* folder = nullptr;
    Word user = 0;
    HWND window = nullptr;
    std::wstring text{};  // a name looked up
  };

  RecordingSoundCalls() : scope_(*this) {}

  std::vector<Call> calls;
  // The speaker's operations answer by the export's name (0 when not
  // given); FindSoundW by the name asked for (0: not in the bank).
  std::map<std::string, std::int32_t> answers;
  std::map<std::wstring, std::int32_t> soundNumbers;
  // What the factories answer; a manager is never touched, only compared.
  CImageFilterMgr* imageFilters = FakeObject<CImageFilterMgr>(1);
  CSoundFilterMgr* soundFilters = FakeObject<CSoundFilterMgr>(2);
  CSoundManager* soundManager = FakeObject<CSoundManager>(3);

  int Count(const std::string& name) const {
    int count = 0;
    for (const Call& call : calls) count += call.name == name;
    return count;
  }
  // Searches from the newest call back; null when none has that name. The pointer leads into
  // calls, so the next recorded call may invalidate it.
  const Call* Last(const std::string& name) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
      if (it->name == name) return &*it;
    }
    return nullptr;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Call& call : calls) names.push_back(call.name);
    return names;
  }

  CImageFilterMgr* NewImageFilterManager() override {
    calls.push_back({"NewImageFilterManager"});
    return imageFilters;
  }
  void LoadImageFilters(CImageFilterMgr* manager, const wchar_t* folder, Word user) override {
    Call call{"LoadImageFilters", manager};
    call.folder = folder;
    call.user = user;
    calls.push_back(call);
  }
  CSoundFilterMgr* NewSoundFilterManager() override {
    calls.push_back({"NewSoundFilterManager"});
    return soundFilters;
  }
  void LoadSoundFilters(CSoundFilterMgr* manager, const wchar_t* folder, Word user) override {
    Call call{"LoadSoundFilters", manager};
    call.folder = folder;
    call.user = user;
    calls.push_back(call);
  }
  void FreeImageFilterManager(CImageFilterMgr* manager) override { calls.push_back({"FreeImageFilterManager", manager}); }
  void FreeSoundFilterManager(CSoundFilterMgr* manager) override { calls.push_back({"FreeSoundFilterManager", manager}); }
  CSoundManager* NewSoundManager(HWND window) override {
    Call call{"NewSoundManager"};
    call.window = window;
    calls.push_back(call);
    return soundManager;
  }
  void RegisterSoundManager(CSoundManager* manager) override { calls.push_back({"RegisterSoundManager", manager}); }
  void ReleaseSoundManager(CSoundManager* manager) override { calls.push_back({"ReleaseSoundManager", manager}); }
  void StopAll(CSoundManager* manager, Bool32 release) override {
    Call call{"StopAll", manager};
    call.flags = static_cast<std::uint32_t>(release);
    calls.push_back(call);
  }
  // Recorded as "PlaySound", without the W, so that is the name to count or look up. Returns 0,
  // whatever answers holds.
  std::int32_t PlaySoundW(CSoundManager* manager, MediaApp*, Word sound, HWND window, std::uint32_t flags,
                          std::int32_t loops, std::int32_t channel) override {
    calls.push_back({"PlaySound", manager, sound, flags, loops, channel, nullptr, 0, window});
    return 0;
  }
  std::int32_t StopSound(MediaApp* app, std::uint32_t kind, Word sound) override {
    calls.push_back({"StopSound", app, sound, kind});
    return 0;
  }
  // The count goes into flags and comes back unchanged, as if all the channels asked for were
  // granted.
  std::int32_t SetChannelCount(MediaApp* app, std::int32_t count) override {
    calls.push_back({"SetChannelCount", app, 0, static_cast<std::uint32_t>(count)});
    return count;
  }

  // Recorded as {export, app, sound, kind, value (in `loops`), channel}.
  std::int32_t Sound(MediaApp* app, player::SoundOperation operation, std::uint32_t kind, Word sound,
                     std::int32_t value) override {
    // Indexed by the operation's value, so the names must stand in the enumeration's order.
    // Operation 4 with sound 3, kind 1 and value 50 is recorded as {"SetSoundVolume", app, 3, 1,
    // 50}, and channel stays 0.
    static const char* const names[] = {"PauseSound",        "ResumeSound",       "IsSoundPlaying",
                                        "IsSoundPaused",     "SetSoundVolume",    "SetSoundPan",
                                        "SetSoundFrequency", "SetSoundPosition",  "GetSoundVolume",
                                        "GetSoundPan",       "GetSoundFrequency", "GetSoundPosition",
                                        "GetSoundDuration"};
    return Answer({names[static_cast<int>(operation)], app, sound, kind, value});
  }
  std::int32_t Channel(MediaApp* app, player::ChannelOperation operation, std::int32_t channel,
                       std::int32_t value) override {
    static const char* const names[] = {"StopChannel",         "PauseChannel",        "ResumeChannel",
                                        "IsChannelPlaying",    "IsChannelPaused",     "LockChannel",
                                        "SetChannelVolume",    "SetChannelPan",       "SetChannelFrequency",
                                        "SetChannelPosition",  "GetChannelVolume",    "GetChannelPan",
                                        "GetChannelFrequency", "GetChannelPosition",  "GetChannelDuration"};
    return Answer({names[static_cast<int>(operation)], app, 0, 0, value, channel});
  }
  std::int32_t Main(MediaApp* app, player::MainOperation operation, std::uint32_t kind, std::int32_t value) override {
    static const char* const names[] = {"SetMainVolume", "SetMainPan", "GetMainVolume", "GetMainPan"};
    return Answer({names[static_cast<int>(operation)], app, 0, kind, value});
  }
  std::int32_t FindSound(MediaApp* app, std::uint32_t kind, const wchar_t* name) override {
    Call call{"FindSoundW", app, 0, kind};
    // A null name is recorded and looked up as "(null)", since a wstring can't be built from a
    // null pointer.
    call.text = name ? name : L"(null)";
    calls.push_back(call);
    const auto found = soundNumbers.find(call.text);
    return found == soundNumbers.end() ? 0 : found->second;
  }

 private:
  // Records before it looks up, so a call with no answer set is still counted. Unlike operator[],
  // find adds no entry to answers.
  std::int32_t Answer(Call call) {
    calls.push_back(call);
    const auto found = answers.find(call.name);
    return found == answers.end() ? 0 : found->second;
  }

  // 1, 2 and 3 give 0x10000, 0x20000 and 0x30000, distinct and non-null, so a test can tell which
  // manager a call was given.
  template <typename T>
  static T* FakeObject(std::uintptr_t n) {
    return reinterpret_cast<T*>(0x10000 * n);
  }

  // Being declared last, it is constructed after the fields the overrides use and destroyed before
  // them.
  player::ScopedSoundCalls scope_;
};

}  // namespace qvx::test
