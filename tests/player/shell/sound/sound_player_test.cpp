/*
 * Tests how the player starts, stops and remembers sounds, with a recorder in place of the sound
 * library. The fixture puts the recorder's filter object into the shared globals and makes its own
 * record the current application; the calls under test read both and leave their traces in
 * sound.calls. A test then compares the names, order and arguments of those calls. The sound
 * manager is made on first use and kept in the globals, so several tests clear the recorded calls
 * after that first use. The globals outlive a test, which is why the fixture resets them at both
 * ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvx/memory.h"
#include "shell/current_application.h"
#include "shell/program_options.h"
#include "shell/program_state.h"
#include "shell/sound/filter_managers.h"
#include "shell/sound/sound_player.h"
#include "support/recording_sound_calls.h"

namespace qvx::player {
namespace {

using Names = std::vector<std::string>;

// Bit 0x80 is common to all three values. With it the sound argument is a pointer to a file name,
// without it a number such as 7.
constexpr std::uint32_t kByName = 0x80;
constexpr std::uint32_t kSampleByName = 0x10080;
constexpr std::uint32_t kMusicByName = 0x20080;

class SoundPlayerTest : public ::testing::Test {
 protected:
  SoundPlayerTest() {
    Options() = ProgramOptions{};
    RuntimeGlobals& globals = Globals();
    // Both switches on. The tests below show them apart: with 0x4000 alone samples are silent,
    // with 0x8000 alone music is.
    globals.soundFlags = 0xC000;
    globals.soundFilters = sound.soundFilters;
    // Made-up addresses, good only for passing on and comparing; no object or window lies behind
    // them.
    globals.mediaApp = reinterpret_cast<MediaApp*>(0x5000);
    globals.mainWindow = reinterpret_cast<HWND>(0x6000);
    SetCurrentApplication(&application);
  }
  // The record and the recorder die with the fixture, so the current application and the globals
  // must stop pointing to them. The remembered names are blocks owned by the record and are freed
  // here, as no other code in these tests does it at the end.
  ~SoundPlayerTest() override {
    SetCurrentApplication(nullptr);
    for (wchar_t*& name : application.channelFileNames) FreeBlock(name);
    FreeBlock(application.musicName);
    RuntimeGlobals& globals = Globals();
    globals.soundFlags = 0;
    globals.soundFilters = nullptr;
    globals.imageFilters = nullptr;
    globals.soundPlayer = nullptr;
    globals.mediaApp = nullptr;
    globals.mainWindow = nullptr;
    Options() = ProgramOptions{};
  }

  // Puts the pointer itself into the sound argument; no text is copied, so it has to outlive the
  // call. The tests pass literals, which do.
  static Word Name(const wchar_t* text) { return reinterpret_cast<Word>(text); }

  test::RecordingSoundCalls sound;
  ApplicationRecord application{};
};

// Two requests give one creation and one registration, so the second is answered from the globals.
TEST_F(SoundPlayerTest, TheManagerIsMadeOnceForTheMainWindowAndRegistered) {
  EXPECT_EQ(GetSoundPlayer(), sound.soundManager);
  EXPECT_EQ(GetSoundPlayer(), sound.soundManager);
  EXPECT_EQ(sound.Names(), (Names{"NewSoundManager", "RegisterSoundManager"}));
  EXPECT_EQ(sound.calls[0].window, reinterpret_cast<HWND>(0x6000));
  EXPECT_EQ(sound.calls[1].object, sound.soundManager);
}

// Without filters the request ends before the library is called at all. With filters but a library
// that returns null, creation is tried and registration is left out.
TEST_F(SoundPlayerTest, WithoutFiltersOrASoundApiThereIsNoManager) {
  Globals().soundFilters = nullptr;
  EXPECT_EQ(GetSoundPlayer(), nullptr);
  EXPECT_TRUE(sound.calls.empty());
  Globals().soundFilters = sound.soundFilters;
  sound.soundManager = nullptr;
  EXPECT_EQ(GetSoundPlayer(), nullptr);
  EXPECT_EQ(sound.Names(), (Names{"NewSoundManager"})) << "nothing to register";
}

// The manager must be released last, because both stop calls still need it. A second stop finds no
// manager and adds no call, so the count stays at 3. The filters outlast the manager and go only
// with ReleaseSoundPlayer.
TEST_F(SoundPlayerTest, StoppingStopsEverySampleThenReleasesTheManager) {
  GetSoundPlayer();
  sound.calls.clear();
  StopSoundPlayer();
  EXPECT_EQ(sound.Names(), (Names{"StopSound", "StopAll", "ReleaseSoundManager"}));
  EXPECT_EQ(sound.calls[0].flags, 1u) << "kind 1: the samples";
  EXPECT_EQ(sound.calls[0].sound, 0);
  EXPECT_EQ(sound.calls[1].flags, 1u) << "idle sounds too";
  EXPECT_EQ(Globals().soundPlayer, nullptr);
  StopSoundPlayer();
  EXPECT_EQ(sound.calls.size(), 3u) << "nothing left to stop";

  ReleaseSoundPlayer();
  EXPECT_EQ(sound.Names().back(), "FreeSoundFilterManager");
  EXPECT_EQ(Globals().soundFilters, nullptr);
}

// Normally 0x100 is added to the caller's flags, 0x02 becoming 0x102. With noHardwareSound 0x12
// passes unchanged. Bit 0x08 of flags2 adds 0x20 on top, so 0 becomes 0x120. With samples off no
// call is made, hence the count of 0.
TEST_F(SoundPlayerTest, SamplesFollowTheSwitchTheOptionsAndTheHeader) {
  const struct {
    const char* what;
    std::uint32_t soundFlags;
    bool noHardwareSound;
    std::uint16_t headerFlags2;
    std::uint32_t flags;
    int played;
    std::uint32_t playedFlags;
  } cases[] = {
      {"plain", 0xC000, false, 0, 0x02, 1, 0x102},
      {"/NODS", 0xC000, true, 0, 0x12, 1, 0x12},
      {"header offset 6 bit 0x08", 0xC000, false, 0x08, 0, 1, 0x120},
      {"samples off", 0x4000, false, 0, 0x02, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sound.calls.clear();
    Globals().soundFlags = c.soundFlags;
    Options().noHardwareSound = c.noHardwareSound;
    application.header.flags2 = c.headerFlags2;
    PlaySample(7, c.flags, 3, 2);
    ASSERT_EQ(sound.Count("PlaySound"), c.played);
    if (!c.played) continue;
    const auto* call = sound.Last("PlaySound");
    EXPECT_EQ(call->object, sound.soundManager);
    EXPECT_EQ(call->sound, 7);
    EXPECT_EQ(call->flags, c.playedFlags);
    EXPECT_EQ(call->loops, 3);
    EXPECT_EQ(call->channel, 2);
    EXPECT_EQ(call->window, reinterpret_cast<HWND>(0x6000));
  }
  sound.calls.clear();
  PlaySample(0, 0, 0, 1);
  EXPECT_TRUE(sound.calls.empty()) << "no sound";
}

// All five sounds are played, but only "five.wav" meets each condition for being kept: a name that
// is not empty, and a channel from 1 to kChannelFileNameCount. Channels count from 1 and the array
// from 0, so channel 5 is found at index 4.
TEST_F(SoundPlayerTest, OnlyAFileNamePlayedOnAChannelIsRemembered) {
  PlaySample(Name(L"any.wav"), kSampleByName, 0, 0);
  PlaySample(Name(L"five.wav"), kSampleByName, 0, 5);
  PlaySample(Name(L""), kSampleByName, 0, 6);
  PlaySample(Name(L"far.wav"), kSampleByName, 0, 33);
  PlaySample(12, 0, 0, 7);
  EXPECT_EQ(sound.Count("PlaySound"), 5);
  for (int channel = 1; channel <= kChannelFileNameCount; ++channel) {
    SCOPED_TRACE(channel);
    if (channel == 5) {
      ASSERT_NE(application.channelFileNames[4], nullptr);
      EXPECT_STREQ(application.channelFileNames[4], L"five.wav");
    } else {
      EXPECT_EQ(application.channelFileNames[channel - 1], nullptr);
    }
  }
  // A later file on the same channel replaces the remembered one.
  PlaySample(Name(L"again.wav"), kSampleByName, 0, 5);
  EXPECT_STREQ(application.channelFileNames[4], L"again.wav");

  Globals().soundFlags = 0x4000;
  PlaySample(Name(L"off.wav"), kSampleByName, 0, 5);
  EXPECT_STREQ(application.channelFileNames[4], L"again.wav") << "samples off: nothing played, nothing kept";
}

// Music goes to the library with a null manager and channel 0, so playing it must not create the
// manager either. Its file name has a single place in the record, which a numbered item or a
// refused call leaves as it was.
TEST_F(SoundPlayerTest, MusicPlaysWithoutAManagerAndRemembersItsFile) {
  PlayMusic(Name(L"tune.mid"), kMusicByName, 2);
  const auto* call = sound.Last("PlaySound");
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->object, nullptr);
  EXPECT_EQ(call->channel, 0);
  EXPECT_EQ(call->flags, kMusicByName) << "no hardware flag for music";
  EXPECT_EQ(call->loops, 2);
  EXPECT_EQ(sound.Count("NewSoundManager"), 0);
  ASSERT_NE(application.musicName, nullptr);
  EXPECT_STREQ(application.musicName, L"tune.mid");

  PlayMusic(4, 0, 0);
  EXPECT_STREQ(application.musicName, L"tune.mid") << "a bank item is no file";
  Globals().soundFlags = 0x8000;
  sound.calls.clear();
  PlayMusic(Name(L"other.mid"), kMusicByName | kByName, 0);
  EXPECT_TRUE(sound.calls.empty()) << "music off";
  EXPECT_STREQ(application.musicName, L"tune.mid");
}

TEST_F(SoundPlayerTest, FilterManagersAreMadeOverTheExtensionFolderOnce) {
  // The fixture fills this pointer in, and it has to be empty for the loading to make a new
  // manager.
  Globals().soundFilters = nullptr;
  Options().extensionFolder = L"D:\\plug-ins";
  LoadFilterManagers();
  LoadFilterManagers();
  EXPECT_EQ(sound.Names(), (Names{"NewImageFilterManager", "LoadImageFilters", "NewSoundFilterManager", "LoadSoundFilters"}));
  for (const char* load : {"LoadImageFilters", "LoadSoundFilters"}) {
    SCOPED_TRACE(load);
    EXPECT_STREQ(sound.Last(load)->folder, L"D:\\plug-ins");
    EXPECT_EQ(sound.Last(load)->user, 3);
  }
  EXPECT_EQ(Globals().imageFilters, sound.imageFilters);
  EXPECT_EQ(Globals().soundFilters, sound.soundFilters);
  // The first call clears the global, so the second finds nothing to free and the count stays at
  // 1.
  FreeImageFilterManager();
  FreeImageFilterManager();
  EXPECT_EQ(sound.Count("FreeImageFilterManager"), 1);
  EXPECT_EQ(Globals().imageFilters, nullptr);
}

// Flag 2 selects the music and flag 1 the samples. After the teardown no manager is left, so
// StopSamplesAndMusic makes just its two stop calls and has nothing to release.
TEST_F(SoundPlayerTest, TeardownStopsTheMusicThenTheSamples) {
  GetSoundPlayer();
  sound.calls.clear();
  StopProgramSounds();
  EXPECT_EQ(sound.Names(), (Names{"StopSound", "StopSound", "StopAll", "ReleaseSoundManager"}));
  EXPECT_EQ(sound.calls[0].flags, 2u) << "the music first";
  EXPECT_EQ(sound.calls[1].flags, 1u);
  sound.calls.clear();
  StopSamplesAndMusic(application);
  EXPECT_EQ(sound.Names(), (Names{"StopSound", "StopSound"}));
}

}  // namespace
}  // namespace qvx::player
