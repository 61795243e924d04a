// The application object's life: its initial fields, its display modes
// without a display driver (none lies beside this program), and what its
// destruction frees.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "app/depth_modes.h"
#include "app/media_app.h"
#include "app/thread_media_apps.h"
#include "banks/resource_bank.h"
#include "palettes/log_palette.h"
#include "palettes/shared_palette.h"
#include "qvx/display_modes.h"
#include "qvx/surface_handle.h"
#include "support/media_app_holder.h"
#include "support/recording_surface.h"
#include "windows/play_window.h"
#include "windows/play_window_display_mode.h"

namespace {

using qvx::test::MediaAppHolder;

// Looks in the calling thread's list, so the answer for one application depends on the thread that
// asks; a thread without a list has none. The pointer is compared as a number and not followed, so
// it may be that of a destroyed application.
bool Listed(const MediaApp* app) {
  const HandleList* list = qvx::lib::GetThreadMediaAppList();
  return list && HandleList_Find(list, reinterpret_cast<qvx::Word>(app)) != 0;
}

std::int32_t WindowCount(const MediaApp* app) {
  std::int32_t count = 0;
  // The cast is there because the walk takes a non-const application; the callback does nothing
  // but count.
  qvx::lib::ForEachPlayWindow(const_cast<MediaApp*>(app), [&](PlayWindow*) { ++count; });
  return count;
}

TEST(MediaApp, StartsInThe8BitModeWithTheDefaultPalette) {
  MediaAppHolder app;
  ASSERT_NE(app.get(), nullptr);
  EXPECT_EQ(app->instance, GetModuleHandleW(nullptr));
  EXPECT_EQ(app->modeWord, qvx::kMode8Bit);
  EXPECT_EQ(app->appOptions, 0);
  EXPECT_EQ(app->masterVolume, 100);
  EXPECT_EQ(app->masterPan, 0);
  EXPECT_EQ(app->channelCount, 32);
  for (const SoundChannel& channel : app->channels) {
    EXPECT_EQ(channel.volume, 100);
    EXPECT_EQ(channel.pan, 0);
    EXPECT_EQ(channel.frequency, 0);
    EXPECT_EQ(channel.sound, 0);
  }
  EXPECT_EQ(app->midi.device, -1);
  EXPECT_EQ(app->midi.sound, 0);
  EXPECT_EQ(app->windows.first, 0);
  EXPECT_EQ(app->windows.growStep, 32);
  for (const ResourceBank* bank : app->banks) EXPECT_EQ(bank, nullptr);
  EXPECT_EQ(app->vblankDevice, nullptr);

  // The default palette is the thread's screen palette, shared.
  SharedPalette* screen = GetThreadScreenPalette();
  EXPECT_EQ(app->palette, screen);
  // Asking for the screen palette handed out a reference that must be given back. The application
  // holds its own, so its palette can still be read below.
  ReleaseSharedPalette(screen);
  EXPECT_EQ(app->palette->gdiPalette, nullptr);
  ASSERT_NE(app->offscreen, nullptr);
  EXPECT_EQ(app->offscreen->depth, 8);
  EXPECT_EQ(app->offscreen->palette, app->palette);
  EXPECT_TRUE(Listed(app));
  EXPECT_EQ(GetLibraryVersion(), 0x00030118u);
}

TEST(MediaApp, TakesItsPaletteFromAGdiPalette) {
  qvx::lib::LogPaletteOf<256> colours{0x300, 256, {}};
  for (int i = 0; i < 256; ++i) colours.entries[i] = PALETTEENTRY{BYTE(i), BYTE(i / 2), 40, 0};
  HPALETTE gdi = CreatePalette(colours.AsLogPalette());
  MediaAppHolder app(gdi);  // the palette record owns the GDI palette from now on
  ASSERT_NE(app->palette, nullptr);
  EXPECT_EQ(app->palette->gdiPalette, gdi);
  // Green is half the index and red the index itself, so 200 must come with 100; swapped channels
  // would not pass.
  EXPECT_EQ(app->palette->entries[200].peRed, 200);
  EXPECT_EQ(app->palette->entries[200].peGreen, 100);
  EXPECT_EQ(app->offscreen->palette, app->palette);
}

TEST(MediaApp, DisplayModesWithoutADriver) {
  MediaAppHolder app;
  const std::uint32_t screen = qvx::lib::DefaultDepthMode();
  // The low four bits choose the mode and higher bits are ignored: 0x97 gives 7 and 0x1236 gives
  // 6. Zero there, as in 0x10 or 0x90, means the screen's default mode. Values that name no
  // supported mode, such as 5 or 15, fall back to 3, the 8-bit mode.
  const std::pair<std::uint32_t, std::uint32_t> cases[] = {
      {0, screen}, {1, 3},     {2, 3},     {3, 3},     {4, 4},     {5, 3},     {6, 6},      {7, 7},
      {8, 8},      {9, 3},     {15, 3},    {0x10, screen}, {0x14, 4}, {0x90, screen}, {0x97, 7}, {0x1236, 6},
  };
  for (auto [request, expected] : cases) {
    EXPECT_EQ(SetMediaAppDisplayMode(app, request), expected) << std::hex << request;
    EXPECT_EQ(app->modeWord, expected);
    // The off-screen surface has to follow the mode in each case, including those that fall back.
    ASSERT_NE(app->offscreen, nullptr);
    EXPECT_EQ(app->offscreen->depth, qvx::lib::SurfaceBitsOfMode(expected)) << std::hex << request;
  }
  // Zero is no mode in the table's results, so it can stand for the missing application.
  EXPECT_EQ(SetMediaAppDisplayMode(nullptr, 4), 0u);
}

TEST(MediaApp, EveryWindowFollowsTheMode) {
  MediaAppHolder app;
  std::vector<PlayWindow*> windows;
  for (int i = 0; i < 3; ++i) windows.push_back(qvx::lib::NewPlayWindowRecord(app));
  for (PlayWindow* window : windows) ASSERT_NE(window, nullptr);
  EXPECT_EQ(windows[0]->mode, qvx::kMode8Bit);
  // The 8-bit mode comes last on purpose. The two modes before it take the surface away from 8
  // bits, so the palette checked after the loop must have been attached again.
  for (std::uint32_t request : {7u, 0x14u, 3u}) {
    const std::uint32_t mode = SetMediaAppDisplayMode(app, request);
    for (PlayWindow* window : windows) EXPECT_EQ(window->mode, mode) << request;
  }
  // An 8-bit off-screen surface gets the application's palette back.
  EXPECT_EQ(app->offscreen->palette, app->palette);
}

TEST(MediaApp, DestructionFreesWindowsBanksAndTheSwitchedMode) {
  // Declared first, so it outlives both surfaces that write to it.
  qvx::test::CallLog log;
  auto* texture = new qvx::test::RecordingSurface(log, 4, 4);
  // Declared outside the inner block, since the window borrows it and it must still exist while
  // the application is destroyed there.
  cSurfaceHandle drawing;
  auto* screenSurface = new qvx::test::RecordingSurface(log, 4, 4);
  drawing.SetSurfaceImplementation(screenSurface);
  {
    MediaAppHolder app;
    PlayWindow* shown = qvx::lib::NewPlayWindowRecord(app);
    qvx::lib::NewPlayWindowRecord(app);
    shown->window = GetDesktopWindow();
    shown->surface0 = &drawing;
    // The mode is left switched, so giving it back falls to the application's destruction.
    ASSERT_EQ(SetPlayWindowDisplayMode(shown, 640, 480, 16), 16);

    ASSERT_EQ(qvx::lib::SetBankEntry(app, qvx::kBankImageSurfaces, 1, sizeof(CachedTextureEntry), 0,
                                     qvx::kBankEntryZeroed, nullptr),
              1);
    // The entry was created zeroed. From here on the bank is responsible for the texture, and the
    // test does not release it.
    reinterpret_cast<CachedTextureEntry*>(GetBankEntry(app, qvx::kBankImageSurfaces, 1))->texture = texture;
    // Puts an entry into every bank, so that destruction has something to free in each of them.
    for (std::int32_t bank = 0; bank < qvx::kBankCount; ++bank) {
      ASSERT_NE(qvx::lib::AddBankEntry(app, bank, 16, 8, 0, nullptr), 0);
    }
    ASSERT_EQ(WindowCount(app), 2);
  }
  // The window that switched the mode is gone by now, so a pointer still kept here would dangle.
  EXPECT_EQ(qvx::lib::DisplayModeWindow(), nullptr);
  std::vector<std::string> calls;
  for (const auto& call : log) calls.push_back(call.operation);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "RestoreDisplayMode"), calls.end());
  // Both surfaces report to the same log, so a total of one leaves no room for a second release of
  // the texture or for one of the surface that the window borrowed.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Release"), 1);  // the texture, once
}

TEST(MediaApp, DestructionInProgressIsNotEnteredAgain) {
  MediaApp* app = CreateMediaApp(nullptr, nullptr);
  ASSERT_NE(app, nullptr);
  // Sets by hand the mark of a destruction under way, as a nested call would find it.
  app->appOptions |= qvx::kAppBeingDestroyed;
  DestroyMediaApp(app);  // returns at once: the object is still whole
  EXPECT_TRUE(Listed(app));
  EXPECT_EQ(app->modeWord, qvx::kMode8Bit);
  // Without clearing the mark, the next call would return at once too and the application would
  // leak.
  app->appOptions = 0;
  DestroyMediaApp(app);
  EXPECT_FALSE(Listed(app));
  DestroyMediaApp(nullptr);
}

TEST(MediaApp, TheLastApplicationOfAThreadFreesItsList) {
  MediaApp* first = CreateMediaApp(nullptr, nullptr);
  MediaApp* second = CreateMediaApp(nullptr, nullptr);
  // Read while a list exists, to be compared with the slot used after the list has been freed and
  // made again.
  const DWORD slot = qvx::lib::MediaAppSlot();
  ASSERT_NE(slot, TLS_OUT_OF_INDEXES);
  EXPECT_TRUE(Listed(first) && Listed(second));
  DestroyMediaApp(first);
  EXPECT_FALSE(Listed(first));
  EXPECT_TRUE(Listed(second));
  DestroyMediaApp(second);
  // This holds as long as no other application is alive on this thread; each test destroys its
  // own.
  EXPECT_EQ(qvx::lib::GetThreadMediaAppList(), nullptr);

  MediaAppHolder again;
  // Freeing the list does not give up the thread-local slot: a new list goes into the same one.
  EXPECT_EQ(qvx::lib::MediaAppSlot(), slot);
  EXPECT_TRUE(Listed(again));
}

TEST(MediaApp, EachThreadListsItsOwnApplications) {
  MediaAppHolder here;
  const HandleList* hereList = qvx::lib::GetThreadMediaAppList();
  // The thread is joined within this statement, so the locals captured by reference outlive it and
  // the checks after it see its finished effects. A failed ASSERT inside leaves the lambda, not
  // the test.
  std::thread([&] {
    MediaApp* there = CreateMediaApp(nullptr, nullptr);
    ASSERT_NE(there, nullptr);
    EXPECT_TRUE(Listed(there));
    EXPECT_FALSE(Listed(here));
    // Both lists are alive at this point, so different addresses do mean different lists.
    EXPECT_NE(qvx::lib::GetThreadMediaAppList(), hereList);
    // The thread's detach frees its list but leaves the object to its owner.
    qvx::lib::FreeThreadMediaAppList();
    EXPECT_EQ(qvx::lib::GetThreadMediaAppList(), nullptr);
    // The application is in no list any more, and destroying it must cope with that.
    DestroyMediaApp(there);
  }).join();
  // Neither freeing the other thread's list nor destroying its application may touch this thread's
  // list.
  EXPECT_TRUE(Listed(here));
  EXPECT_EQ(qvx::lib::GetThreadMediaAppList(), hereList);
}

}  // namespace
