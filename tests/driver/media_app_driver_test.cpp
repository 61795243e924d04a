// An application's display modes with the drivers of this folder: a working
// Direct3D 9 driver (32 bits) and a Direct3D 8 driver that refuses to start.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>

#include "driver/driver_counters.h"
#include "qvx/media_app.h"
#include "qvx/surface_library.h"
#include "support/media_app_holder.h"

namespace {

using qvx::test::MediaAppHolder;


class MediaAppDrivers : public ::testing::Test {
 protected:
  void TearDown() override { UnloadDisplayDrivers(); }
};

TEST_F(MediaAppDrivers, Direct3D9IsTriedFirstAndGivesItsDepth) {
  MediaAppHolder app;
  const long direct3D8Starts = Direct3D8Starts();
  EXPECT_EQ(SetMediaAppDisplayMode(app, 0x10), 0x18u);
  EXPECT_EQ(Direct3D8Starts(), direct3D8Starts);
  // The request's flags stay; its DepthMode gives way to the driver's.
  EXPECT_EQ(SetMediaAppDisplayMode(app, 0x1214), 0x1218u);
  EXPECT_EQ(SetMediaAppDisplayMode(app, 6), 6u);
}

TEST_F(MediaAppDrivers, AskingForDirect3D8TriesOnlyThatDriver) {
  MediaAppHolder app;
  const long starts = Direct3D8Starts();
  EXPECT_EQ(SetMediaAppDisplayMode(app, 0x94), 4u);  // it refuses: the plain mode
  EXPECT_EQ(Direct3D8Starts(), std::max(starts, 1L));
  EXPECT_EQ(GetModuleHandleW(L"qvx2d3d9.dll"), nullptr);
  EXPECT_EQ(GetLibraryVersion(), 0x00030118u);
}

}  // namespace
