// Sound managers on the DirectSound API: registration, the device and its
// window, the primary buffer, the refill timer and its busy flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/sound/sound_fixture.h"
#include "qvx/screen.h"
#include "sound/sound_api.h"
#include "sound/sound_system.h"

namespace {

using qvx::test::FakeSoundSystem;
using qvx::test::SoundTest;
using qvx::test::TestSound;

// Callback for EnumThreadWindows; list carries the address of the caller's vector. If the class
// name cannot be read, name stays empty and the window is passed over. Returning TRUE keeps the
// enumeration going.
BOOL CALLBACK CollectSoundWindow(HWND window, LPARAM list) {
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  if (std::string(name) == "SoundMgr_SoundClass") reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

// Looks only at windows of the calling thread, so it finds the hidden window only when the manager
// was made on this same thread.
std::vector<HWND> SoundWindows() {
  std::vector<HWND> found;
  EnumThreadWindows(GetCurrentThreadId(), CollectSoundWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

// A sound filter manager alone: the API with no manager yet.
class SoundApi : public ::testing::Test {
 protected:
  // Initialising the filter manager brings the sound API up, without which NewSoundManager answers
  // null.
  SoundApi() { filters_.InitializeW(L"", 3); }
  ~SoundApi() override { filters_.Free(); }

  // Declared before filters_, so it is destroyed after it and the filter manager never outlives
  // the fake system.
  FakeSoundSystem system_;
  CSoundFilterMgr filters_;
};

TEST_F(SoundApi, AManagerWithoutAWindowGetsAHiddenOneForItsLife) {
  ASSERT_TRUE(SoundWindows().empty());
  CSoundManager* manager = NewSoundManager(nullptr);
  ASSERT_NE(manager, nullptr);
  const std::vector<HWND> windows = SoundWindows();
  ASSERT_EQ(windows.size(), 1u);
  RECT screen;
  GetVirtualScreenRect(&screen);
  RECT placed;
  GetWindowRect(windows[0], &placed);
  // The window lies wholly off the virtual screen: with screen.left at 0 it spans x -50 to -41.
  // The tool window style also keeps it out of the taskbar.
  EXPECT_EQ(placed.left, screen.left - 50);
  EXPECT_EQ(placed.top, screen.top - 50);
  EXPECT_EQ(placed.right - placed.left, 10);
  EXPECT_NE(GetWindowLongW(windows[0], GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);

  ASSERT_EQ(manager->Register(nullptr), 1);
  EXPECT_EQ(system_.LastDevice()->cooperativeWindow, windows[0]);
  EXPECT_EQ(system_.LastDevice()->cooperativeLevel, static_cast<DWORD>(DSSCL_PRIORITY));
  // A second manager shares the window and the device.
  CSoundManager* second = NewSoundManager(nullptr);
  EXPECT_EQ(second->Register(nullptr), 1);
  EXPECT_EQ(SoundWindows().size(), 1u);
  second->ReleaseObject();
  EXPECT_EQ(SoundWindows().size(), 1u);
  // The device is shared, so releasing one of two registered managers must not take it from the
  // other.
  EXPECT_EQ(system_.LiveDevices(), 1);

  // The last manager takes the window and the device with it.
  manager->ReleaseObject();
  EXPECT_TRUE(SoundWindows().empty());
  EXPECT_EQ(system_.LiveDevices(), 0);
}

TEST_F(SoundApi, AManagerOnTheMainWindowMakesNoWindow) {
  HWND main = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  CSoundManager* manager = NewSoundManager(main);
  EXPECT_TRUE(SoundWindows().empty());
  ASSERT_EQ(manager->Register(nullptr), 1);
  EXPECT_EQ(system_.LastDevice()->cooperativeWindow, main);
  manager->ReleaseObject();
  // The caller's window stays the caller's: releasing the manager leaves it alive, and the test
  // destroys it itself.
  EXPECT_TRUE(IsWindow(main));
  DestroyWindow(main);
}

TEST_F(SoundApi, RegisteringTwiceAnswersZeroTheSecondTime) {
  CSoundManager* manager = NewSoundManager(GetDesktopWindow());
  EXPECT_EQ(manager->Register(nullptr), 1);
  // Zero here means that nothing new was registered, not that the manager is unusable. The
  // registered field tells the two apart.
  EXPECT_EQ(manager->Register(nullptr), 0);
  EXPECT_EQ(manager->registered, 1);
  manager->ReleaseObject();
}

TEST_F(SoundApi, ThePrimaryBufferFallsBackToFewerCapabilities) {
  // Each case refuses some flag sets and names the one that should remain. Registration asks for
  // all three flags first (0x4011), then drops the sticky focus (0x11), then the 3D control (0x1).
  // With 0x4011 and 0x11 refused, the plain primary buffer is made.
  struct Case {
    std::vector<DWORD> refused;
    DWORD made;  // 0: none
  };
  const Case cases[] = {
      {{}, DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D | DSBCAPS_STICKYFOCUS},
      {{0x4011}, DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D},
      {{0x4011, 0x11}, DSBCAPS_PRIMARYBUFFER},
      {{0x4011, 0x11, 0x1}, 0},
  };
  for (const Case& c : cases) {
    CSoundManager* manager = NewSoundManager(GetDesktopWindow());
    // The device the registration keeps is made first, to refuse flags.
    auto* ds = static_cast<CDSSoundManager*>(manager);
    // Making the device before Register gives the test a chance to set refusedFlags. Set
    // afterwards, they would come too late, since Register is what tries for the primary buffer.
    ASSERT_TRUE(ds->dsApi->CreateDevice(GetDesktopWindow()));
    qvx::test::FakeDirectSound* device = system_.LastDevice();
    device->refusedFlags = c.refused;
    EXPECT_EQ(manager->Register(nullptr), 1) << "a manager without a primary buffer still registers";
    if (c.made) {
      ASSERT_NE(device->Primary(), nullptr);
      EXPECT_EQ(device->Primary()->flags, c.made);
      // The last attempt must describe itself with the size of the shorter DSBUFFERDESC1
      // structure, not with that of DSBUFFERDESC.
      EXPECT_EQ(device->descriptionSizes.back(), sizeof(DSBUFFERDESC1));
    } else {
      EXPECT_EQ(ds->primary, nullptr);
    }
    // Releasing the only manager drops its device, so the next case starts with a new one that
    // refuses nothing yet.
    manager->ReleaseObject();
  }
}

TEST_F(SoundApi, WithoutDirectSoundNothingRegisters) {
  system_.refuseDevices = true;
  CSoundManager* manager = NewSoundManager(GetDesktopWindow());
  EXPECT_EQ(manager->Register(nullptr), 0);
  EXPECT_EQ(manager->registered, 0);
  // The failed registration leaves this count at 0 along with the registered flag.
  EXPECT_EQ(static_cast<CDSSoundManager*>(manager)->dsApi->availabilityCount, 0);
  manager->ReleaseObject();
}

TEST(SoundSystem, WithoutADeviceEveryPlayFails) {
  // A machine without a sound card: the device cannot be made.
  FakeSoundSystem system;
  system.refuseDevices = true;
  CSoundFilterMgr filters;
  filters.InitializeW(L"", 3);
  qvx::test::AddMemorySoundFilter(filters);
  CSoundManager* manager = NewSoundManager(GetDesktopWindow());
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->Register(nullptr), 0);
  MediaApp* app = CreateMediaApp(GetModuleHandleW(nullptr), nullptr);
  const std::vector<std::uint8_t> bytes = TestSound::Counting(4000).Bytes();
  const std::int32_t number = AddSoundW(app, 1, L"s", bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  // Qualified to tell it from the Windows function of the same name. The failure comes back as -1,
  // and the channel does not count as playing.
  EXPECT_EQ(qvx::PlaySoundW(manager, app, number, nullptr, 0, 0, 0), -1);
  EXPECT_EQ(IsChannelPlaying(app, 1), 0);
  DestroyMediaApp(app);
  manager->ReleaseObject();
  filters.Free();
}

// The expected values follow 2000 x log10(volume / 1000), cut toward zero: 500 gives -602.06, so
// -602, and 999 gives about -0.87, so 0. Volumes of 0 or less are held at -10000, where the
// logarithm has no value, and those above 1000 at 0.
TEST(SoundVolume, MapsToHundredthsOfADecibel) {
  struct Case {
    std::int32_t volume, attenuation;
  };
  const Case cases[] = {{-5, -10000}, {0, -10000}, {1, -6000}, {10, -4000}, {100, -2000},
                        {500, -602},  {999, 0},    {1000, 0},   {2000, 0}};
  for (const Case& c : cases) EXPECT_EQ(CDSSoundAPI::VolumeToAttenuation(c.volume), c.attenuation) << c.volume;
}

class SoundTimerTest : public SoundTest {};

TEST_F(SoundTimerTest, ATickWhileTheFlagIsHeldDoesNothing) {
  CSound* sound = Open(TestSound::Counting(100000));
  ASSERT_NE(sound, nullptr);
  ASSERT_EQ(sound->Play(), 1);
  ASSERT_TRUE(system_.TimerRunning());
  qvx::test::FakeSoundBuffer* buffer = qvx::test::BufferOf(sound);
  // Moves playback on before the ticks, and the count of position reads is noted next. A tick that
  // does its work asks the buffer for its position, so the count shows whether it ran.
  buffer->Advance(4410);
  const int reads = buffer->positionReads;
  {
    // Holds the busy flag for this block only. The tick is still delivered but returns without
    // touching the buffer; the one after the block works again.
    qvx::lib::TimerHold hold(&manager_->api->timer);
    EXPECT_TRUE(system_.Tick());
    EXPECT_EQ(buffer->positionReads, reads);
  }
  system_.Tick();
  EXPECT_GT(buffer->positionReads, reads);
  sound->Release();
}

TEST_F(SoundTimerTest, RunsFromTheFirstStreamedPlayUntilNothingPlays) {
  EXPECT_FALSE(system_.TimerRunning());
  CSound* first = Open(TestSound::Counting(100000));
  CSound* second = Open(TestSound::Counting(100000));
  first->Play();
  second->Play();
  EXPECT_TRUE(system_.TimerRunning());
  // The second play joins the timer already running. Only a play after a full stop starts another,
  // which makes the count 2 further down.
  EXPECT_EQ(system_.timersStarted, 1);
  first->Stop(0, 1);
  EXPECT_TRUE(system_.TimerRunning());
  EXPECT_EQ(manager_->IsAnyPlaying(), 1);
  second->Stop(0, 1);
  EXPECT_FALSE(system_.TimerRunning());
  EXPECT_EQ(manager_->IsAnyPlaying(), 0);
  // Stopped, the flag stays taken: a tick on its way skips.
  first->Play();
  EXPECT_EQ(system_.timersStarted, 2);
  manager_->StopAll(1);
  EXPECT_FALSE(system_.TimerRunning());
  // Stopping everything drops the buffers but not the sounds: both stay in the manager's list
  // until they are released.
  EXPECT_EQ(qvx::test::BufferOf(first), nullptr);
  EXPECT_EQ(manager_->GetSoundCount(), 2);
  first->Release();
  second->Release();
  EXPECT_EQ(manager_->HasSounds(), 0);
}

TEST_F(SoundTimerTest, ClosingAManagerReleasesItsSoundsAndLeavesTheApi) {
  CSound* sound = Open(TestSound::Counting(100000));
  sound->Play();
  // The result is not kept, because the manager holds the sound and releases it on Close.
  Open(TestSound::Counting(1000));
  EXPECT_EQ(manager_->GetSoundCount(), 2);
  EXPECT_EQ(manager_->GetSound(manager_->GetFirstSound()), sound);
  // After this call the sound pointer must not be used, so the test does not release it. The
  // manager object itself remains for the fixture to release.
  manager_->Close();
  EXPECT_EQ(manager_->registered, 0);
  EXPECT_EQ(manager_->GetSoundCount(), 0);
  EXPECT_EQ(manager_->api->managers.first, 0);
  EXPECT_FALSE(system_.TimerRunning());
}

TEST_F(SoundTimerTest, StoppingEverythingReleasesTheDeviceUntilTheNextPlay) {
  CSound* sound = Open(TestSound::Counting(100000));
  ASSERT_EQ(sound->Play(), 1);
  // Stopping through the API, not the manager, also gives up the device. The sound survives, and
  // its next Play brings a device back without another Register.
  manager_->api->StopAll();
  EXPECT_EQ(system_.LiveDevices(), 0);
  EXPECT_EQ(sound->IsPlaying(), 0);
  ASSERT_EQ(sound->Play(), 1);
  EXPECT_EQ(system_.LiveDevices(), 1);
  sound->Release();
}

}  // namespace
