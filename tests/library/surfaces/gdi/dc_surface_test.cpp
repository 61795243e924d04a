// Device-context surfaces: they wrap a device context, copy through GDI,
// clip through the device context and refuse what needs pixel memory.
#include <gtest/gtest.h>

#include "library/surfaces/gdi/gdi_surface_support.h"
#include "qvx/surface_handle.h"
#include "surfaces/gdi/dc_surface.h"

namespace qvx::test {
namespace {

// A memory device context over a 20 x 10 bitmap, owned by the test.
class CallersDC : public ::testing::Test {
 protected:
  CallersDC() {
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    // Made from the screen's context because a new memory context holds a 1 x 1 monochrome bitmap,
    // and a bitmap compatible with that would be monochrome too.
    bitmap = CreateCompatibleBitmap(screen, 20, 10);
    ReleaseDC(nullptr, screen);
    previous = SelectObject(dc, bitmap);
    surface.CreateFromWindow(dc);
  }
  // Undoes the setup in reverse. The surface goes first because it wraps the context, and the old
  // bitmap is selected back because GDI does not delete a bitmap that is still selected.
  ~CallersDC() override {
    surface.Delete();
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ previous;
  cSurfaceHandle surface;
};

TEST_F(CallersDC, WrapsTheDeviceContextWithoutOwningIt) {
  cSurfaceImplementation* wrapped = surface.GetSurfaceImplementation();
  ASSERT_TRUE(surface.IsValid());
  EXPECT_EQ(wrapped->GetKind(), kKindDeviceContext);
  EXPECT_TRUE(wrapped->IsScreenDC());
  EXPECT_TRUE(wrapped->UsesDCOrigin());
  EXPECT_EQ(wrapped->GetDC(), dc);
  // A wrapped context has no pixel memory to model a new surface on, and raw reads and fills below
  // are refused for the same lack.
  EXPECT_EQ(wrapped->CreateSimilar(4, 4), nullptr);
  std::uint32_t raw = 7;
  EXPECT_FALSE(wrapped->GetPixelRaw(0, 0, &raw));
  EXPECT_FALSE(wrapped->FillRect(0, 0, 4, 4, 0xFFFFFF));
  surface.Delete();
  // The handle is still a live memory context after the surface is gone, so Delete left it to its
  // owner.
  EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
}

TEST_F(CallersDC, ClipsThroughTheDeviceContextAndOnlyNarrows) {
  cSurfaceImplementation* wrapped = surface.GetSurfaceImplementation();
  std::int32_t x, y, w, h;
  wrapped->GetClipRect(&x, &y, &w, &h);
  EXPECT_EQ(w, 20);
  EXPECT_EQ(h, 10);
  wrapped->SetClipRect(2, 3, 10, 5);
  // Clips intersect: x from 2 to 12 meets 0 to 5, and y from 3 to 8 meets 0 to 20. That leaves 2,
  // 3 with size 3 x 5.
  wrapped->SetClipRect(0, 0, 5, 20);
  wrapped->GetClipRect(&x, &y, &w, &h);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 3);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 5);
  // Nothing left to draw in: the whole plane is reported.
  wrapped->SetClipRect(15, 0, 2, 2);
  wrapped->GetClipRect(&x, &y, &w, &h);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(w, 0x7FFF);
  EXPECT_EQ(h, 0x7FFF);
}

TEST_F(CallersDC, SetsPixelsThroughGdiAndReportsItsOrigin) {
  cSurfaceImplementation* wrapped = surface.GetSurfaceImplementation();
  wrapped->SetPixel(4, 5, RGB(1, 2, 3));
  EXPECT_EQ(::GetPixel(dc, 4, 5), RGB(1, 2, 3));
  // One negative and one above 255, so the packed halves must keep both the sign and more than a
  // byte.
  wrapped->SetDCOrigin(-2, 300);
  EXPECT_EQ(wrapped->GetDCOrigin(), lib::PackDCOrigin(-2, 300));
  POINT origin{};
  GetWindowOrgEx(dc, &origin);
  EXPECT_EQ(origin.x, -2);
  EXPECT_EQ(origin.y, 300);
  const POINT unpacked = lib::UnpackDCOrigin(wrapped->GetDCOrigin());
  EXPECT_EQ(unpacked.x, -2);
  EXPECT_EQ(unpacked.y, 300);
}

// A null context is a valid argument here: the surface finds a context by itself and records no
// error.
TEST(DeviceContextSurface, CreatedOverTheScreenWhenGivenNoDeviceContext) {
  cSurfaceHandle surface;
  ASSERT_NE(surface.CreateFromWindow(nullptr), nullptr);
  EXPECT_NE(surface.GetSurfaceImplementation()->GetDC(), nullptr);
  EXPECT_EQ(surface.GetLastError(), 0u);
}

}  // namespace
}  // namespace qvx::test
