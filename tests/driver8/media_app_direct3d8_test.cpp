// An application's display modes when the only driver beside the library
// is a working Direct3D 8 driver with 16-bit surfaces.
#include <windows.h>

#include <gtest/gtest.h>

#include "qvx/media_app.h"
#include "qvx/surface_library.h"
#include "support/media_app_holder.h"

namespace {

using qvx::test::MediaAppHolder;

TEST(OnlyDirect3D8, Direct3D9FallsBackToIt) {
  MediaAppHolder app;
  // Direct3D 9 is missing: the Direct3D 8 flag joins the driver's mode.
  EXPECT_EQ(SetMediaAppDisplayMode(app, 0x10), 0x97u);
  EXPECT_EQ(SetMediaAppDisplayMode(app, 0x90), 0x97u);
  EXPECT_NE(GetModuleHandleW(L"qvx2d3d8.dll"), nullptr);
  EXPECT_EQ(SetMediaAppDisplayMode(app, 0x1013), 0x1097u);  // other flags stay
  EXPECT_EQ(SetMediaAppDisplayMode(app, 3), 3u);
  UnloadDisplayDrivers();
  EXPECT_EQ(GetModuleHandleW(L"qvx2d3d8.dll"), nullptr);
}

}  // namespace
