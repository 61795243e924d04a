// The library as the runtime program loads it, with the fake display
// drivers beside it: qvx2d3d9.dll works, qvx2d3d8.dll refuses to start.
// The driver's surfaces reach the library's base operations by ordinal.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <thread>

#include "driver/driver_counters.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_library.h"

// Exported by the library; declared here as the program would import it.
struct SharedPalette;
extern "C" SharedPalette* GetThreadScreenPalette();
extern "C" void ReleaseSharedPalette(SharedPalette* palette);

namespace {

constexpr std::int32_t kScreen = qvx::kTypeDriverScreen;
constexpr std::int32_t kRender = qvx::kTypeDriverRender;


HMODULE Direct3D9Module() { return GetModuleHandleW(L"qvx2d3d9.dll"); }

long LiveDriverSurfaces() {
  using Count = long(WINAPI*)();
  auto count = reinterpret_cast<Count>(
      reinterpret_cast<void (*)()>(GetProcAddress(Direct3D9Module(), "FakeDriverLiveSurfaces")));
  return count ? count() : -1;
}

std::int32_t KindOf(const cSurfaceHandle* handle) { return handle->GetSurfaceImplementation()->GetKind(); }

class DriverHandOff : public ::testing::Test {
 protected:
  void TearDown() override {
    SetEnvironmentVariableW(L"QVX_FAKE_DRIVER_NO_SCREEN", nullptr);
    UnloadDisplayDrivers();
  }
};

TEST_F(DriverHandOff, TheDriversPrototypesMakeItsSurfaces) {
  cSurfaceHandle* screen = nullptr;
  EXPECT_TRUE(GetSurfacePrototype(&screen, 32, kScreen, qvx::kDriverDirect3D9));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(KindOf(screen), qvx::kKindDirect3D9Screen);
  EXPECT_EQ(screen->GetDriver(), qvx::kDriverDirect3D9);
  for (std::int32_t type = kRender; type <= qvx::kTypeDriverImageTexture; ++type) {
    cSurfaceHandle* prototype = nullptr;
    EXPECT_TRUE(GetSurfacePrototype(&prototype, 32, type, qvx::kDriverDirect3D9));
    EXPECT_EQ(prototype->GetType(), type);
  }
  // The driver's depth is 32: another depth is served, but reported.
  cSurfaceHandle* other = nullptr;
  EXPECT_FALSE(GetSurfacePrototype(&other, 16, kScreen, qvx::kDriverDirect3D9));
  EXPECT_EQ(other, screen);

  const long prototypes = LiveDriverSurfaces();
  cSurfaceHandle made;
  ASSERT_NE(made.Create(64, 48, screen), nullptr);
  EXPECT_EQ(made.GetType(), kScreen);
  EXPECT_EQ(made.GetWidth(), 64);
  EXPECT_EQ(made.GetDepth(), 32);
  EXPECT_EQ(LiveDriverSurfaces(), prototypes + 1);
  // The driver's class took the library's constructor (the feature word in
  // its flags) and answers the base operations it does not replace.
  cSurfaceImplementation* surface = made.GetSurfaceImplementation();
  EXPECT_EQ(surface->flags & 7u, 7u);
  std::int32_t x = -1, y = -1, w = 0, h = 0;
  surface->GetClipRect(&x, &y, &w, &h);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 48);
  EXPECT_TRUE(surface->FillRect(1, 1, 2, 2, RGB(1, 2, 3)));
  EXPECT_EQ(*reinterpret_cast<const std::uint32_t*>(surface->PixelAddress(2, 2)), 0x010203u);
  EXPECT_EQ(*reinterpret_cast<const std::uint32_t*>(surface->PixelAddress(0, 0)), 0u);
  made.Delete();
  EXPECT_EQ(LiveDriverSurfaces(), prototypes);
}

TEST_F(DriverHandOff, TinyScreenAndForeignRenderSurfacesAreDibSections) {
  cSurfaceHandle* screen = nullptr;
  cSurfaceHandle* render = nullptr;
  GetSurfacePrototype(&screen, 32, kScreen, qvx::kDriverDirect3D9);
  GetSurfacePrototype(&render, 32, kRender, qvx::kDriverDirect3D9);
  cSurfaceHandle made;
  made.Create(8, 8, screen);
  EXPECT_EQ(made.GetType(), qvx::kTypeDibSection);
  EXPECT_EQ(made.GetDepth(), 32);
  made.Create(9, 8, screen);
  EXPECT_EQ(made.GetType(), kScreen);
  // The driver's own render prototype makes tiny render targets...
  cSurfaceHandle target;
  target.Create(8, 8, render);
  EXPECT_EQ(target.GetType(), kRender);
  // ...a render target made from it does not.
  made.Create(4, 4, &target);
  EXPECT_EQ(made.GetType(), qvx::kTypeDibSection);
}

TEST_F(DriverHandOff, AKeptDeviceContextIsAPlainDibSectionOnceTheDriverLoads) {
  cSurfaceHandle* prototype = nullptr;
  // The library's attach built the prototypes when it was loaded.
  EXPECT_TRUE(GetSurfacePrototype(&prototype, 16, qvx::kTypeMemory, qvx::kDriverBuiltIn));
  EXPECT_EQ(KindOf(prototype), qvx::kKindMemory);
  EXPECT_TRUE(GetSurfacePrototype(&prototype, 24, qvx::kTypeDibSectionWithDC, qvx::kDriverBuiltIn));
  EXPECT_EQ(KindOf(prototype), qvx::kKindDibSectionWithDC);
  EXPECT_TRUE(GetSurfacePrototype(&prototype, 24, qvx::kTypeDibSectionWithDC, qvx::kDriverDirect3D9));
  EXPECT_EQ(KindOf(prototype), qvx::kKindDibSection);
  EXPECT_EQ(prototype->GetDepth(), 24);
}

TEST_F(DriverHandOff, TheDriverStartsOnceAndUnloadsWhole) {
  const long starts = Direct3D9Starts();
  cSurfaceHandle* screen = nullptr;
  GetSurfacePrototype(&screen, 32, kScreen, qvx::kDriverDirect3D9);
  GetSurfacePrototype(&screen, 32, kScreen, qvx::kDriverDirect3D9);
  EXPECT_EQ(Direct3D9Starts(), starts + 1);
  ASSERT_NE(Direct3D9Module(), nullptr);
  UnloadDisplayDrivers();
  EXPECT_EQ(Direct3D9Module(), nullptr);
  EXPECT_FALSE(screen->IsValid());
  // An unloaded driver can be loaded again.
  EXPECT_TRUE(GetSurfacePrototype(&screen, 32, kScreen, qvx::kDriverDirect3D9));
  EXPECT_EQ(Direct3D9Starts(), starts + 2);
}

TEST_F(DriverHandOff, ADriverWithoutAScreenIsAskedAgainWithoutReloading) {
  SetEnvironmentVariableW(L"QVX_FAKE_DRIVER_NO_SCREEN", L"1");
  const long starts = Direct3D9Starts();
  const long requests = Direct3D9Requests();
  cSurfaceHandle* screen = nullptr;
  EXPECT_TRUE(GetSurfacePrototype(&screen, 32, kScreen, qvx::kDriverDirect3D9));
  EXPECT_EQ(KindOf(screen), qvx::kKindDibSectionWithDC);
  EXPECT_EQ(Direct3D9Requests(), requests + 4);

  SetEnvironmentVariableW(L"QVX_FAKE_DRIVER_NO_SCREEN", nullptr);
  EXPECT_TRUE(GetSurfacePrototype(&screen, 32, kScreen, qvx::kDriverDirect3D9));
  EXPECT_EQ(KindOf(screen), qvx::kKindDirect3D9Screen);
  EXPECT_EQ(Direct3D9Requests(), requests + 8);
  EXPECT_EQ(Direct3D9Starts(), starts + 1);
  // One load, so one unload frees it.
  UnloadDisplayDrivers();
  EXPECT_EQ(Direct3D9Module(), nullptr);
}

TEST_F(DriverHandOff, ADriverThatRefusesToStartIsNeverTriedAgain) {
  const long starts = Direct3D8Starts();
  cSurfaceHandle* screen = nullptr;
  EXPECT_TRUE(GetSurfacePrototype(&screen, 32, kScreen, qvx::kDriverDirect3D8));
  EXPECT_EQ(KindOf(screen), qvx::kKindDibSectionWithDC);
  EXPECT_TRUE(GetSurfacePrototype(&screen, 32, kScreen, qvx::kDriverDirect3D8));
  UnloadDisplayDrivers();
  EXPECT_TRUE(GetSurfacePrototype(&screen, 32, kScreen, qvx::kDriverDirect3D8));
  // One start in the process's life, whichever test asked first.
  EXPECT_EQ(Direct3D8Starts(), std::max(starts, 1L));
  EXPECT_EQ(GetModuleHandleW(L"qvx2d3d8.dll"), nullptr);
}

TEST(LibraryEntry, ThreadsStartedLaterGetTheirPaletteOnAttach) {
  SharedPalette* palette = nullptr;
  std::thread worker([&palette] {
    palette = GetThreadScreenPalette();
    ReleaseSharedPalette(palette);
  });
  worker.join();
  EXPECT_NE(palette, nullptr);
}

}  // namespace
