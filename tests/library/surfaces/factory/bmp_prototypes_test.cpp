// BMP files through surfaces made from the built-in prototypes: a load keeps
// the surface's class and depth whatever the file's, and screen surfaces
// take no DIB.
#include <gtest/gtest.h>

#include "library/surfaces/factory/attached_library.h"
#include "library/services/temp_file.h"
#include "library/surfaces/dib_builder.h"
#include "qvx/errors.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_library.h"

namespace qvx::test {
namespace {

using BmpThroughPrototypes = AttachedLibrary;

TEST_F(BmpThroughPrototypes, LoadsKeepTheClassAndDepthAndSavedFilesComeBackTheSame) {
  const TestDib dib({24, BI_RGB, 0, {}}, 5, 3);
  const TempFile file(dib.File());
  for (std::int32_t type : {kTypeMemory, kTypeDibSection, kTypeDibSectionWithDC}) {
    for (std::int32_t depth : {8, 15, 16, 24, 32}) {
      SCOPED_TRACE(type * 100 + depth);
      cSurfaceHandle* prototype = nullptr;
      ASSERT_TRUE(GetSurfacePrototype(&prototype, depth, type, kDriverBuiltIn));
      cSurfaceHandle loaded;
      // The surface starts as 1 x 1, so the load has to replace its size while keeping the class
      // and depth it got from the prototype.
      ASSERT_TRUE(loaded.Create(1, 1, prototype));
      ASSERT_TRUE(loaded.LoadBmpFileW(file.path().c_str(), 0));
      EXPECT_EQ(loaded.GetWidth(), 5);
      EXPECT_EQ(loaded.GetHeight(), 3);
      EXPECT_EQ(loaded.GetDepth(), depth);
      EXPECT_EQ(loaded.GetType(), type);
      // Only these depths hold the file's 8 bits per channel exactly. At 15 and 16 bits colours
      // lose low bits, and at 8 they are matched to a palette.
      if (depth == 24 || depth == 32) {
        EXPECT_EQ(loaded.GetPixelFast(4, 2), dib.Expected(4, 2));
      }

      const TempFile saved;
      ASSERT_TRUE(loaded.SaveBmpFileW(saved.path().c_str(), 0));
      cSurfaceHandle again;
      ASSERT_TRUE(again.Create(1, 1, prototype));
      ASSERT_TRUE(again.LoadBmpFileW(saved.path().c_str(), 0));
      for (std::int32_t y = 0; y < 3; ++y) {
        // Compared with the first loaded surface, not with the DIB: the loss from a lower depth
        // has already happened, and saving and loading at that same depth must add none.
        for (std::int32_t x = 0; x < 5; ++x) ASSERT_EQ(again.GetPixelFast(x, y), loaded.GetPixelFast(x, y));
      }
    }
  }
}

TEST_F(BmpThroughPrototypes, TheScreensSurfaceTakesAndGivesNoDib) {
  cSurfaceHandle screen;
  ASSERT_TRUE(screen.CreateFromWindow(nullptr));
  const TestDib dib({24, BI_RGB, 0, {}}, 2, 2);
  const ByteVector packed = dib.Packed();
  EXPECT_FALSE(screen.LoadDib(reinterpret_cast<const BITMAPINFO*>(packed.data()), nullptr, 0));
  EXPECT_EQ(screen.GetLastError(), SurfaceErrorUnsupported);
  BITMAPINFO info{};
  // Flag 1 asks for no bits, so the null pointer for them is not the reason for the refusal; the
  // error comes from the kind of surface.
  EXPECT_FALSE(screen.SaveDib(&info, nullptr, 1));
  EXPECT_EQ(screen.GetLastError(), SurfaceErrorUnsupported);
  // The structure was zeroed above, so a size still 0 shows that the refusal came before the
  // header was filled in.
  EXPECT_EQ(info.bmiHeader.biSize, 0u) << "nothing written";
}

}  // namespace
}  // namespace qvx::test
